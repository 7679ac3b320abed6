// The command line every program shares, run as a user runs it: the real executables,
// headless, with their exit codes, standard output and the files they write.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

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
  void TearDown() override { fs::remove_all(directory_); }

  // Runs `program` with the arguments (already shell-quoted) in the test's directory.
  CommandResult run(const std::string& program, const std::string& arguments) {
    const fs::path out = directory_ / "stdout", err = directory_ / "stderr";
    const std::string command = "cd '" + directory_.string() + "' && '" + program + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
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

TEST_F(SeptetCommand, BadOptionsAndUnreadableFilesGiveOneLineAndExitCode2) {
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--frobnicate", "unknown option --frobnicate"},
      {"--headless --keys-file missing.txt", "cannot read keys file missing.txt"},
      {"--keys x", "--keys needs --headless"},
      {"--headless --keys '{bogus}'", "--keys: unknown key {bogus} at position 1"},
      {"--headless --keys 'ab{wait:-1}'", "--keys: bad wait {wait:-1} at position 3: a wait is 0 to 86400000 ms"},
      {"--headless --keys-file .", "cannot read keys file .: it is a directory"},
      {"--scale 0", "--scale"},
      {"--headless --screen-text /nonexistent/dir/screen.txt --keys x", "cannot write /nonexistent/dir/screen.txt"},
      {"nosuchprogram --headless", "no program named nosuchprogram; the programs are "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto result = run(SEPTET_MENU_PROGRAM, c.arguments);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1);
  }
}

// A file the run cannot write is found before the program starts, not after a session.
TEST_F(SeptetCommand, UnwritableOutputsStopTheRunBeforeItStarts) {
  std::ofstream(path("kept.txt")) << "kept";
  std::ofstream(path("plain-file")) << "";
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--screenshot /nonexistent/dir/shot.png", "cannot write /nonexistent/dir/shot.png: No such file or directory"},
      {"--screen-text .", "cannot write .: it is a directory"},
      {"--sound-log /nonexistent/sound.txt", "cannot write /nonexistent/sound.txt"},
      {"--snapshots plain-file", "cannot create plain-file"},
      // The files checked before the bad one are left as they were, or not made at all.
      {"--screen-text kept.txt --sound-log new.txt --screenshot /nonexistent/x.png", "cannot write /nonexistent/x.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The keys would run keypad to its chain.
    const auto result = run(SEPTET_KEYPAD_PROGRAM, std::string("--headless --keys 'x\\rn' ") + c.arguments);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.output, "") << "the program ran";
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1);
  }
  EXPECT_EQ(read_file(path("kept.txt")), "kept");
  EXPECT_FALSE(fs::exists(path("new.txt")));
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
