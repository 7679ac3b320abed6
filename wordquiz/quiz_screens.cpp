// The wordquiz dialogue. The screens print through the console's print rules, so a text
// that fills a 40-column row leaves the cursor waiting at its end, and a number prints
// as its number text and one blank.
//
// Leaving for the end screen: Escape at a continue prompt, and every run-time error of a
// console operation once the first question screen is drawn (through the error trap),
// throw EndScreenRequest, which the main loop catches. The end screen either chains
// to "menu" or starts a retake pass, and the loop goes on with its question screens.
#include "wordquiz/quiz_screens.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "wordquiz/quiz_engine.h"

namespace wordquiz {

namespace {

using console::Console;

constexpr int normal_foreground = console::colours::bright_white;
constexpr int normal_background = console::colours::black;
constexpr int feedback_foreground = console::colours::yellow;
constexpr int feedback_border = console::colours::yellow;
constexpr int banner_foreground = console::colours::light_red;
constexpr int retake_background = console::colours::blue;

// The end screen's frame (code page 437 double lines).
constexpr char frame_horizontal = '\xCD';
constexpr char frame_vertical = '\xBA';
constexpr char frame_top_left = '\xC9';
constexpr char frame_top_right = '\xBB';
// The name is typed on this row, from this column (after the prompt and its "? ").
constexpr int name_prompt_row = 18;
constexpr int name_answer_column = 30;
// The last column inside the end screen's frame.
constexpr int frame_inner_last_column = 39;
// Text on the end screen is filled with blanks up to this column.
constexpr int end_fill_column = 36;

// Thrown to reach the end screen.
struct EndScreenRequest {};

class Quiz {
 public:
  Quiz(Console& console, std::span<const BankEntry> bank)
      : console_(console), bank_(bank), random_([&console] { return console.random(); }) {}

  void run();

 private:
  // --- Start-up and introduction ---
  void start_up();
  void title_screen();
  // The three rows that ask for the name, ending at the prompt of the input line.
  void name_rows();
  void ask_name();
  void ask_scoring();
  void instruction_pages();
  // The title line, the long pause and question 1; false when there is no question 1.
  bool hand_over();

  // --- The quiz ---
  void run_pass();
  // One question screen up to the continue prompt after it; true when the answer was
  // right at the first try.
  bool ask_question();
  void celebrate();
  void scoring_screen();
  void continue_prompt();
  // True when a retake pass starts; otherwise it ends the run.
  bool end_screen();
  void draw_frame();
  bool retake_offer();
  [[noreturn]] void fanfare();
  [[noreturn]] void farewell();
  [[noreturn]] void end_run();

  // --- Pieces ---
  void normal_colours() { console_.colour(normal_foreground, normal_background); }
  void feedback_colours() { console_.colour(feedback_foreground, normal_background, feedback_border); }
  void long_pause() { console_.pause_counts(long_pause_counts); }
  void blank_rows(int first, int last, int column, int count, bool line_end);
  // Blanks up to (not including) `column` when the cursor stands before it.
  void fill_to(int column);
  void at_column(int column) { console_.locate(console_.cursor_row(), column); }
  // A music string whose "=note;" stands for the note number.
  void play_note(std::string_view music, int note);
  void report_malformed(const MalformedQuestion& error);

  Console& console_;
  std::span<const BankEntry> bank_;
  RandomSource random_;
  QuizState state_;
  Question question_;
  std::string name_;
  bool scoring_ = false;
  bool in_end_screen_ = false;
};

// --- Pieces --------------------------------------------------------------------------------

void Quiz::blank_rows(int first, int last, int column, int count, bool line_end) {
  const std::string blanks(static_cast<std::size_t>(count), ' ');
  for (int row = first; row <= last; ++row) {
    console_.locate(row, column);
    if (line_end) {
      console_.print_line(blanks);
    } else {
      console_.print(blanks);
    }
  }
}

void Quiz::fill_to(int column) {
  const int column_now = console_.cursor_column();
  if (column_now < column) console_.print(std::string(static_cast<std::size_t>(column - column_now), ' '));
}

void Quiz::play_note(std::string_view music, int note) { console_.play(music, {{"note", note}}); }

int centred_column(std::string_view text) {
  return std::max(1, static_cast<int>(console::whole_number(20.0f - static_cast<float>(text.size()) * 0.5f)));
}

// --- Start-up and introduction ---------------------------------------------------------------

void Quiz::start_up() {
  console_.screen(0);
  console_.width(40);
  console_.colour(normal_foreground, normal_background, feedback_border);
  console_.clear();
  console_.key_line(false);
  // The seconds of the clock seed the random numbers.
  const std::string clock = console_.clock_text();
  console_.randomize(static_cast<double>(std::stoi(clock.substr(clock.size() - 2))));
  state_ = QuizState{};
}

void Quiz::title_screen() {
  console_.locate(3, 1, false);
  console_.print("   &&&&&&&   MR. QUIVALDO  &&&&&&&");
  console_.locate(5, 15);
  console_.print("PRESENTS....");
  const BankEntry& title = bank_[0];
  const std::string_view pieces[] = {title.first_piece, title.second_piece, title.third_piece};
  int row = 8;
  for (std::string_view piece : pieces) {
    console_.locate(row, centred_column(piece));
    console_.print(piece);
    row += 2;
  }
}

void Quiz::name_rows() {
  console_.locate(14, 1);
  console_.print_line();
  console_.print_line();
  console_.print_line("   PLEASE TYPE IN YOUR");
  console_.print_line("   FIRST NAME AND THEN");
  console_.print("   PRESS THE 'RETURN ' KEY ");
}

void Quiz::ask_name() {
  for (;;) {
    name_rows();
    console_.flush_keys();
    const std::string typed = console_.input_line("", true);
    // A line longer than the rest of the prompt's row runs onto the rows below, where
    // the scoring question prints, and a very long one scrolls the title up: then the
    // title and the name rows are drawn again, with as much of the line as fits.
    const bool overran = console_.cursor_row() != name_prompt_row + 1;
    if (std::optional<std::string> name = accepted_name(typed)) {
      name_ = *name;
      if (overran) {
        console_.clear();
        title_screen();
        name_rows();
        console_.print("? " + typed.substr(0, static_cast<std::size_t>(40 - name_answer_column + 1)));
      }
      return;
    }
    console_.print_line("\a");
    // The next try starts on a clean screen, whatever the refused one left.
    console_.clear();
    title_screen();
  }
}

void Quiz::ask_scoring() {
  for (;;) {
    console_.locate(21, 8);
    console_.flush_keys();
    console_.print_line("DO YOU WANT SCORING?");
    console_.locate(22, 8);
    console_.print("PRESS Y OR N: ");
    const console::Key key = console_.read_key();
    if (key.character == 'Y' || key.character == 'y') {
      scoring_ = true;
      return;
    }
    if (key.character == 'N' || key.character == 'n') {
      scoring_ = false;
      return;
    }
    console_.print("\a");
  }
}

void Quiz::instruction_pages() {
  // Each page starts with a clear screen and two empty lines; rows follow from row 3.
  auto rows = [this](std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) console_.print_line(text);
  };
  auto new_page = [this] {
    console_.clear();
    console_.print_line();
    console_.print_line();
  };

  new_page();
  console_.print_line(" WELCOME, " + name_ + "....");
  rows({"", "", " I AM GOING TO GIVE A MULTIPLE CHOICE", " VOCABULARY QUIZ.  EACH QUESTION HAS A",
        " NUMBER OF POSSIBLE ANSWERS, BUT ONLY", " ONE OF THEM IS RIGHT.", "", "",
        " AFTER EACH CHOICE I WILL TELL YOU IF", " YOU ARE RIGHT.  IF YOU ARE WRONG, YOU", " MAY TRY AGAIN.", "", ""});
  if (scoring_) rows({" YOU GET POINTS FOR EVERY QUESTION YOU", " ANSWER RIGHT AT THE FIRST TRY.", ""});
  state_.total = count_questions(bank_);
  state_.number = state_.total + 1;
  continue_prompt();

  new_page();
  rows({" IF YOU MISS MORE THAN TWICE, YOU MAY", " PRESS THE 'ESC' KEY TO SEE THE RIGHT",
        " ANSWER AND GO ON.  THERE IS NO", " PENALTY FOR THAT.", "", "", " AT THE END OF EACH QUESTION, THE",
        " 'ESC' KEY STOPS THE QUIZ IF YOU WANT", " TO FINISH.", "", "", " YOU LOSE NOTHING BY STOPPING EARLY.", "",
        " SO TAKE YOUR TIME AND ENJOY IT."});
  continue_prompt();

  new_page();
  rows({" WHEN YOU FINISH THE QUIZ, IF YOU", " MISSED ANY QUESTIONS, YOU MAY TAKE", " THEM AGAIN."});
  if (scoring_) rows({" THAT WAY YOU CAN MAKE UP THE POINTS", " YOU MISSED THE FIRST TIME."});
  rows({"", "", " YOU WIN THE GAME BY ANSWERING ALL", " THE QUESTIONS CORRECTLY, HOWEVER", " MANY TRIES IT TAKES YOU.",
        "", "", " HAVE A GOOD TIME!"});
  continue_prompt();
  console_.clear();
}

bool Quiz::hand_over() {
  state_.number = 0;
  const std::string_view title = bank_[0].first_piece;
  console_.locate(2, centred_column(title), false);
  console_.print(title);
  long_pause();
  std::optional<Question> first = load_next(state_, bank_, random_);
  if (!first) {
    console_.print_line();
    console_.print_line("ERROR - NO FIRST QUESTION");
    console_.print_line();
    return false;
  }
  question_ = std::move(*first);
  return true;
}

// --- The quiz ---------------------------------------------------------------------------------

void Quiz::run_pass() {
  for (;;) {
    const bool right_first_time = ask_question();
    if (right_first_time && scoring_) {
      scoring_screen();
      continue_prompt();
      if (state_.done) return;
      console_.clear();
    } else if (state_.done) {
      return;
    }
  }
}

bool Quiz::ask_question() {
  bool missed = false;
  console_.clear();
  std::size_t longest = question_.word.size();
  for (int slot = 1; slot <= question_.answer_count; ++slot) {
    longest = std::max(longest, question_.answers[static_cast<std::size_t>(slot)].size());
  }
  const int margin = std::max(1, static_cast<int>((36.0f - static_cast<float>(longest)) * 0.5f));
  console_.locate(2, static_cast<int>(console::whole_number(static_cast<float>(margin) * 0.5f + 1.0f)));
  console_.print(question_.word);
  for (int slot = 1; slot <= question_.answer_count; ++slot) {
    console_.locate(2 * slot + 2, margin);
    // One item from the margin, so a long answer wraps at column 40 rather than
    // starting a row of its own.
    console_.print_line(" " + std::to_string(slot) + ") " + question_.answers[static_cast<std::size_t>(slot)]);
  }
  int feedback_row = console_.cursor_row() + 1;
  int tries = 0;
  bool escape_allowed = false;
  state_.any_asked = true;
  console_.error_trap([](const console::RuntimeError&) { throw EndScreenRequest{}; });

  for (;;) {
    console_.locate(24, 2);
    console_.print("PLEASE PRESS A NUMBER FROM 1 TO" +
                   console::number_text(static_cast<float>(question_.answer_count)) + ".");
    console_.flush_keys();
    const console::Key key = console_.read_key();
    console_.locate(22, 1);
    console_.print(std::string(80, ' '));

    if (key.character == console::keys::escape && escape_allowed) {
      console_.locate(feedback_row, 5);
      console_.print("THE CORRECT ANSWER IS");
      console_.print_number(static_cast<float>(question_.right_slot));
      console_.print_line(".");
      feedback_row += 2;
      state_.missed[static_cast<std::size_t>(state_.number)] = true;
      console_.pause_counts(reveal_pause_counts);
      break;
    }
    const int value = key.character >= '0' && key.character <= '9' ? key.character - '0' : 0;
    if (value < 1 || value > question_.answer_count) {
      console_.beep();
      continue;
    }
    if (value == question_.right_slot) {
      if (!missed) {
        ++state_.streak;
        ++state_.right_count;
        state_.score += points_for_right_answer;
      }
      state_.missed[static_cast<std::size_t>(state_.number)] = missed;
      console_.locate(feedback_row, 6);
      console_.print("*** CHOICE ");
      console_.print_number(static_cast<float>(question_.right_slot));
      console_.print_line(" IS CORRECT! ***");
      ++feedback_row;
      celebrate();
      break;
    }
    missed = true;
    state_.streak = 0;
    ++tries;
    const std::array<std::string, 2> texts = wrong_try_texts(tries, value);
    console_.locate(22, 1);
    feedback_colours();
    console_.print(texts[0]);
    console_.print(texts[1]);
    if (tries >= 3) escape_allowed = true;
    normal_colours();
    console_.play("N10N3");
    console_.pause_counts(wrong_try_pause_counts);
  }

  // After the answer was found or revealed.
  const std::string& explanation = question_.explanation;
  if (explanation.size() >= 2) {
    console_.locate(feedback_row + 1, centred_column(explanation));
    console_.print_line(explanation);
  }
  blank_rows(20, 25, 2, 38, false);
  if (!state_.retake) {
    console_.locate(21, 6);
    console_.print_number(static_cast<float>(state_.number));
    console_.print("DONE OUT OF");
    console_.print_number(static_cast<float>(state_.total));
    console_.print("QUESTIONS.");
  }
  if (std::optional<Question> next = load_next(state_, bank_, random_)) question_ = std::move(*next);
  continue_prompt();
  console_.clear();
  return !missed;
}

void Quiz::celebrate() {
  console_.play("MBMLL64T255");
  const Celebration choice = choose_celebration(random_);
  switch (choice) {
    case Celebration::banner_correct:
    case Celebration::banner_yes:
    case Celebration::banner_right: {
      console_.colour(banner_foreground, normal_background, feedback_border);
      blank_rows(20, 25, 2, 38, false);
      const Banner& shown = banner(choice);
      for (std::size_t row = 0; row < shown.rows.size(); ++row) {
        console_.locate(21 + static_cast<int>(row), shown.column);
        console_.print(shown.rows[row]);
      }
      for (int note : banner_notes) play_note("L16N=note;P32", note);
      long_pause();
      normal_colours();
      console_.locate(1, 1);
      break;
    }
    default:
      for (int note : tune_notes(choice)) {
        if (note == 0) {
          console_.play("P32");
        } else {
          play_note("N=note;", note);
        }
      }
      break;
  }
}

void Quiz::scoring_screen() {
  console_.clear();
  console_.locate(1, 6);
  feedback_colours();
  console_.print("********* SCORING **********");
  normal_colours();
  console_.locate(5, 2);
  console_.print_line(name_ + ",");
  console_.locate(7, 1);
  console_.print_line(" YOU GET 3 POINTS FOR A CORRECT ANSWER.        ");
  if (state_.streak >= 2) {
    const int bonus = run_bonus(state_.streak);
    console_.print(" YOU GET ");
    console_.print_number(static_cast<float>(bonus));
    console_.print(bonus > 1 ? " POINTS" : " POINT");
    console_.print(" FOR GETTING ");
    console_.print_number(static_cast<float>(state_.streak));
    console_.print_line();
    console_.print_line(" RIGHT ANSWERS IN A ROW.");
    console_.print_line();
    state_.score += bonus;
  }
  if (std::optional<int> bonus = hard_question_bonus(state_.score, random_)) {
    console_.print(" PLUS ");
    console_.print_number(static_cast<float>(*bonus));
    console_.print_line(" POINTS FOR ANSWERING A");
    console_.print(" REALLY HARD QUESTION");
    console_.print(", ");
    console_.print(name_);
    console_.print_line(".");
    console_.print_line();
    state_.score += *bonus;
  }
  console_.print_line();
  console_.print_line();
  console_.print(" YOU HAVE SCORED ");
  const int row = console_.cursor_row();
  console_.locate(row, 24);
  console_.print("  POINTS!");
  feedback_colours();
  const int wide = state_.score >= 10 ? 1 : 0;
  for (int value = state_.shown_score; value <= state_.score; ++value) {
    console_.locate(row, 21 - (value >= 10 ? 1 : 0) - wide);
    console_.print_number(static_cast<float>(value));
    play_note("MFL32P8N=note;P64", scoring_count_note(value));
  }
  normal_colours();
  state_.shown_score = state_.score;
}

void Quiz::continue_prompt() {
  for (;;) {
    console_.locate(23, 1);
    console_.print_line(std::string(39, ' '));
    console_.print(std::string(38, ' '));
    // A space typed ahead goes on at once; every other key typed ahead is dropped.
    for (std::string key = console_.key_poll(); !key.empty(); key = console_.key_poll()) {
      if (key == " ") return;
    }
    console_.locate(24, 1);
    console_.print("   PRESS THE SPACE BAR TO CONTINUE.");
    console_.locate(25, 1);
    feedback_colours();
    console_.print(" PRESS THE 'ESC' KEY IF YOU ARE TIRED. ");
    normal_colours();
    const console::Key key = console_.read_key();
    if (key.character == console::keys::escape) throw EndScreenRequest{};
    if (key.character == ' ') return;
    console_.beep();
  }
}

// --- The end screen -------------------------------------------------------------------------------

void Quiz::draw_frame() {
  normal_colours();
  auto put = [this](int row, int column, char character) {
    console_.locate(row, column);
    console_.print(std::string(1, character));
  };
  auto corners = [&] {
    put(1, 1, frame_top_left);
    put(1, 40, frame_top_right);
  };
  for (int step = 1; step <= 20; ++step) {
    put(1, step, frame_horizontal);
    put(1, 40 - step, frame_horizontal);
    put(24, 40 - step, frame_horizontal);
    // At the first step this second line falls on the top row, next to the corner.
    if (step >= 2) {
      put(24, step, frame_horizontal);
    } else {
      put(1, 39, frame_horizontal);
    }
    put(step, 1, frame_vertical);
    put(24 - step, 1, frame_vertical);
    put(step, 40, frame_vertical);
    put(24 - step, 40, frame_vertical);
    if (step == 1) corners();
    console_.pause_counts(frame_step_pause_counts);
  }
  put(24, 39, frame_horizontal);
  corners();
}

bool Quiz::end_screen() {
  in_end_screen_ = true;
  console_.clear();
  // With no question asked yet (Escape on an instruction page) the screen judges no
  // question: N stands where the loader starts, as if the bank had not been reached.
  if (!state_.any_asked) state_.number = 1;
  if (!state_.retake) state_.perfect = state_.number > 2 && state_.streak == state_.number - 1;
  draw_frame();
  console_.locate(4, 4);
  console_.colour(feedback_foreground, normal_background);
  if (state_.retake) state_.number = state_.first_pass_end;
  const int number = state_.number;
  const int asked = number - 1;
  const bool all_right = state_.right_count == asked;

  if (number >= 3) {
    console_.print(all_right ? std::string_view(" CONGRATULATIONS")
                             : verdict_text(verdict_ratio(number, state_.right_count)));
    console_.print(", ");
    // A long name after a long verdict would run over the frame (or be pushed past it
    // to the next row's first column): it goes on to the next row, inside the frame,
    // under the verdict's first letter.
    if (console_.cursor_column() + static_cast<int>(name_.size()) > frame_inner_last_column) {
      console_.print_line();
      at_column(5);
    }
    console_.print(name_);
    console_.print(".");
    fill_to(end_fill_column);
    console_.print_line();
    at_column(4);
    console_.print(" YOU ");
    if (state_.retake) console_.print("HAVE NOW ");
    console_.print("ANSWERED");
    if (all_right) console_.print(" ALL");
    console_.print_number(static_cast<float>(state_.right_count));
    if (!all_right) {
      console_.print("OUT OF");
      console_.print_number(static_cast<float>(asked));
    }
    fill_to(end_fill_column);
    console_.print_line();
    at_column(4);
    console_.print(" QUESTIONS CORRECTLY!");
    fill_to(end_fill_column);
    console_.print_line();
  }

  if (scoring_) {
    console_.locate(8, 4);
    console_.print_line(" *** PRESS SPACE BAR FOR SCORE ***");
    console_.colour(normal_foreground, retake_background, feedback_border);
    console_.flush_keys();
    console_.read_key();
    console_.colour(feedback_foreground, normal_background);
    console_.locate(8, 4);
    console_.print(std::string(34, ' '));
    console_.locate(8, 4);
    console_.print(" YOUR SCORE IS");
    if (!all_right) console_.print(" NOW");
    console_.print(":  ");
    console_.pause_counts(score_pause_counts);
    const int column = final_score_column(state_.score);
    for (int value : final_count_values(state_.score)) {
      console_.locate(8, column);
      console_.print_number(static_cast<float>(value));
      play_note("MFL16T166N=note;P16", final_count_note(value));
    }
    console_.locate(8, column);
    console_.print_number(static_cast<float>(state_.score));
    console_.print_line();
  }

  if (state_.right_count < asked) return retake_offer();
  if (number < 3) farewell();
  fanfare();
}

bool Quiz::retake_offer() {
  if (!any_missed(state_)) farewell();
  console_.locate(10, 4);
  console_.print_line(" WOULD YOU LIKE TO RETAKE THE");
  console::Key key;
  for (;;) {
    console_.locate(11, 4);
    console_.print_line(" QUESTIONS YOU MISSED?");
    console_.print_line();
    console_.locate(13, 4);
    console_.print(" (PLEASE ENTER A 'Y' OR AN 'N') ");
    key = console_.read_key();
    if (std::string_view("YNyn").find(static_cast<char>(key.character)) != std::string_view::npos &&
        key.character != 0) {
      break;
    }
    console_.beep();
  }
  console_.locate(13, 36);
  console_.print_line(std::string(1, static_cast<char>(key.character)));
  if (key.character == 'N' || key.character == 'n') farewell();

  if (!state_.retake) state_.first_pass_end = state_.number;
  state_.retake = true;
  state_.done = false;
  state_.streak = 0;
  console_.colour(normal_foreground, retake_background, feedback_border);
  console_.locate(1, 1);
  state_.number = 0;
  std::optional<Question> next = load_next(state_, bank_, random_);
  if (!next) return false;
  question_ = std::move(*next);
  in_end_screen_ = false;
  return true;
}

void Quiz::fanfare() {
  blank_rows(10, 21, 4, 34, true);
  const int asked = state_.number - 1;
  for (int i = 0; i <= 30; ++i) {
    play_note("MBL16N=note;", 83 - 2 * i);
    if (i % 5 != 0) continue;
    switch (i / 5) {
      case 0:
        if (state_.streak >= asked) {
          console_.locate(11, 4);
          console_.print("    <<<<<<< FANTASTIC! >>>>>>>");
          fill_to(end_fill_column);
          console_.print_line();
        }
        if (state_.perfect) {
          console_.locate(12, 4);
          console_.print("    <<<<< A PERFECT GAME >>>>>");
          fill_to(end_fill_column);
        }
        break;
      case 1:
        console_.locate(14, 4);
        console_.print(" THANKS FOR PLAYING            ");
        break;
      case 2:
        at_column(4);
        console_.print(" THE GAME WITH ME");
        console_.print(", ");
        console_.print(name_);
        console_.print(".");
        break;
      case 3:
        at_column(4);
        console_.print(" IT WAS FUN! TRY IT AGAIN");
        break;
      case 4:
        at_column(4);
        console_.print(" REALLY SOON, WON'T YOU?");
        break;
      case 5:
        console_.print_line();
        at_column(4);
        console_.print(" GOOD-BYE FOR NOW... ");
        break;
      default:
        at_column(14);
        console_.print("--- MR. QUIVALDO ");
        break;
    }
    if (i > 1) fill_to(end_fill_column);
    console_.print_line();
  }
  normal_colours();
  long_pause();
  end_run();
}

void Quiz::farewell() {
  blank_rows(10, 21, 4, 34, true);
  console_.locate(12, 4);
  console_.print_line(" IT WAS FUN! TRY IT AGAIN");
  at_column(4);
  console_.print_line(" REALLY SOON, WON'T YOU?");
  console_.print_line();
  at_column(4);
  console_.print(" GOOD-BYE FOR NOW... ");
  fill_to(end_fill_column);
  console_.print_line();
  at_column(14);
  console_.print("--- MR. QUIVALDO ");
  fill_to(end_fill_column);
  console_.print_line();
  normal_colours();
  console_.locate(24, 4);
  for (int poll = 0; poll < farewell_polls; ++poll) {
    if (!console_.key_poll().empty()) break;
  }
  long_pause();
  end_run();
}

void Quiz::end_run() {
  console_.error_trap_off();
  console_.chain("menu");
}

// --- The whole run -------------------------------------------------------------------------------

void Quiz::report_malformed(const MalformedQuestion& error) {
  console_.error_trap_off();
  console_.clear();
  console_.print_line("\aERROR IN QUESTION " + error.word() + "\a");
  console_.print_line();
  console_.print_line();
}

void Quiz::run() {
  start_up();
  title_screen();
  ask_name();
  ask_scoring();
  try {
    bool to_end_screen = false;
    try {
      instruction_pages();
      if (!hand_over()) return;
    } catch (const EndScreenRequest&) {
      to_end_screen = true;
    }
    for (;;) {
      try {
        if (!to_end_screen) run_pass();
        to_end_screen = true;
        if (end_screen()) to_end_screen = false;
      } catch (const EndScreenRequest&) {
        // A failure inside the end screen itself would bring it back for ever: the
        // run ends instead.
        if (in_end_screen_) end_run();
        to_end_screen = true;
      }
    }
  } catch (const MalformedQuestion& error) {
    report_malformed(error);
  }
}

}  // namespace

void run_with_bank(Console& console, std::span<const BankEntry> bank) { Quiz(console, bank).run(); }

void run(Console& console) { run_with_bank(console, question_bank()); }

}  // namespace wordquiz
