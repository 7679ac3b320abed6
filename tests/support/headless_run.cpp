/*
 * Runs a program to its end against scripted keys while callbacks on the back-end collect the
 * screen at key waits and pauses; the final screen, picture and tones are read once it has
 * stopped. The overload for a descriptor only sets the pause rate and passes on to the other.
 */
#include "headless_run.h"

#include "console/cp437.h"
#include "console/headless/headless_backend.h"
#include "console/session.h"

namespace septet::testing {

std::string RunResult::row(int row) const {
  std::string text = screen.row_text(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return console::cp437_to_utf8(text);
}

// Attribute 0x9E gives foreground 14 here and background 1 below; its top bit, the blink, is in
// neither.
int RunResult::foreground(int row, int column) const { return screen.cell(row, column).attribute & 15; }

int RunResult::background(int row, int column) const { return (screen.cell(row, column).attribute >> 4) & 7; }

RunResult run_headless(const console::Program& program, std::string_view keys, console::ConsoleSettings settings,
                       RunOptions options) {
  settings.counts_per_ms = program.counts_per_ms;
  return run_headless(program.run, keys, std::move(settings), options);
}

RunResult run_headless(ProgramFunction program, std::string_view keys, console::ConsoleSettings settings,
                       RunOptions options) {
  console::HeadlessBackend backend(console::parse_key_script(keys));
  backend.keep_tones(true);
  RunResult result;
  backend.on_key_wait([&](const console::FrameSource& source) {
    result.snapshots.push_back(source.screen_text());
    if (options.keep_pictures) {
      console::Frame frame;
      source.compose(frame, /*blink_visible=*/true);
      result.pictures.push_back(std::move(frame.active));
    }
  });

  // Copied now because the next line moves `settings` away.
  const double rate = settings.counts_per_ms;
  console::Console console(backend, std::move(settings));
  // Set after the console is built, since the callback reads its screen.
  backend.on_pause([&](double duration_ms) {
    result.pauses.push_back({duration_ms, duration_ms * rate, console.text_screen()});
  });
  // A chain leaves `end_reason` empty and the exit code 0. Exceptions of other types pass through
  // to the caller.
  try {
    program(console);
    result.end_reason = "program returned";
  } catch (const console::ChainRequest& chain) {
    result.chained_to = chain.program;
  } catch (const console::RunEnded& ended) {
    result.exit_code = ended.exit_code;
    result.end_reason = ended.reason;
  }
  result.screen = console.text_screen();
  result.picture = console.native_picture();
  result.tones = backend.tones();
  return result;
}

}  // namespace septet::testing
