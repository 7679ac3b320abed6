// The key-script parser, and the headless back-end typing what it parsed. A script is
// either refused with a one-line message or parses into steps whose waits (one for each
// wait step, 0 to a day) are in the table; a parsed script is then typed at key waits,
// poll loops and pauses, and every key of it is typed before the run ends.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "console/headless/headless_backend.h"
#include "console/headless/key_script.h"
#include "console/keyboard.h"
#include "support/fuzz_support.h"

using console::ScriptStep;
using septet::fuzz::fault;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  console::KeyScript script;
  try {
    script = console::parse_key_script(text);
  } catch (const std::invalid_argument& error) {
    const std::string message = error.what();
    if (message.empty() || message.find('\n') != std::string::npos) fault("key script: message \"" + message + "\"");
    return 0;
  }
  std::size_t waits = 0;
  std::size_t keys = 0;
  for (const ScriptStep& step : script.steps) (step.is_wait() ? waits : keys) += 1;
  if (waits != script.waits_ms.size()) fault("key script: wait steps and waits differ for \"" + text + "\"");
  for (const double wait : script.waits_ms) {
    if (!(wait >= 0 && wait <= console::longest_wait_ms)) fault("key script: wait " + std::to_string(wait));
  }
  if (script.steps.size() > size) fault("key script: more steps than bytes");

  // Typed by a reader that takes turns: a key wait, a poll loop, a pause. The first two
  // type at least one key each, so the script is used up within twice as many turns as
  // it has keys.
  console::HeadlessBackend backend(std::move(script));
  console::KeyQueue queue;
  std::size_t typed = 0;
  try {
    for (std::size_t turn = 0; turn <= 2 * keys + 3; ++turn) {
      switch (turn % 3) {
        case 0: backend.wait_for_key(queue); break;
        case 1:
          while (queue.empty()) backend.poll_keys(queue);
          break;
        default: backend.wait_until(backend.now_ms() + 100, queue); break;
      }
      typed += queue.size() + queue.take_lost();
      queue.clear();
    }
    fault("key script: the back-end still types after every key of \"" + text + "\"");
  } catch (const console::RunEnded& ended) {
    if (ended.exit_code != console::HeadlessBackend::script_used_up_exit_code) fault("key script: " + ended.reason);
  }
  if (typed != keys) {
    fault("key script: " + std::to_string(typed) + " of " + std::to_string(keys) + " keys typed for \"" + text + "\"");
  }
  return 0;
}
