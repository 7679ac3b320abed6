// wordquiz's question texts: entries of any text, in up to three pieces, parsed,
// arranged with random numbers from the input, and walked by the loader as a bank of
// their own; with the input's first bit set, the quiz is then run on that bank with a
// key script that names a player and answers every question. A text is a question, the
// end of the bank or a MalformedQuestion; a question has 2 to 9 answers with the right
// one among them, and arranging only moves them about.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "console/console.h"
#include "support/fuzz_support.h"
#include "support/watched_backend.h"
#include "wordquiz/question_bank.h"
#include "wordquiz/quiz_engine.h"
#include "wordquiz/quiz_screens.h"

using septet::fuzz::fault;
using wordquiz::Question;

namespace {

void check_question(const Question& question, const std::string& word) {
  if (question.answer_count < 2 || question.answer_count > wordquiz::most_answers || question.right_slot < 1 ||
      question.right_slot > question.answer_count ||
      question.answers[static_cast<std::size_t>(question.right_slot)].empty()) {
    fault("question " + word + ": " + std::to_string(question.answer_count) + " answers, the right one in slot " +
          std::to_string(question.right_slot));
  }
}

std::vector<std::string> sorted_answers(const Question& question) {
  std::vector<std::string> answers(question.answers.begin() + 1, question.answers.end());
  std::sort(answers.begin(), answers.end());
  return answers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool run_quiz = input.ConsumeBool();
  std::vector<std::array<std::string, 4>> texts;
  while (texts.size() < 4 && input.remaining_bytes() > 0) {
    std::array<std::string, 4> pieces;
    for (std::string& piece : pieces) piece = input.ConsumeRandomLengthString(200);
    texts.push_back(std::move(pieces));
  }
  // The random numbers lie in [0, 1), as the console's generator gives them.
  const wordquiz::RandomSource random = [&input] {
    return std::min(input.ConsumeProbability<float>(), std::nextafter(1.0f, 0.0f));
  };

  std::vector<wordquiz::BankEntry> bank = {wordquiz::question_bank()[0]};
  for (const auto& pieces : texts) {
    const wordquiz::BankEntry entry{pieces[0], pieces[1], pieces[2], pieces[3]};
    try {
      std::optional<Question> question = wordquiz::parse_entry(entry);
      if (!question) continue;
      check_question(*question, question->word);
      const std::vector<std::string> before = sorted_answers(*question);
      const std::string right = question->answers[static_cast<std::size_t>(question->right_slot)];
      wordquiz::arrange_answers(*question, random);
      check_question(*question, question->word);
      if (sorted_answers(*question) != before ||
          question->answers[static_cast<std::size_t>(question->right_slot)] != right) {
        fault("question " + question->word + ": arranging changed the answers");
      }
      bank.push_back(entry);
    } catch (const wordquiz::MalformedQuestion&) {
    }
  }
  bank.push_back({});

  wordquiz::QuizState state;
  while (std::optional<Question> question = wordquiz::load_next(state, bank, random)) {
    check_question(*question, question->word);
    if (state.number > static_cast<int>(bank.size())) fault("question: the loader ran past the bank");
  }

  if (!run_quiz) return 0;
  std::string keys = "bob\\ry   ";
  for (std::size_t question = 1; question < bank.size(); ++question) keys += "987654321 ";
  keys += "\\e y";
  septet::fuzz::WatchedBackend backend(console::parse_key_script(keys), keys);
  console::Console console(backend);
  try {
    wordquiz::run_with_bank(console, bank);
  } catch (const console::ChainRequest&) {
  } catch (const console::RunEnded&) {
  } catch (const console::RuntimeError& error) {
    fault(std::string("question: the quiz ended on a run-time error: ") + error.what() + "\n" + console.screen_text());
  }
  return 0;
}
