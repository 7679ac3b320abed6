// Programs run one after another as chains lead, and what a failure does: in the
// collection the failed program's message stands until a key, then the menu comes back
// with that program chosen; on its own the run ends with exit code 1.
#include "console/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/headless/headless_backend.h"

namespace console {
namespace {

// What the stand-in programs saw; reset by every test.
struct Log {
  std::vector<std::string> menu_chosen;  // chained_from at every start of the menu
};
Log* log = nullptr;

// A menu stand-in: Escape leaves, any other key starts the first program.
void menu_run(Console& console) {
  log->menu_chosen.push_back(console.chained_from());
  console.print("MENU");
  if (console.read_key().character != 27) console.chain("failing");
}

void run_time_error(Console& console) {
  console.print("WORKING");
  console.screen(3);  // no such mode
}

void run_time_error_in_mode_2(Console& console) {
  console.screen(2);
  run_time_error(console);
}

void missing_chain(Console& console) {
  console.print("WORKING");
  console.chain("nowhere");
}

const Program menu{"septet", "menu", menu_run};

struct Outcome {
  int exit_code;
  std::vector<std::string> shown;  // the screen text at every key wait
  std::string last_screen;
  std::vector<std::string> menu_chosen;
};

Outcome run(const Program& first, const Program* with_menu, const Program& failing, std::string_view keys) {
  Log here;
  log = &here;
  HeadlessBackend backend(parse_key_script(keys));
  Outcome outcome{};
  backend.on_key_wait([&](const FrameSource& source) { outcome.shown.push_back(source.screen_text()); });
  SessionSettings settings;
  settings.on_finish = [&](const Console& console) { outcome.last_screen = console.screen_text(); };
  const Program programs[] = {failing};
  outcome.exit_code = run_session(backend, settings, with_menu, programs, first);
  outcome.menu_chosen = here.menu_chosen;
  log = nullptr;
  return outcome;
}

struct Failure {
  const char* what;
  Program program;
  const char* message;
} const failures[] = {
    {"run-time error", {"failing", "fails", run_time_error}, "Illegal function call: screen mode 3"},
    // Mode 2 has no colour statement: the message is printed in its own colours.
    {"run-time error in mode 2",
     {"failing", "fails", run_time_error_in_mode_2},
     "Illegal function call: screen mode 3"},
    {"chain to a missing program",
     {"failing", "fails", missing_chain},
     "Cannot start program nowhere: not in this collection"},
};

TEST(Session, InTheCollectionAFailureShowsItsMessageUntilAKeyThenTheMenu) {
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.what);
    // A key starts the program from the menu, a key leaves its message, Escape leaves.
    const Outcome outcome = run(menu, &menu, failure.program, "xy\\e");
    EXPECT_EQ(outcome.exit_code, 0);
    ASSERT_EQ(outcome.shown.size(), 3u);
    EXPECT_TRUE(outcome.shown[0].starts_with("MENU"));
    EXPECT_TRUE(outcome.shown[1].starts_with("WORKING")) << outcome.shown[1];
    EXPECT_NE(outcome.shown[1].find(std::string(failure.message) + " "), std::string::npos) << outcome.shown[1];
    EXPECT_NE(outcome.shown[1].find("Press a key"), std::string::npos);
    EXPECT_TRUE(outcome.shown[2].starts_with("MENU"));
    // The menu came back with the failed program chosen.
    EXPECT_EQ(outcome.menu_chosen, (std::vector<std::string>{"", "failing"}));
  }
}

TEST(Session, OnItsOwnAFailedProgramEndsTheRunWithCodeOne) {
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.what);
    // No key is waited for in a headless run; the message stays on the last screen.
    const Outcome outcome = run(failure.program, nullptr, failure.program, "");
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_TRUE(outcome.shown.empty());
    EXPECT_NE(outcome.last_screen.find(failure.message), std::string::npos) << outcome.last_screen;
  }
}

TEST(Session, AFailureEndsTheRunWhenTheMenuCannotTakeOver) {
  // The menu itself failing has no menu to go back to.
  const Program failing_menu{"septet", "menu", run_time_error};
  EXPECT_EQ(run(failing_menu, &failing_menu, failures[0].program, "x").exit_code, 1);
  // The script used up at the message: the run ends there, still with code 1.
  const Outcome ended = run(failures[0].program, &menu, failures[0].program, "");
  EXPECT_EQ(ended.exit_code, 1);
  EXPECT_TRUE(ended.menu_chosen.empty());
}

}  // namespace
}  // namespace console
