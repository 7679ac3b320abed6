// The command line every program shares, run as a user runs it: the real executables,
// headless, with their exit codes, standard output and the files they write.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/image.h"

namespace {

namespace fs = std::filesystem;

struct CommandResult {
  int exit_code = -1;
  std::string output;
  std::string errors;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SeptetCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh directory of its own: concurrent runs of the suite cannot meet.
    std::string pattern = (fs::temp_directory_path() / "septet-command-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    // A test may have made files or directories read-only.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(directory_, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(directory_, ignored);
  }

  // Runs `program` with the arguments (already shell-quoted) in the test's directory,
  // after the environment settings (NAME=value, shell-quoted) when there are any.
  CommandResult run(const std::string& program, const std::string& arguments, const std::string& environment = {}) {
    const fs::path out = directory_ / "stdout", err = directory_ / "stderr";
    const std::string command = "cd '" + directory_.string() + "' && " + environment + " '" + program + "' " +
                                arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    CommandResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = read_file(out);
    result.errors = read_file(err);
    return result;
  }
  fs::path path(const std::string& name) const { return directory_ / name; }

  fs::path directory_;
};

TEST_F(SeptetCommand, MenuStartsAProgramAndComesBackWhenItChainsToReturn) {
  // 1 starts keypad; a key leaves its title; an empty number; N chains to RETURN, which
  // is the menu again; Escape leaves the menu.
  const auto result = run(SEPTET_MENU_PROGRAM, "--headless --keys '1x\\rn\\e' --screen-text screen.txt");
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.output, "chain: keypad\nchain: RETURN\n");
  EXPECT_TRUE(fs::exists(path("screen.txt")));
}

TEST_F(SeptetCommand, ProgramStartedOnItsOwnEndsCleanlyAtItsChain) {
  const auto direct = run(SEPTET_KEYPAD_PROGRAM, "--headless --keys 'x\\rn'");
  EXPECT_EQ(direct.exit_code, 0) << direct.errors;
  EXPECT_EQ(direct.output, "chain: RETURN\n");
  // Started by name from the menu program, keypad's chain goes back to the menu.
  const auto named = run(SEPTET_MENU_PROGRAM, "keypad --headless --keys 'x\\rN\\e'");
  EXPECT_EQ(named.exit_code, 0) << named.errors;
  EXPECT_EQ(named.output, "chain: RETURN\n");
}

TEST_F(SeptetCommand, FilesOfTheRun) {
  const auto result = run(SEPTET_KEYPAD_PROGRAM,
                          "--headless --keys 'x7\\r' --screen-text screen.txt --screenshot shot.png "
                          "--snapshots snaps --sound-log sound.txt --scale 2");
  EXPECT_EQ(result.exit_code, 3) << "the script ends at the combinations question";
  const std::string screen = read_file(path("screen.txt"));
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
  EXPECT_NE(screen.find("POSSIBLE LETTERS:        7 P R S"), std::string::npos);
  EXPECT_EQ(read_file(path("shot.png")).substr(1, 3), "PNG");
  // Key waits: the title, the number's input line (two keys), the offer: four pictures.
  for (const char* name : {"0001.txt", "0001.png", "0002.txt", "0004.txt", "0004.png"}) {
    EXPECT_TRUE(fs::exists(path("snaps") / name)) << name;
  }
  EXPECT_NE(read_file(path("snaps") / "0001.txt").find("PRESS A KEY TO START"), std::string::npos);
  EXPECT_TRUE(fs::exists(path("sound.txt")));
}

TEST_F(SeptetCommand, KeysFileAndSoundLog) {
  // metcalc's Fahrenheit entry refuses -500 with an alert of two beeps. Line breaks in
  // a keys file only lay it out.
  std::ofstream(path("keys.txt")) << "1\n-500\\r\n";
  const auto result = run(SEPTET_MENU_PROGRAM, "metcalc --headless --keys-file keys.txt --sound-log sound.txt");
  EXPECT_EQ(result.exit_code, 3) << result.errors;
  std::istringstream log(read_file(path("sound.txt")));
  double start_ms = 0, frequency_hz = 0, duration_ms = 0;
  int tones = 0;
  while (log >> start_ms >> frequency_hz >> duration_ms) {
    ++tones;
    EXPECT_EQ(frequency_hz, 800);
    EXPECT_EQ(duration_ms, 250);
  }
  EXPECT_EQ(tones, 2);
}

// What a directory holds, for telling that a run left nothing behind: every entry with
// its type, permissions and size, and the bytes of the small files.
std::map<std::string, std::string> directory_state(const fs::path& directory) {
  std::map<std::string, std::string> state;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    const fs::file_status status = entry.symlink_status();
    std::string& line = state[fs::relative(entry.path(), directory).string()];
    line =
        std::to_string(static_cast<int>(status.type())) + " " + std::to_string(static_cast<int>(status.permissions()));
    if (fs::is_regular_file(status)) {
      line += " " + std::to_string(entry.file_size());
      if (entry.file_size() < 1024) line += " " + read_file(entry.path());
    }
  }
  return state;
}

// sticky without its letter pictures ends at a run-time error: on its own with exit code
// 1, in the collection with its message until a key and then the menu again.
TEST_F(SeptetCommand, ARunTimeErrorEndsAProgramAloneButNotTheCollection) {
  fs::create_directory(path("no-data"));
  const std::string environment = "SEPTET_DATA_DIR='" + path("no-data").string() + "'";
  const std::string message = "File not found: GLYPHS.RAN";

  const auto alone = run(SEPTET_STICKY_PROGRAM, "--headless --screen-text alone.txt", environment);
  EXPECT_EQ(alone.exit_code, 1) << alone.errors;
  EXPECT_NE(alone.errors.find("sticky: run-time error: " + message), std::string::npos) << alone.errors;
  EXPECT_TRUE(read_file(path("alone.txt")).starts_with(message));

  // 6 starts sticky from the menu; x leaves its message; Escape leaves the menu.
  const auto collection = run(SEPTET_MENU_PROGRAM, "--headless --keys '6x\\e' --snapshots snaps", environment);
  EXPECT_EQ(collection.exit_code, 0) << collection.errors;
  EXPECT_EQ(collection.output, "chain: sticky\n");
  EXPECT_NE(collection.errors.find(message), std::string::npos) << collection.errors;
  const std::string error_screen = read_file(path("snaps") / "0002.txt");
  EXPECT_TRUE(error_screen.starts_with(message)) << error_screen;
  EXPECT_NE(error_screen.find("Press a key"), std::string::npos) << error_screen;
  EXPECT_NE(read_file(path("snaps") / "0003.txt").find("SEPTET"), std::string::npos);
  EXPECT_FALSE(fs::exists(path("snaps") / "0004.txt"));

  // Started by name from the collection, it comes back to the menu the same way.
  const auto named = run(SEPTET_MENU_PROGRAM, "sticky --headless --keys 'x\\e'", environment);
  EXPECT_EQ(named.exit_code, 0) << named.errors;
}

// Every command line the programs refuse: a one-line message naming the fault, exit code
// 2, before the program starts (nothing on standard output), and the directory as it
// was: no output file, snapshot directory or probe left behind, no file changed.
TEST_F(SeptetCommand, ABadCommandLineIsOneLineAndExitCode2AndLeavesNothingBehind) {
  std::ofstream(path("kept.txt")) << "kept";
  std::ofstream(path("plain-file")) << "";
  std::ofstream(path("read-only.txt")) << "old";
  std::ofstream(path("bad-utf8.txt"), std::ios::binary) << "ab\xFF";
  std::ofstream(path("unknown-key.txt"), std::ios::binary) << "x\n{bogus}";
  std::ofstream(path("big.txt"));
  fs::resize_file(path("big.txt"), 100u << 20);  // 100 MB of zeros, sparse
  fs::create_directory(path("read-only-dir"));
  fs::permissions(path("read-only.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(path("read-only-dir"), fs::perms::owner_read | fs::perms::owner_exec);

  // The keys that would run the menu, keypad and back to the menu, so a run that should
  // not have started shows on standard output.
  const std::string run = "--headless --keys '1x\\rn\\e' ";
  struct Case {
    std::string arguments;
    std::string message;
    const char* program = SEPTET_MENU_PROGRAM;
  };
  std::vector<Case> cases = {
      {"--frobnicate", "unknown option --frobnicate"},
      {"--headless=yes", "--headless takes no value"},
      {"--keys x", "--keys needs --headless"},
      {"--headless --keys x --keys-file kept.txt", "--keys and --keys-file exclude each other"},
      {"nosuchprogram --headless", "no program named nosuchprogram; the programs are "},
      {"keypad metcalc --headless", "unexpected argument metcalc"},
      {"x --headless", "unexpected argument x", SEPTET_KEYPAD_PROGRAM},
      // The terminal: not with the other back-ends' options, not for a program drawn in
      // graphics throughout, and only in a terminal (here standard output is a file).
      {"--terminal --headless", "--terminal and --headless exclude each other"},
      {"--terminal --fullscreen", "--fullscreen needs the window, not --terminal"},
      {"--terminal --keys x", "--keys needs --headless"},
      {"airview --terminal",
       "septet: airview needs the window for its graphics: run it without --terminal, or with --headless"},
      {"--terminal", "--terminal needs a terminal: standard input and output are not one", SEPTET_KEYPAD_PROGRAM},
      // Key scripts that are not valid.
      {"--headless --keys '{bogus}'", "--keys: unknown key {bogus} at position 1"},
      {"--headless --keys 'ab{wait:-1}'", "--keys: bad wait {wait:-1} at position 3: a wait is 0 to 86400000 ms"},
      {"--headless --keys 'ab{wait:86400001}'", "--keys: bad wait {wait:86400001} at position 3"},
      {"--headless --keys 'a{up'", "--keys: unclosed {up at position 2"},
      {"--headless --keys 'a\\'", "--keys: lone \\ at the end of the key script at position 2"},
      {"--headless --keys 'a\\q'", "--keys: unknown escape \\q at position 2"},
      {"--headless --keys 'a{pause}'", "--keys: {pause} without a key after it at position 2"},
      {"--headless --keys \"$(printf 'a\\377')\"", "--keys: bad UTF-8 \\xFF at position 2"},
      {"--headless --keys-file bad-utf8.txt", "keys file bad-utf8.txt: bad UTF-8 \\xFF at position 3"},
      {"--headless --keys-file unknown-key.txt", "keys file unknown-key.txt: unknown key {bogus} at position 3"},
      // Keys files that cannot be read, or have no end.
      {"--headless --keys-file missing.txt", "cannot read keys file missing.txt: No such file or directory"},
      {"--headless --keys-file .", "cannot read keys file .: it is a directory"},
      {"--headless --keys-file /dev/zero", "cannot read keys file /dev/zero: it is over 64 MB"},
      {"--headless --keys-file big.txt", "cannot read keys file big.txt: it is over 64 MB"},
      // Output files in places where they cannot be written.
      {run + "--screenshot /nonexistent/dir/shot.png",
       "cannot write /nonexistent/dir/shot.png: No such file or directory"},
      {run + "--screen-text .", "cannot write .: it is a directory"},
      {run + "--sound-log /nonexistent/sound.txt", "cannot write /nonexistent/sound.txt"},
      {run + "--screen-text read-only.txt", "cannot write read-only.txt: it is read-only"},
      {run + "--screenshot read-only-dir/shot.png", "cannot write read-only-dir/shot.png: its directory is read-only"},
      {run + "--snapshots plain-file", "cannot create plain-file"},
      {run + "--record /nonexistent/run.gif", "cannot write /nonexistent/run.gif"},
      {run + "--snapshots plain-file/snaps", "cannot create plain-file/snaps"},
      {run + "--snapshots read-only-dir", "cannot write in read-only-dir: it is read-only"},
      {run + "--snapshots read-only-dir/snaps", "cannot create read-only-dir/snaps: the directory"},
      // The files checked before the bad one are left as they were, or not made at all.
      {run + "--screen-text kept.txt --sound-log new.txt --screenshot /nonexistent/x.png",
       "cannot write /nonexistent/x.png"},
      {run + "--snapshots new/deeper --sound-log /nonexistent/sound.txt", "cannot write /nonexistent/sound.txt"},
  };
  // Every option's value missing (at the end, or an option in its place) or empty.
  for (const std::string option : {"--keys", "--keys-file", "--screen-text", "--screenshot", "--snapshots",
                                   "--sound-log", "--record", "--scale"}) {
    cases.push_back({"--headless " + option, option + " needs a value"});
    cases.push_back({"--headless " + option + " --native", option + " needs a value"});
    cases.push_back({"--headless " + option + " ''", option + " needs a value, not an empty one"});
    cases.push_back({"--headless " + option + "=", option + " needs a value, not an empty one"});
  }
  for (const std::string scale : {"0", "9", "1.5", "two", "-1", "2x"}) {
    cases.push_back({"--scale " + scale, "--scale needs a whole number from 1 to 8, not '" + scale + "'"});
  }

  const auto before = directory_state(directory_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto result = this->run(c.program, c.arguments);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.output, "") << "the program ran";
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    fs::remove(path("stdout"));
    fs::remove(path("stderr"));
    EXPECT_EQ(directory_state(directory_), before);
  }
}

// PNG width and height from the IHDR chunk.
std::pair<int, int> png_size(const fs::path& file) {
  const std::string bytes = read_file(file);
  if (bytes.size() < 24) return {0, 0};
  auto number = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[i]);
    return value;
  };
  return {number(16), number(20)};
}

TEST_F(SeptetCommand, NativePicturesAreTheScreensOwnPixels) {
  const auto shown = run(SEPTET_KEYPAD_PROGRAM, "--headless --keys x --screenshot shown.png --scale 2");
  EXPECT_EQ(shown.exit_code, 3) << shown.errors;
  EXPECT_EQ(png_size(path("shown.png")), std::pair(1312, 984));
  const auto native =
      run(SEPTET_KEYPAD_PROGRAM, "--headless --keys x --native --scale 2 --screenshot native.png --snapshots snaps");
  EXPECT_EQ(native.exit_code, 3) << native.errors;
  EXPECT_EQ(png_size(path("native.png")), std::pair(640, 350));
  EXPECT_EQ(png_size(path("snaps") / "0001.png"), std::pair(640, 350));
  for (const auto& entry : fs::directory_iterator(path("snaps"))) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << "a probe file was left: " << entry.path();
  }
}

// A recording runs on the virtual clock: the same script makes the same file, at the
// size --scale gives.
TEST_F(SeptetCommand, ARecordingOfAKeyScriptIsTheSameEveryTime) {
  for (const char* name : {"a.gif", "b.gif"}) {
    const auto result = run(SEPTET_KEYPAD_PROGRAM,
                            std::string("--headless --keys 'x{wait:700}2345\\r{wait:900}' --scale 2 --record ") + name);
    EXPECT_EQ(result.exit_code, 3) << result.errors;
  }
  const std::string first = read_file(path("a.gif"));
  ASSERT_GT(first.size(), 13u);
  EXPECT_EQ(first.substr(0, 6), "GIF89a");
  auto word = [&](std::size_t at) {
    return static_cast<unsigned char>(first[at]) | static_cast<unsigned char>(first[at + 1]) << 8;
  };
  EXPECT_EQ(std::pair(word(6), word(8)), std::pair(2 * console::shown_width, 2 * console::shown_height));
  EXPECT_EQ(first, read_file(path("b.gif")));
}

TEST_F(SeptetCommand, HelpAndVersion) {
  const auto help = run(SEPTET_KEYPAD_PROGRAM, "--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("--snapshots DIR"), std::string::npos);
  EXPECT_NE(help.output.find("--native"), std::string::npos);
  EXPECT_NE(help.output.find("{pause}"), std::string::npos);
  // The menu's help lists the programs it starts, with their descriptions.
  const auto menu_help = run(SEPTET_MENU_PROGRAM, "--help");
  EXPECT_EQ(menu_help.exit_code, 0);
  for (auto [name, description] : {std::pair{"keypad", "Telephone letters"}, {"metcalc", "Weather conversions"}}) {
    const auto line_start = menu_help.output.rfind('\n', menu_help.output.find(description));
    const auto line = menu_help.output.substr(line_start + 1, menu_help.output.find('\n', line_start + 1) - line_start);
    EXPECT_EQ(line.rfind(std::string("    ") + name + " ", 0), 0u) << line;
  }
  // So does the message for a name it does not know.
  const auto unknown = run(SEPTET_MENU_PROGRAM, "kepad");
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_NE(unknown.errors.find("keypad"), std::string::npos) << unknown.errors;
  EXPECT_NE(unknown.errors.find("metcalc"), std::string::npos) << unknown.errors;
  const auto version = run(SEPTET_MENU_PROGRAM, "--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output.rfind("septet ", 0), 0u);
}

}  // namespace
