// A session: one or more programs run one after the other on the same back-end, as
// chains lead from one to the next. Started from the collection's menu, a chain to
// "MENU", "menu" or "RETURN" goes back to it; started on its own, such a chain ends the
// run with exit code 0. A program that fails (an untrapped run-time error, or a chain to
// a program that is not there) shows its message on its screen; in the collection a
// key then leads back to the menu with that program chosen, on its own the run ends
// with exit code 1.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/program.h"

namespace console {

bool is_menu_name(std::string_view name);

struct SessionSettings {
  // The settings every program's console starts with; the pause rate comes from the
  // program's descriptor.
  ConsoleSettings console;
  // Print "chain: NAME" on standard output at every chain (headless runs).
  bool report_chains = false;
  // After a failure that ends the run, show it and wait for a key before ending
  // (window runs). A failure that leads back to the menu always waits.
  bool wait_after_error = false;
  // Called with the last program's console when the session ends, whatever the reason.
  std::function<void(const Console&)> on_finish;
};

// Runs `first`, then wherever its chains lead. `menu` may be null (a program run on its
// own). Returns the exit code: 0 for a normal end, 1 after a failure that ended the run
// (or one whose message was still shown when the run had to end), or the back-end's
// code when the run had to end (the script was used up, the window closed, graphics in
// the terminal); a run that ended with a message has it printed on standard error
// after the program's name.
int run_session(Backend& backend, const SessionSettings& settings, const Program* menu,
                std::span<const Program> programs, const Program& first);

}  // namespace console
