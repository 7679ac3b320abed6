// The window against the headless rendering: keypad runs in a real SDL window on a
// private Xvfb display, xdotool types into it, and at each step the window's picture
// (captured with xwd) must become, pixel for pixel, the screenshot a headless run of
// the same keys takes. Without a display the window programs must say so at once. Every
// child process is killed on every path out of the test.
//
// Without Xvfb or xdotool the window tests are skipped, unless SEPTET_REQUIRE_WINDOW_TESTS
// is set (and not 0): then they fail, so CI cannot pass without running them.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/image.h"
#include "gif_reading.h"

#ifndef SEPTET_KEYPAD_PROGRAM
#define SEPTET_KEYPAD_PROGRAM ""
#endif
#ifndef SEPTET_MENU_PROGRAM
#define SEPTET_MENU_PROGRAM ""
#endif

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string directories = path;
  std::size_t start = 0;
  while (start <= directories.size()) {
    const std::size_t end = std::min(directories.find(':', start), directories.size());
    const std::filesystem::path candidate = std::filesystem::path(directories.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// In sanitizer builds: D-Bus, which SDL uses on X11, keeps a buffer to the end. The
// setting for the programs' environment, with its file in `directory`.
std::string leak_suppressions(const std::filesystem::path& directory) {
  const std::filesystem::path suppressions = directory / "leaks.supp";
  std::ofstream(suppressions) << "leak:libdbus-1.so\n";
  return "LSAN_OPTIONS=suppressions=" + suppressions.string() + ":print_suppressions=0";
}

bool window_tests_required() {
  const char* required = std::getenv("SEPTET_REQUIRE_WINDOW_TESTS");
  return required != nullptr && *required != '\0' && std::strcmp(required, "0") != 0;
}

// A child process that is ended when this object goes: SIGTERM, then SIGKILL if it
// has not gone within two seconds. It also dies with the test process.
class Child {
 public:
  // `environment` holds NAME=value settings, and plain NAMEs to remove. `extra_fd` is
  // kept open in the child under its own number (for Xvfb -displayfd); the child's
  // standard output goes to `stdout_fd` when that is not -1, and so does its standard
  // error when `with_errors`.
  Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int stdout_fd = -1,
        int extra_fd = -1, bool with_errors = false, const std::filesystem::path& working_directory = {}) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      for (const std::string& setting : environment) {
        if (setting.find('=') == std::string::npos) {
          unsetenv(setting.c_str());
        } else {
          putenv(const_cast<char*>(setting.c_str()));
        }
      }
      if (!working_directory.empty() && chdir(working_directory.c_str()) != 0) _exit(126);
      const int null_device = open("/dev/null", O_RDWR);
      dup2(null_device, STDIN_FILENO);
      dup2(stdout_fd >= 0 ? stdout_fd : null_device, STDOUT_FILENO);
      dup2(stdout_fd >= 0 && with_errors ? stdout_fd : null_device, STDERR_FILENO);
      for (int fd = 3; fd < 1024; ++fd) {
        if (fd != extra_fd) close(fd);
      }
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }

  // The exit code once the process has ended by itself within the time given.
  std::optional<int> wait_for_exit(milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      // Sleeps until the process ends (a process descriptor becomes readable then).
      const int process_fd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
      if (process_fd < 0) {
        std::this_thread::sleep_for(milliseconds(1));  // a kernel without process descriptors
        continue;
      }
      pollfd ended{process_fd, POLLIN, 0};
      poll(&ended, 1, static_cast<int>(left));
      close(process_fd);
    }
    return exit_code_;
  }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (wait_for_exit(milliseconds(2000))) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
};

struct CommandResult {
  std::optional<int> exit_code;  // nullopt: did not finish in time and was killed
  std::string output;
};

// Runs a command to its end (or kills it at the time limit) and keeps its output (and
// its standard error with it, when `with_errors`).
CommandResult run_command(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                          milliseconds limit = milliseconds(10000), bool with_errors = false) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  Child child(arguments, environment, pipe_fds[1], -1, with_errors);
  close(pipe_fds[1]);
  CommandResult result;
  const auto deadline = Clock::now() + limit;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd readable{pipe_fds[0], POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t count = read(pipe_fds[0], buffer, sizeof buffer);
    if (count <= 0) break;  // end of output
    result.output.append(buffer, static_cast<std::size_t>(count));
  }
  close(pipe_fds[0]);
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  result.exit_code = child.wait_for_exit(std::max(left, milliseconds(0)));
  return result;
}

std::uint32_t big_endian_32(const std::string& data, std::size_t offset) {
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[offset + i]));
  };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

int mask_shift(std::uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Decodes an xwd dump of a true-colour window: a header of big-endian 32-bit fields,
// the window name, the colour map entries, then the pixels row by row.
std::optional<console::Image> decode_xwd(const std::string& data) {
  if (data.size() < 100) return std::nullopt;
  const std::uint32_t header_size = big_endian_32(data, 0);
  const std::uint32_t pixmap_format = big_endian_32(data, 8);
  const int width = static_cast<int>(big_endian_32(data, 16));
  const int height = static_cast<int>(big_endian_32(data, 20));
  const std::uint32_t byte_order = big_endian_32(data, 28);  // 0: least significant first
  const std::uint32_t bits_per_pixel = big_endian_32(data, 44);
  const std::uint32_t bytes_per_line = big_endian_32(data, 48);
  const std::uint32_t red_mask = big_endian_32(data, 56);
  const std::uint32_t green_mask = big_endian_32(data, 60);
  const std::uint32_t blue_mask = big_endian_32(data, 64);
  const std::uint32_t colour_count = big_endian_32(data, 76);
  const std::size_t pixels_start = header_size + static_cast<std::size_t>(colour_count) * 12;
  if (pixmap_format != 2 || (bits_per_pixel != 32 && bits_per_pixel != 24) ||
      pixels_start + static_cast<std::size_t>(bytes_per_line) * static_cast<std::size_t>(height) > data.size()) {
    return std::nullopt;
  }
  const std::size_t bytes_per_pixel = bits_per_pixel / 8;
  console::Image image;
  image.resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at =
          pixels_start + static_cast<std::size_t>(y) * bytes_per_line + static_cast<std::size_t>(x) * bytes_per_pixel;
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < bytes_per_pixel; ++i) {
        const std::uint32_t byte = static_cast<unsigned char>(data[at + i]);
        value |= byte_order == 0 ? byte << (8 * i) : byte << (8 * (bytes_per_pixel - 1 - i));
      }
      const std::uint32_t red = (value & red_mask) >> mask_shift(red_mask);
      const std::uint32_t green = (value & green_mask) >> mask_shift(green_mask);
      const std::uint32_t blue = (value & blue_mask) >> mask_shift(blue_mask);
      image.at(x, y) = red << 16 | green << 8 | blue;
    }
  }
  return image;
}

std::optional<console::Image> read_png(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  console::Image image;
  image.resize(static_cast<int>(png.width), static_cast<int>(png.height));
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = static_cast<console::Rgb>(bytes[i * 3]) << 16 | static_cast<console::Rgb>(bytes[i * 3 + 1]) << 8 |
                      bytes[i * 3 + 2];
  }
  return image;
}

// "" when equal, else what differs.
std::string difference(const console::Image& window, const console::Image& expected) {
  if (window.width != expected.width || window.height != expected.height) {
    return "window is " + std::to_string(window.width) + "x" + std::to_string(window.height) + ", headless " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  std::size_t differing = 0;
  std::string first;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      if (window.at(x, y) == expected.at(x, y)) continue;
      if (differing++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, " (first at %d,%d: window %06X, headless %06X)", x, y, window.at(x, y),
                      expected.at(x, y));
        first = text;
      }
    }
  }
  return differing == 0 ? "" : std::to_string(differing) + " pixels differ" + first;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("Xvfb") || !on_path("xdotool")) {
      if (window_tests_required()) FAIL() << "Xvfb or xdotool is not installed, and window tests are required";
      GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    ASSERT_TRUE(on_path("xwd")) << "xwd (package x11-apps) is not installed";
    ASSERT_TRUE(std::filesystem::exists(program_)) << "no program at '" << program_ << "'";
    char pattern[] = "/tmp/septet-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    start_display();
  }

  void TearDown() override {
    program_process_.reset();
    display_process_.reset();
    if (!directory_.empty() && !HasFailure()) std::filesystem::remove_all(directory_);
  }

  // Xvfb picks a free display itself and writes its number to the descriptor given.
  void start_display(const std::string& size = "1024x768") {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    display_process_ =
        std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen",
                                                         "0", size + "x24", "-nolisten", "tcp", "-noreset"},
                                std::vector<std::string>{}, -1, pipe_fds[1]);
    close(pipe_fds[1]);
    std::string number;
    const auto deadline = Clock::now() + milliseconds(10000);
    while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
      pollfd readable{pipe_fds[0], POLLIN, 0};
      if (poll(&readable, 1, 100) <= 0) continue;
      char buffer[32];
      const ssize_t count = read(pipe_fds[0], buffer, sizeof buffer);
      if (count <= 0) break;
      number.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipe_fds[0]);
    ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start";
    display_environment_ = {"DISPLAY=:" + number.substr(0, number.find('\n'))};
  }

  // Starts the program in a window, at scale 1 unless `arguments` says otherwise.
  void start_program(const std::string& window_name = "keypad",
                     const std::vector<std::string>& arguments = {"--scale", "1"}) {
    std::vector<std::string> environment = display_environment_;
    environment.push_back("SDL_VIDEODRIVER=x11");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.push_back(leak_suppressions(directory_));
    std::vector<std::string> command{program_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // In the test's directory, where the window's F12 writes its pictures.
    program_process_ = std::make_unique<Child>(command, environment, -1, -1, false, directory_);
    ASSERT_TRUE(program_process_->started());
    const CommandResult search =
        run_command({"xdotool", "search", "--sync", "--name", window_name}, display_environment_);
    ASSERT_TRUE(search.exit_code == 0) << "no " << window_name << " window appeared";
    window_id_ = search.output.substr(0, search.output.find('\n'));
  }

  void xdotool(std::vector<std::string> arguments, std::string* output = nullptr) {
    arguments.insert(arguments.begin(), "xdotool");
    const CommandResult result = run_command(arguments, display_environment_);
    ASSERT_TRUE(result.exit_code == 0) << "xdotool " << arguments[1] << " failed";
    if (output != nullptr) *output = result.output;
  }

  std::string window_title() {
    std::string title;
    xdotool({"getwindowname", window_id_}, &title);
    while (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
  }

  console::Image headless_screenshot(const std::string& keys) {
    const std::string path = (directory_ / ("headless-" + std::to_string(++screenshots_) + ".png")).string();
    // No keys at all is no --keys: an empty value is refused.
    std::vector<std::string> command = {program_, "--headless", "--screenshot", path, "--scale", "1"};
    if (!keys.empty()) command.insert(command.end(), {"--keys", keys});
    run_command(command, {});
    std::optional<console::Image> image = read_png(path);
    EXPECT_TRUE(image.has_value()) << "the headless run with keys \"" << keys << "\" wrote no screenshot";
    return image.value_or(console::Image{});
  }

  // The screen's text after the keys headless, as the clipboard gets it: each row without
  // its trailing blanks, no empty rows after the last line of text.
  std::string headless_screen_text(const std::string& keys) {
    const std::string path = (directory_ / ("headless-" + std::to_string(++screenshots_) + ".txt")).string();
    std::vector<std::string> command = {program_, "--headless", "--screen-text", path};
    if (!keys.empty()) command.insert(command.end(), {"--keys", keys});
    run_command(command, {});
    std::ifstream in(path);
    std::string text;
    std::string pending;
    for (std::string row; std::getline(in, row);) {
      while (!row.empty() && row.back() == ' ') row.pop_back();
      pending += row + "\n";
      if (!row.empty()) {
        text += pending;
        pending.clear();
      }
    }
    return text;
  }

  // Captures the window until it shows `expected` (the cursor blinks, so some captures
  // miss it) or ten seconds have passed.
  void expect_window_shows(const console::Image& expected, const std::string& keys) {
    const auto deadline = Clock::now() + milliseconds(10000);
    std::string last_difference = "no capture";
    std::optional<console::Image> last_capture;
    while (Clock::now() < deadline) {
      const CommandResult capture = run_command({"xwd", "-id", window_id_, "-silent"}, display_environment_);
      if (capture.exit_code != 0) continue;
      last_capture = decode_xwd(capture.output);
      if (!last_capture) continue;
      last_difference = difference(*last_capture, expected);
      if (last_difference.empty()) return;
    }
    std::string saved;
    if (last_capture) {
      const std::string path = (directory_ / ("window-" + std::to_string(screenshots_) + ".png")).string();
      std::string error;
      if (console::write_png(*last_capture, path, error)) saved = "; last capture in " + path;
    }
    ADD_FAILURE() << "after keys \"" << keys << "\" the window never showed the headless picture: " << last_difference
                  << saved;
  }

  std::string program_ = SEPTET_KEYPAD_PROGRAM;
  std::filesystem::path directory_;
  std::vector<std::string> display_environment_;
  std::string window_id_;
  int screenshots_ = 0;
  std::unique_ptr<Child> display_process_;
  std::unique_ptr<Child> program_process_;
};

TEST_F(WindowTest, WindowShowsWhatHeadlessRendersForTheSameKeys) {
  ASSERT_NO_FATAL_FAILURE(start_program());
  // Each step: what xdotool types, and the same keys in the headless script's escapes.
  // Steps wait for their screen before the next is typed, since a program may throw
  // typed-ahead keys away before a prompt.
  struct Step {
    std::vector<std::vector<std::string>> typing;
    std::string keys;
  };
  const std::vector<Step> steps = {
      {{}, ""},  // the title screen
      {{{"type", "x"}}, "x"},
      // Line editing through the extended keys: the line still reads 1-800-GETHELP.
      {{{"type", "1-800-GETHELX"},
        {"key", "BackSpace"},
        {"type", "P"},
        {"key", "Home"},
        {"key", "End"},
        {"key", "Return"}},
       "1-800-GETHELX\\bP{home}{end}\\r"},
      {{{"type", "y"}}, "y"},  // the first page of combinations, 80 columns
      {{{"key", "Escape"}}, "\\e"},
  };
  std::string keys;
  for (const Step& step : steps) {
    // The window is on screen now (its last picture was seen): give it the keyboard.
    if (!step.typing.empty()) {
      ASSERT_NO_FATAL_FAILURE(xdotool({"windowfocus", window_id_}));
    }
    for (const std::vector<std::string>& typing : step.typing) ASSERT_NO_FATAL_FAILURE(xdotool(typing));
    keys += step.keys;
    const console::Image expected = headless_screenshot(keys);
    ASSERT_EQ(expected.width, console::shown_width);
    ASSERT_EQ(expected.height, console::shown_height);
    expect_window_shows(expected, keys);
    if (HasFailure()) return;
  }
  // "N" at the end question chains to the menu, which ends a program started alone.
  ASSERT_NO_FATAL_FAILURE(xdotool({"windowfocus", window_id_}));
  ASSERT_NO_FATAL_FAILURE(xdotool({"type", "n"}));
  EXPECT_EQ(program_process_->wait_for_exit(milliseconds(10000)), std::optional<int>(0));
}

// The collection's main path in the window: the menu, a program started from it, and
// the menu again when the program chains back, each shown exactly as headless shows
// the same keys, with the title of the program that runs.
TEST_F(WindowTest, MenuStartsAProgramAndComesBackInTheWindow) {
  program_ = SEPTET_MENU_PROGRAM;
  ASSERT_NO_FATAL_FAILURE(start_program("Septet"));
  struct Step {
    std::vector<std::string> typing;
    std::string keys;
    std::string title;
  };
  const std::vector<Step> steps = {
      {{}, "", "Septet"},                            // the menu
      {{"type", "1"}, "1", "Septet: keypad"},        // keypad's title, started from the menu
      {{"type", "x"}, "x", "Septet: keypad"},        // keypad's number prompt
      {{"key", "Return"}, "\\r", "Septet: keypad"},  // an empty number: the end question
      {{"type", "n"}, "n", "Septet"},                // back in the menu, keypad chosen
  };
  std::string keys;
  for (const Step& step : steps) {
    if (!step.typing.empty()) {
      ASSERT_NO_FATAL_FAILURE(xdotool({"windowfocus", window_id_}));
      ASSERT_NO_FATAL_FAILURE(xdotool(step.typing));
    }
    keys += step.keys;
    const console::Image expected = headless_screenshot(keys);
    expect_window_shows(expected, keys);
    if (HasFailure()) return;
    EXPECT_EQ(window_title(), step.title) << "after keys \"" << keys << "\"";
  }
  ASSERT_NO_FATAL_FAILURE(xdotool({"windowfocus", window_id_}));
  ASSERT_NO_FATAL_FAILURE(xdotool({"key", "Escape"}));
  EXPECT_EQ(program_process_->wait_for_exit(milliseconds(10000)), std::optional<int>(0));
}

// The window's own keys: F12 writes the shown picture as a PNG in the current directory,
// named with the program and the time; Ctrl+Shift+C puts the screen's text on the
// clipboard. Neither reaches the program: its screens stay what headless runs show.
TEST_F(WindowTest, F12SavesTheShownPictureAndCtrlShiftCCopiesTheScreensText) {
  ASSERT_TRUE(on_path("xclip")) << "xclip (package xclip) is not installed";
  ASSERT_NO_FATAL_FAILURE(start_program());
  const console::Image title = headless_screenshot("");
  expect_window_shows(title, "");
  ASSERT_NO_FATAL_FAILURE(xdotool({"windowfocus", window_id_}));
  ASSERT_NO_FATAL_FAILURE(xdotool({"key", "F12"}));
  std::optional<std::filesystem::path> saved;
  for (const auto deadline = Clock::now() + milliseconds(10000); !saved && Clock::now() < deadline;) {
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      const std::string name = entry.path().filename().string();
      // keypad-2026-12-18-14-03-07.png
      if (name.starts_with("keypad-") && name.ends_with(".png") && name.size() == std::string("keypad-").size() + 23) {
        saved = entry.path();
      }
    }
  }
  ASSERT_TRUE(saved.has_value()) << "no keypad-DATE-TIME.png appeared";
  std::optional<console::Image> picture;
  for (const auto deadline = Clock::now() + milliseconds(5000); !picture && Clock::now() < deadline;) {
    picture = read_png(saved->string());  // it may still be being written
  }
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(difference(*picture, title), "");

  ASSERT_NO_FATAL_FAILURE(xdotool({"key", "ctrl+shift+c"}));
  std::string clipboard;
  for (const auto deadline = Clock::now() + milliseconds(10000); Clock::now() < deadline;) {
    const CommandResult paste = run_command({"xclip", "-o", "-selection", "clipboard"}, display_environment_);
    if (paste.exit_code == 0 && !paste.output.empty()) {
      clipboard = paste.output;
      break;
    }
  }
  const std::string text = headless_screen_text("");
  EXPECT_NE(text.find("KEYPAD"), std::string::npos) << text;
  EXPECT_EQ(clipboard, text);
  // The program got neither key: the title screen still waits for its key.
  expect_window_shows(title, "");
}

// A window run recorded: the GIF holds, in order, the pictures the window showed.
TEST_F(WindowTest, ARecordingOfAWindowRunHoldsThePicturesItShowed) {
  const std::filesystem::path gif = directory_ / "run.gif";
  ASSERT_NO_FATAL_FAILURE(start_program("keypad", {"--scale", "1", "--record", gif.string()}));
  struct Step {
    std::vector<std::string> typing;
    std::string keys;
  };
  const std::vector<Step> steps = {{{}, ""}, {{"type", "x"}, "x"}, {{"key", "Return"}, "\\r"}};
  std::vector<console::Image> shown;
  std::string keys;
  for (const Step& step : steps) {
    if (!step.typing.empty()) {
      ASSERT_NO_FATAL_FAILURE(xdotool({"windowfocus", window_id_}));
      ASSERT_NO_FATAL_FAILURE(xdotool(step.typing));
    }
    keys += step.keys;
    shown.push_back(headless_screenshot(keys));
    expect_window_shows(shown.back(), keys);
    if (HasFailure()) return;
  }
  ASSERT_NO_FATAL_FAILURE(xdotool({"windowfocus", window_id_}));
  ASSERT_NO_FATAL_FAILURE(xdotool({"type", "n"}));
  ASSERT_EQ(program_process_->wait_for_exit(milliseconds(10000)), std::optional<int>(0));

  const septet::testing::GifFile recording = septet::testing::read_gif(gif);
  ASSERT_TRUE(recording.read) << recording.error;
  EXPECT_EQ(recording.width, console::shown_width);
  EXPECT_EQ(recording.height, console::shown_height);
  // The title, the number prompt and the end question, each seen in some frame, in order.
  std::size_t frame = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    while (frame < recording.frames.size() && recording.frames[frame].screen.pixels != shown[i].pixels) ++frame;
    EXPECT_LT(frame, recording.frames.size()) << "picture " << i << " is not in the recording after the one before";
  }
}

// Without --scale the window takes the largest scale that fits the display, with room
// for a title bar: scale 1 (656x492) on a 768-pixel-high screen, 2 on a 1050-pixel one.
TEST_F(WindowTest, TheWindowStartsAtTheLargestScaleThatFitsTheDisplay) {
  const struct {
    std::string display;
    std::string geometry;
  } cases[] = {{"1024x768", "656x492"}, {"1400x1050", "1312x984"}};
  program_ = SEPTET_MENU_PROGRAM;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    program_process_.reset();
    display_process_.reset();
    ASSERT_NO_FATAL_FAILURE(start_display(c.display));
    ASSERT_NO_FATAL_FAILURE(start_program("Septet", {}));
    std::string geometry;
    ASSERT_NO_FATAL_FAILURE(xdotool({"getwindowgeometry", window_id_}, &geometry));
    EXPECT_NE(geometry.find("Geometry: " + c.geometry + "\n"), std::string::npos) << geometry;
  }
}

// A socket that takes connections and never answers: an X display behind a stale SSH
// forwarding, or a stopped server. Closed with the object.
class SilentListener {
 public:
  SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() {
    if (fd_ >= 0) close(fd_);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  // X display N listens on TCP port 6000 + N.
  std::optional<std::string> display() const {
    if (port_ <= 6000) return std::nullopt;
    return "127.0.0.1:" + std::to_string(port_ - 6000);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A display number no X server serves here.
std::string unserved_display() {
  int number = 987;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  return ":" + std::to_string(number);
}

TEST(NoDisplayTest, AWindowProgramWithoutADisplaySaysSoAtOnceAndExitsWithCode2) {
  const std::string program = SEPTET_KEYPAD_PROGRAM;
  ASSERT_TRUE(std::filesystem::exists(program)) << "no program at '" << program << "'";
  const SilentListener silent;
  const std::optional<std::string> silent_display = silent.display();
  ASSERT_TRUE(silent_display.has_value()) << "no listening socket for a silent display";
  const std::string unserved = unserved_display();
  char pattern[] = "/tmp/septet-no-display-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path directory = pattern;
  struct Case {
    std::string name;
    std::vector<std::string> environment;
    std::string reason;
  };
  // Nothing else may offer a display: no Wayland, no driver chosen by the caller.
  const std::vector<std::string> no_other_display = {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER",
                                                     "SDL_AUDIODRIVER=dummy", leak_suppressions(directory)};
  const std::vector<Case> cases = {
      {"DISPLAY unset", {"DISPLAY"}, "no display"},
      {"a display nobody serves", {"DISPLAY=" + unserved}, "no display at " + unserved},
      {"a display that never answers",
       {"DISPLAY=" + *silent_display},
       "the display " + *silent_display + " does not answer"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> environment = no_other_display;
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    const auto start = Clock::now();
    // A recording asked for is not begun: no file is left.
    const std::filesystem::path recording = directory / "run.gif";
    const CommandResult result =
        run_command({program, "--record", recording.string()}, environment, milliseconds(10000), /*with_errors=*/true);
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    ASSERT_TRUE(result.exit_code.has_value()) << c.name << ": still running after 10 s";
    EXPECT_EQ(*result.exit_code, 2) << c.name;
    EXPECT_EQ(result.output,
              "keypad: cannot open a window (" + c.reason + "): run with --headless for a run without one\n")
        << c.name;
    EXPECT_LT(took.count(), 3000) << c.name;
    EXPECT_FALSE(std::filesystem::exists(recording)) << c.name;
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
