// The programs in a real terminal: each runs with --terminal in a tmux pane of its own
// (a private tmux server on a unique socket, a fixed 100 x 30 pane), tmux send-keys
// types, capture-pane reads the screen back. At every key wait the pane must show what
// a headless run of the same keys shows: the headless screen text, as the terminal lays
// it out (centred, 40-column screens two columns a cell). Then the ways a run ends: the
// terminal must be as before (its modes, the normal screen, the cursor, the keypad).
//
// Nothing waits a fixed time: every step waits until the pane shows what it should,
// with a deadline long enough for a loaded machine. Without tmux the tests are skipped,
// unless SEPTET_REQUIRE_WINDOW_TESTS is set (and not 0): then they fail, so CI cannot
// pass without running them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/cp437.h"
#include "console/headless/headless_backend.h"
#include "console/session.h"
#include "console/terminal/terminal_screen.h"
#include "keypad/program.h"
#include "launcher/collection.h"
#include "launcher/menu.h"
#include "metcalc/program.h"
#include "text_only_backend.h"

#ifndef SEPTET_KEYPAD_PROGRAM
#define SEPTET_KEYPAD_PROGRAM ""
#define SEPTET_METCALC_PROGRAM ""
#define SEPTET_STORMTRACK_PROGRAM ""
#define SEPTET_MENU_PROGRAM ""
#define SEPTET_PROBE_PROGRAM ""
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int pane_width = 100;
constexpr int pane_height = 30;
// How long a step may take on a loaded machine (a sanitizer build, many tests at once).
constexpr milliseconds step_deadline{30000};

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream directories(path);
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    if (!directory.empty() && access((fs::path(directory) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool terminal_tests_required() {
  const char* required = std::getenv("SEPTET_REQUIRE_WINDOW_TESTS");
  return required != nullptr && *required != '\0' && std::strcmp(required, "0") != 0;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct CommandResult {
  int exit_code = -1;
  std::string output;
};

// Runs a command to its end and keeps its standard output (standard error goes along).
CommandResult run_command(const std::vector<std::string>& arguments) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    dup2(pipe_fds[1], STDERR_FILENO);
    const int null_device = open("/dev/null", O_RDONLY);
    dup2(null_device, STDIN_FILENO);
    // The tmux server takes its environment from here: a UTF-8 locale, no outer tmux.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("TMUX");
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  CommandResult result;
  char buffer[65536];
  ssize_t count = 0;
  while ((count = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
    result.output.append(buffer, static_cast<std::size_t>(count));
  close(pipe_fds[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

std::u32string decoded(const std::string& utf8) {
  std::u32string text;
  for (std::size_t index = 0; index < utf8.size();) {
    if (const auto code_point = console::decode_utf8(utf8, index)) text += *code_point;
  }
  return text;
}

std::string encoded(const std::u32string& text) {
  std::string utf8;
  for (char32_t c : text) console::append_utf8(utf8, c);
  return utf8;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) lines.push_back(line);
  return lines;
}

// A screen text (25 rows of UTF-8) as the terminal shows it in a pane of width x height:
// every pane line, the screen's rows at their place, the cells drawn as
// terminal_screen.h says.
std::vector<std::u32string> as_shown(const std::string& screen_text, int width, int height) {
  const std::vector<std::string> rows = lines_of(screen_text);
  const int columns = rows.empty() ? 80 : static_cast<int>(decoded(rows.front()).size());
  const auto layout = console::terminal::layout_for(columns, width, height);
  std::vector<std::u32string> pane(static_cast<std::size_t>(height),
                                   std::u32string(static_cast<std::size_t>(width), U' '));
  for (std::size_t row = 0; row < rows.size() && row < 25; ++row) {
    const std::u32string cells = decoded(rows[row]);
    std::u32string shown;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (layout.cell_width == 1) {
        shown += cells[i];
        continue;
      }
      const auto byte = [&](std::size_t at) -> std::uint8_t {
        if (at >= cells.size()) return 0;
        return console::unicode_to_cp437(cells[at]).value_or('?');
      };
      const auto glyphs = console::terminal::double_width_glyphs(byte(i), byte(i + 1));
      shown += glyphs.first;
      shown += glyphs.second;
    }
    pane[static_cast<std::size_t>(layout.top) + row].replace(static_cast<std::size_t>(layout.left), shown.size(),
                                                             shown);
  }
  return pane;
}

std::string pane_text(const std::vector<std::u32string>& pane) {
  std::string text;
  for (const std::u32string& line : pane) {
    std::string utf8 = encoded(line);
    while (!utf8.empty() && utf8.back() == ' ') utf8.pop_back();
    text += utf8 + "\n";
  }
  return text;
}

// One key as the headless script writes it and as tmux send-keys types it.
struct Key {
  std::string script;
  std::vector<std::string> tmux;  // send-keys arguments: "-l" and the text, or a key name
};

struct Keys {
  std::vector<Key> keys;
  Keys& text(const std::string& characters) {
    for (char c : characters) {
      const std::string one(1, c);
      keys.push_back({c == '\\' ? "\\\\" : c == '{' ? "\\{" : one, {"-l", one}});
    }
    return *this;
  }
  Keys& key(const std::string& script, const std::string& tmux_name) {
    keys.push_back({script, {tmux_name}});
    return *this;
  }
  Keys& enter() { return key("\\r", "Enter"); }
  Keys& escape() { return key("\\e", "Escape"); }
  Keys& backspace() { return key("\\b", "BSpace"); }
  Keys& up() { return key("{up}", "Up"); }
  Keys& down() { return key("{down}", "Down"); }
  std::string script() const {
    std::string text;
    for (const Key& key : keys) text += key.script;
    return text;
  }
};

// The screens of a headless run of the same keys, at every key wait, on a back-end
// without graphics as the terminal is: `first` run on its own, or in the collection
// with its menu when `from_menu`.
std::vector<std::string> headless_screens(const console::Program& first, const Keys& keys, bool from_menu) {
  console::HeadlessBackend headless(console::parse_key_script(keys.script()));
  std::vector<std::string> screens;
  headless.on_key_wait([&](const console::FrameSource& source) { screens.push_back(source.screen_text()); });
  septet::testing::TextOnlyBackend text_only(headless);
  console::SessionSettings settings;
  settings.console.working_directory = fs::temp_directory_path();
  if (from_menu) {
    console::run_session(text_only, settings, &launcher::menu_program(), launcher::collection(), first);
  } else {
    console::run_session(text_only, settings, nullptr, std::span<const console::Program>(&first, 1), first);
  }
  return screens;
}

// A tmux server of the test's own with one pane of 100 x 30 running `command` through
// a shell script that records the terminal's modes before and after, and the exit
// status, and then keeps the pane as the run left it.
class Pane {
 public:
  Pane(const fs::path& directory, const std::string& command, const std::string& terminal_type = "tmux-256color")
      : directory_(directory) {
    static int count = 0;
    socket_ = "septet-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    const fs::path configuration = directory / "tmux.conf";
    std::ofstream(configuration) << "set -g default-terminal " << terminal_type << "\n"
                                 << "set -g status off\n"
                                 << "set -g history-limit 5000\n";
    const fs::path script = directory / "run.sh";
    std::ofstream(script) << "trap : INT\n"
                          << "ulimit -c 0\n"
                          << "cd " << shell_quoted(directory.string()) << "\n"
                          << "stty -g > before.txt\n"
                          << command << "\n"
                          << "echo \"status=$?\" > status.txt\n"
                          << "stty -g > after.txt\n"
                          << "echo ENDED\n"
                          << "exec sleep 3600\n";  // the pane stays as the run left it
    started_ =
        tmux({"-f", configuration.string(), "new-session", "-d", "-s", "septet", "-x", std::to_string(pane_width), "-y",
              std::to_string(pane_height), "sh " + shell_quoted(script.string())})
            .exit_code == 0;
  }
  ~Pane() { tmux({"kill-server"}); }
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  bool started() const { return started_; }

  CommandResult tmux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"tmux", "-u", "-L", socket_});
    return run_command(arguments);
  }

  // Makes the pane width x height.
  void resize(int width, int height) {
    tmux({"resize-window", "-t", "septet", "-x", std::to_string(width), "-y", std::to_string(height)});
    width_ = width;
    height_ = height;
  }

  // The pane's lines as code points, each padded to the pane's width.
  std::vector<std::u32string> lines() const {
    const auto width = static_cast<std::size_t>(width_);
    std::vector<std::u32string> pane;
    for (const std::string& line : lines_of(tmux({"capture-pane", "-p", "-t", "septet"}).output)) {
      std::u32string text = decoded(line);
      text.resize(width, U' ');
      pane.push_back(text);
    }
    pane.resize(static_cast<std::size_t>(height_), std::u32string(width, U' '));
    return pane;
  }
  std::string text() const { return pane_text(lines()); }
  // The text that scrolled off the pane too.
  std::string history() const { return tmux({"capture-pane", "-p", "-S", "-", "-t", "septet"}).output; }
  std::string with_colours() const { return tmux({"capture-pane", "-p", "-e", "-t", "septet"}).output; }
  std::string format(const std::string& format) const {
    std::string value = tmux({"display-message", "-p", "-t", "septet", format}).output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  void send(const Key& key) const {
    std::vector<std::string> arguments = {"send-keys", "-t", "septet"};
    arguments.insert(arguments.end(), key.tmux.begin(), key.tmux.end());
    tmux(arguments);
  }
  void send(const std::string& tmux_key) const { send(Key{"", {tmux_key}}); }
  void type(const std::string& literal) const { send(Key{"", {"-l", literal}}); }

  // Waits until `condition` holds; false when the deadline passed first.
  static bool wait_for(const std::function<bool()>& condition, milliseconds limit = step_deadline) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      if (condition()) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(milliseconds(20));
    }
  }
  bool wait_for_text(const std::string& part) const {
    return wait_for([&] { return text().find(part) != std::string::npos; });
  }
  // Waits until the pane shows `screen_text` as the terminal lays it out.
  ::testing::AssertionResult shows(const std::string& screen_text) const {
    const std::vector<std::u32string> expected = as_shown(screen_text, width_, height_);
    std::vector<std::u32string> seen;
    if (wait_for([&] { return (seen = lines()) == expected; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pane shows\n"
                                         << pane_text(seen) << "instead of\n"
                                         << pane_text(expected);
  }

  // The run has ended: the script wrote its status. The status, and whether the
  // terminal is as it was: the same modes (stty), the normal screen, the cursor shown,
  // the keypad's and the cursor keys' normal modes.
  std::optional<int> wait_for_end() const {
    const fs::path status = directory_ / "status.txt";
    if (!wait_for(
            [&] { return fs::exists(directory_ / "after.txt") && text().find("ENDED\n") != std::string::npos; })) {
      return std::nullopt;
    }
    const std::string text = read_file(status);
    return text.starts_with("status=") ? std::optional<int>(std::atoi(text.c_str() + 7)) : std::nullopt;
  }
  ::testing::AssertionResult terminal_restored() const {
    const std::string before = read_file(directory_ / "before.txt");
    const std::string after = read_file(directory_ / "after.txt");
    if (before.empty() || before != after) {
      return ::testing::AssertionFailure() << "the terminal's modes were " << before << " and are " << after;
    }
    const std::string modes = format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}");
    if (modes != "0 1 0 0") {
      return ::testing::AssertionFailure() << "alternate screen, cursor, cursor keys, keypad: " << modes;
    }
    return ::testing::AssertionSuccess();
  }

  // The process the script started (the program), found among the pane shell's children.
  pid_t program_pid() const {
    const std::string shell = format("#{pane_pid}");
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string stat = read_file(entry.path() / "stat");
      const std::size_t end = stat.rfind(')');
      if (end == std::string::npos) continue;
      std::istringstream fields(stat.substr(end + 2));
      std::string state, parent;
      fields >> state >> parent;
      if (parent == shell) return static_cast<pid_t>(std::stol(entry.path().filename().string()));
    }
    return -1;
  }

 private:
  fs::path directory_;
  std::string socket_;
  bool started_ = false;
  int width_ = pane_width;
  int height_ = pane_height;
};

class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("tmux")) {
      if (terminal_tests_required()) FAIL() << "tmux is not installed, and SEPTET_REQUIRE_WINDOW_TESTS requires it";
      GTEST_SKIP() << "tmux is not installed: the terminal tests need it (scripts/setup.sh installs it)";
    }
    std::string pattern = (fs::temp_directory_path() / "septet-terminal-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    if (!directory_.empty()) fs::remove_all(directory_);
  }

  std::unique_ptr<Pane> start(const std::string& program, const std::string& arguments = "--terminal",
                              const std::string& terminal_type = "tmux-256color") {
    auto pane = std::make_unique<Pane>(directory_, shell_quoted(program) + " " + arguments, terminal_type);
    EXPECT_TRUE(pane->started()) << "tmux did not start";
    return pane;
  }

  // Types the keys one at a time, each when the pane shows what the headless run showed
  // at that key wait (and `at_wait` has looked at it), and then waits for the screens
  // the run shows after the keys.
  void expect_same_screens(Pane& pane, const std::vector<std::string>& screens, const Keys& keys,
                           const std::function<void(std::size_t)>& at_wait = {}) {
    ASSERT_GE(screens.size(), keys.keys.size()) << "the headless run ended early";
    for (std::size_t i = 0; i < screens.size(); ++i) {
      ASSERT_TRUE(pane.shows(screens[i])) << "at key wait " << i + 1;
      if (at_wait) at_wait(i);
      if (i < keys.keys.size()) pane.send(keys.keys[i]);
    }
  }

  fs::path directory_;
};

TEST_F(TerminalRun, KeypadTranslatesAndListsAsHeadless) {
  // The title, a number with letters translated, its combinations on two pages (80
  // columns) and, after Escape, back on 40 columns; "n" ends keypad.
  Keys keys;
  keys.text("x").text("1-800-GETHELP").enter().text("y").text(" ").escape().text("n");
  const auto screens = headless_screens(keypad::program(), keys, false);
  auto pane = start(SEPTET_KEYPAD_PROGRAM);
  expect_same_screens(*pane, screens, keys);
  EXPECT_EQ(pane->wait_for_end(), 0);
  EXPECT_TRUE(pane->terminal_restored());
}

TEST_F(TerminalRun, MetcalcConvertsAsHeadlessWithTheCursorAtTheInput) {
  // Fahrenheit, 212 typed with two corrections, Enter back to the menu, 8 ends metcalc.
  Keys keys;
  keys.text("1").text("2103").backspace().backspace().text("2").enter().enter().text("8");
  const auto screens = headless_screens(metcalc::program(), keys, false);
  auto pane = start(SEPTET_METCALC_PROGRAM);
  expect_same_screens(*pane, screens, keys, [&](std::size_t wait) {
    if (wait != 3) return;
    // "21" typed: the terminal's cursor is shown after it, 40-column cells two terminal
    // columns wide.
    const std::vector<std::string> rows = lines_of(screens[wait]);
    std::size_t row = 0;
    while (row < rows.size() && rows[row].find("21") == std::string::npos) ++row;
    ASSERT_LT(row, rows.size());
    const auto layout = console::terminal::layout_for(40, pane_width, pane_height);
    const std::size_t after = decoded(rows[row]).find(U"21") + 2;
    const std::string expected = "1 " + std::to_string(layout.left + static_cast<int>(after) * layout.cell_width) +
                                 " " + std::to_string(layout.top + static_cast<int>(row));
    EXPECT_TRUE(Pane::wait_for([&] { return pane->format("#{cursor_flag} #{cursor_x} #{cursor_y}") == expected; }))
        << pane->format("#{cursor_flag} #{cursor_x} #{cursor_y}") << " instead of " << expected;
  });
  EXPECT_EQ(pane->wait_for_end(), 0);
  EXPECT_TRUE(pane->terminal_restored());
}

TEST_F(TerminalRun, TheMenuMarksTheWindowProgramsAndRunsTheTextOnesAsHeadless) {
  // Up and down, airview refused with a notice, keypad started and left (back to the
  // menu, keypad chosen), then Escape.
  Keys keys;
  keys.down().down().up().text("2").down().text("1").text("x").enter().text("n").escape();
  const auto screens = headless_screens(launcher::menu_program(), keys, true);
  auto pane = start(SEPTET_MENU_PROGRAM);
  expect_same_screens(*pane, screens, keys);
  EXPECT_EQ(pane->wait_for_end(), 0);
  EXPECT_TRUE(pane->terminal_restored());
  EXPECT_NE(screens.front().find("(window only)"), std::string::npos);
}

TEST_F(TerminalRun, ColoursFollowTheTerminal) {
  // The menu's blue background: the nearest of 256 colours where the terminal has them
  // (0000AA is 19, the cube's 0,0,175), the ANSI blue (44) where it has 8.
  for (const auto& [type, blue] : {std::pair<std::string, std::string>{"tmux-256color", "48;5;19m"},
                                   std::pair<std::string, std::string>{"screen", "44m"}}) {
    SCOPED_TRACE(type);
    auto pane = start(SEPTET_MENU_PROGRAM, "--terminal", type);
    ASSERT_TRUE(pane->wait_for_text("A collection of console programs"));
    const std::string coloured = pane->with_colours();
    EXPECT_NE(coloured.find(blue), std::string::npos) << coloured.substr(0, 400);
    pane->send("Escape");
    EXPECT_EQ(pane->wait_for_end(), 0);
    EXPECT_TRUE(pane->terminal_restored());
    fs::remove(directory_ / "after.txt");
  }
}

TEST_F(TerminalRun, TheExtendedKeysReachTheProgramAsTheirCodes) {
  auto pane = start(SEPTET_PROBE_PROGRAM, "keys --terminal");
  ASSERT_TRUE(pane->wait_for_text("KEYS: each key's character and scan code"));
  struct Case {
    std::vector<std::string> tmux;
    std::string code;
  } cases[] = {
      {{"Up"}, "0,72"},       {{"Down"}, "0,80"},     {{"Left"}, "0,75"},     {{"Right"}, "0,77"},
      {{"Home"}, "0,71"},     {{"End"}, "0,79"},      {{"PPage"}, "0,73"},    {{"NPage"}, "0,81"},
      {{"IC"}, "0,82"},       {{"DC"}, "0,83"},       {{"F1"}, "0,59"},       {{"F2"}, "0,60"},
      {{"F3"}, "0,61"},       {{"F4"}, "0,62"},       {{"F5"}, "0,63"},       {{"F6"}, "0,64"},
      {{"F7"}, "0,65"},       {{"F8"}, "0,66"},       {{"F9"}, "0,67"},       {{"F10"}, "0,68"},
      {{"Enter"}, "13,0"},    {{"BSpace"}, "8,0"},    {{"Tab"}, "9,0"},       {{"BTab"}, "0,15"},
      {{"Escape"}, "27,0"},   {{"C-a"}, "1,0"},       {{"-l", "a"}, "97,0"},  {{"-l", "Z"}, "90,0"},
      {{"-l", "é"}, "130,0"}, {{"-l", "ü"}, "129,0"}, {{"-l", "£"}, "156,0"},
  };
  int count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    pane->send(Key{"", c.tmux});
    ++count;
    EXPECT_TRUE(pane->wait_for_text("LAST KEY " + c.code + " COUNT " + std::to_string(count) + "\n")) << pane->text();
  }
  pane->type("q");
  EXPECT_EQ(pane->wait_for_end(), 0);
  EXPECT_TRUE(pane->terminal_restored());
}

TEST_F(TerminalRun, BlinkingTextBlinksAndTheRestStays) {
  auto pane = start(SEPTET_PROBE_PROGRAM, "blink --terminal");
  ASSERT_TRUE(pane->wait_for_text("STEADY TEXT"));
  bool shown = false;
  bool hidden = false;
  EXPECT_TRUE(Pane::wait_for([&] {
    const std::string text = pane->text();
    EXPECT_NE(text.find("STEADY TEXT"), std::string::npos);
    (text.find("BLINKING TEXT") != std::string::npos ? shown : hidden) = true;
    return shown && hidden;
  }));
  pane->send("Enter");
  EXPECT_EQ(pane->wait_for_end(), 0);
}

TEST_F(TerminalRun, TheBeepRingsTheTerminalsBell) {
  auto pane = start(SEPTET_PROBE_PROGRAM, "bell --terminal");
  ASSERT_TRUE(pane->wait_for_text("A KEY RINGS THE BELL"));
  EXPECT_EQ(pane->format("#{window_bell_flag}"), "0");
  pane->send("Enter");
  ASSERT_TRUE(pane->wait_for_text("RUNG"));
  EXPECT_TRUE(Pane::wait_for([&] { return pane->format("#{window_bell_flag}") == "1"; }));
  pane->send("Enter");
  EXPECT_EQ(pane->wait_for_end(), 0);
}

TEST_F(TerminalRun, ATooSmallTerminalSaysSoAndTheRunWaitsForALargerOne) {
  Keys keys;
  keys.text("1");
  const auto screens = headless_screens(metcalc::program(), keys, false);
  auto pane = start(SEPTET_METCALC_PROGRAM);
  ASSERT_TRUE(pane->shows(screens[0]));
  pane->resize(60, 20);
  ASSERT_TRUE(pane->wait_for_text("The terminal is 60 x 20.")) << pane->text();
  EXPECT_NE(pane->text().find("This screen needs 40 x 25:"), std::string::npos);
  pane->type("1");  // not for the program while it cannot be seen
  // 60 x 25 holds the 40 columns, one terminal column a cell.
  pane->resize(60, 25);
  ASSERT_TRUE(pane->shows(screens[0]));
  pane->resize(pane_width, pane_height);
  ASSERT_TRUE(pane->shows(screens[0]));
  pane->send(keys.keys[0]);
  ASSERT_TRUE(pane->shows(screens[1]));
  pane->send("C-c");
  EXPECT_EQ(pane->wait_for_end(), 128 + SIGINT);
  EXPECT_TRUE(pane->terminal_restored());
}

// A terminal the back-end cannot use is one line and exit code 2, the terminal untouched.
TEST_F(TerminalRun, AnUnusableTerminalIsOneLine) {
  const std::string keypad = shell_quoted(SEPTET_KEYPAD_PROGRAM);
  const std::pair<std::string, std::string> cases[] = {
      {"TERM=no-such-terminal " + keypad + " --terminal",
       "keypad: --terminal cannot use the terminal type no-such-terminal: terminfo does not know it\n"},
      {"TERM=dumb " + keypad + " --terminal", "keypad: --terminal cannot use the terminal type dumb: it cannot place"},
      {"env -u TERM " + keypad + " --terminal", "keypad: --terminal needs TERM, the terminal's type; it is not set\n"},
  };
  for (const auto& [command, line] : cases) {
    SCOPED_TRACE(command);
    fs::remove(directory_ / "after.txt");
    Pane pane(directory_, command);
    ASSERT_TRUE(pane.started());
    EXPECT_EQ(pane.wait_for_end(), 2);
    EXPECT_TRUE(pane.terminal_restored());
    EXPECT_TRUE(pane.text().starts_with(line)) << pane.text();
  }
}

// A change is sent as the cells it changed: moving the menu's highlight rewrites two
// entries, not the screen.
TEST_F(TerminalRun, OnlyTheChangedCellsAreSent) {
  Keys keys;
  keys.down().escape();
  const auto screens = headless_screens(launcher::menu_program(), keys, true);
  auto pane = start(SEPTET_MENU_PROGRAM);
  ASSERT_TRUE(pane->shows(screens[0]));
  const fs::path sent = directory_ / "sent.bin";
  pane->tmux({"pipe-pane", "-o", "-t", "septet", "cat > " + shell_quoted(sent.string())});
  pane->send(keys.keys[0]);
  ASSERT_TRUE(pane->shows(screens[1]));
  // What the terminal received has all arrived once its size stays the same a while.
  std::uintmax_t size = 0;
  EXPECT_TRUE(Pane::wait_for([&] {
    std::error_code ignored;
    const std::uintmax_t before = fs::file_size(sent, ignored);
    std::this_thread::sleep_for(milliseconds(200));
    size = fs::file_size(sent, ignored);
    return !ignored && size > 0 && size == before;
  }));
  // Two entries of 78 cells with their colours: a few hundred bytes; the whole menu
  // takes some 7000.
  EXPECT_GT(size, 100u);
  EXPECT_LT(size, 800u);
  pane->tmux({"pipe-pane", "-t", "septet"});
  pane->send(keys.keys[1]);
  EXPECT_EQ(pane->wait_for_end(), 0);
}

// The CPU time the process has used, in seconds.
double cpu_seconds(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos) return -1;
  std::istringstream fields(stat.substr(end + 2));
  std::string field;
  for (int i = 3; i <= 13; ++i) fields >> field;  // state to cmajflt
  long user = 0, system = 0;
  fields >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Music is not heard in the terminal, but keeps its time: four quarter notes at 120
// take two seconds on the real clock. Waiting for a key, blinking or not, takes next
// to no processor time.
TEST_F(TerminalRun, MusicKeepsItsTimeAndWaitsDoNotSpin) {
  auto pane = start(SEPTET_PROBE_PROGRAM, "music --terminal");
  ASSERT_TRUE(pane->wait_for_text("A KEY PLAYS FOUR QUARTER NOTES"));
  const pid_t pid = pane->program_pid();
  ASSERT_GT(pid, 0);
  const double cpu_before = cpu_seconds(pid);
  const auto idle_start = Clock::now();
  std::this_thread::sleep_for(milliseconds(1500));  // idle at a key wait, the cursor blinking
  const double idle_seconds = std::chrono::duration<double>(Clock::now() - idle_start).count();
  EXPECT_LT(cpu_seconds(pid) - cpu_before, 0.1 * idle_seconds) << "the key wait spins";

  const auto played = Clock::now();
  pane->send("Enter");
  ASSERT_TRUE(pane->wait_for_text("PLAYED"));
  const double seconds = std::chrono::duration<double>(Clock::now() - played).count();
  EXPECT_GE(seconds, 1.9);
  EXPECT_LT(seconds, 20.0);
  pane->send("Enter");
  EXPECT_EQ(pane->wait_for_end(), 0);
}

// A graphics screen in the terminal ends the run with one line; the terminal is back.
TEST_F(TerminalRun, StormtracksChartEndsTheRunWithOneLine) {
  auto pane = start(SEPTET_STORMTRACK_PROGRAM);
  ASSERT_TRUE(pane->wait_for_text("E x i t"));
  // "Start with new coordinates", the sixth item, draws the empty chart.
  for (int i = 0; i < 5; ++i) pane->send("Down");
  ASSERT_TRUE(pane->wait_for_text("============>   S t a r t   w i t h")) << pane->text();
  pane->send("Enter");
  EXPECT_EQ(pane->wait_for_end(), 2);
  EXPECT_TRUE(pane->terminal_restored());
  const std::string text = pane->text();
  EXPECT_NE(text.find("stormtrack: needs the window for its graphics: run it without --terminal, or with --headless\n"
                      "ENDED"),
            std::string::npos)
      << text;
}

// However the run ends, the terminal is as it was, and what went to standard error
// during the run is there after it.
TEST_F(TerminalRun, TheTerminalIsRestoredHoweverTheRunEnds) {
  struct Case {
    const char* name;
    const char* program;
    std::function<void(Pane&)> end;
    std::optional<int> status;  // nullopt: any failure
    std::string line;           // on the terminal after the run
    std::string report{};       // in sanitizer builds, the sanitizer's report after the run
  };
  auto key = [](Pane& pane) { pane.send("Enter"); };
  auto signal = [](int number) {
    return [number](Pane& pane) {
      const pid_t pid = pane.program_pid();
      ASSERT_GT(pid, 0);
      kill(pid, number);
    };
  };
  const Case cases[] = {
      {"error", "A KEY MAKES AN ERROR",
       [&](Pane& pane) {
         key(pane);
         ASSERT_TRUE(pane.wait_for_text("Press a key"));
         key(pane);
       },
       1, "error: run-time error: Illegal function call: screen mode 7\nENDED"},
      {"error", "A KEY MAKES AN ERROR", [](Pane& pane) { pane.send("C-c"); }, 128 + SIGINT, ""},
      {"error", "A KEY MAKES AN ERROR", signal(SIGTERM), 128 + SIGTERM, ""},
      {"error", "A KEY MAKES AN ERROR", signal(SIGHUP), 128 + SIGHUP, ""},
      {"error", "A KEY MAKES AN ERROR", signal(SIGSEGV), std::nullopt, ""},
      {"crash", "A KEY CRASHES", key, std::nullopt, "", "AddressSanitizer: SEGV on unknown address"},
      {"undefined", "A KEY IS UNDEFINED", key, std::nullopt, "", "runtime error: store to null pointer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.line);
    fs::remove(directory_ / "after.txt");
    auto pane = start(SEPTET_PROBE_PROGRAM, std::string(c.name) + " --terminal");
    ASSERT_TRUE(pane->wait_for_text(c.program));
    EXPECT_EQ(pane->format("#{alternate_on}"), "1");
    c.end(*pane);
    const std::optional<int> status = pane->wait_for_end();
    ASSERT_TRUE(status.has_value()) << pane->text();
    if (c.status) {
      EXPECT_EQ(*status, *c.status);
    } else {
      EXPECT_NE(*status, 0);
    }
    EXPECT_TRUE(pane->terminal_restored());
    const std::string text = pane->text();
    if (!c.line.empty()) {
      EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
    EXPECT_EQ(text.find(c.program), std::string::npos) << "the program's screen is still there:\n" << text;
#if defined(__SANITIZE_ADDRESS__)
    if (!c.report.empty()) {
      EXPECT_NE(pane->history().find(c.report), std::string::npos) << pane->history();
    }
#endif
  }
}

}  // namespace
