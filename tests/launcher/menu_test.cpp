#include "launcher/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/headless/headless_backend.h"
#include "console/session.h"
#include "launcher/collection.h"
#include "text_only_backend.h"

namespace launcher {
namespace {

// The program the menu chains to for a key script; empty when it left without one.
std::string chosen_by(std::string_view keys) {
  console::HeadlessBackend backend(console::parse_key_script(keys));
  console::Console console(backend);
  try {
    run_menu(console, collection());
  } catch (const console::ChainRequest& chain) {
    return chain.program;
  }
  return {};
}

TEST(Menu, ListsEveryProgramAndChainsToTheChosenOne) {
  const auto programs = collection();
  ASSERT_GE(programs.size(), 2u);
  struct Case {
    const char* keys;
    std::string expected;
  } cases[] = {
      {"\\r", programs[0].name},
      {"{down}\\r", programs[1].name},
      {"{up}\\r", programs.back().name},  // wraps round
      {"{end}{home}\\r", programs[0].name},
      {"2", programs[1].name},
      {"zq9{down}\\e", ""},  // other keys do nothing; Escape leaves
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(chosen_by(c.keys), c.expected);
  }
}

// Blanks run together, so a description that goes on onto the row below reads whole.
std::string collapsed(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out.push_back(blank ? ' ' : c);
  }
  return out;
}

TEST(Menu, ShowsEveryWholeDescription) {
  console::HeadlessBackend backend(console::parse_key_script(""));
  std::string shown;
  backend.on_key_wait([&](const console::FrameSource& source) { shown = source.screen_text(); });
  console::Console console(backend);
  EXPECT_THROW(run_menu(console, collection()), console::RunEnded);
  for (const console::Program& program : collection()) {
    EXPECT_NE(collapsed(shown).find(program.name + " " + collapsed(program.title)), std::string::npos) << program.name;
  }
}

TEST(Menu, FollowsAMonochromeDisplay) {
  console::HeadlessBackend backend(console::parse_key_script(""));
  console::Console console(backend, console::ConsoleSettings{.display = console::DisplayKind::monochrome});
  EXPECT_THROW(run_menu(console, collection()), console::RunEnded);
  const auto& screen = console.text_screen();
  EXPECT_EQ(screen.cell(1, 1).attribute, 0x07);  // grey on black, no blue
  EXPECT_EQ(screen.cell(6, 3).attribute, 0x70);  // the chosen entry inverse
}

// The menu's main path: a program started from it and the menu it returns to are shown
// as when each runs alone, over two chains and back, with the highlight on the program
// just left, and the sound the program left stops at the chain.
TEST(Menu, ChainsThereAndBackKeepThePicture) {
  const auto programs = collection();
  ASSERT_GE(programs.size(), 2u);
  const std::string first = programs[0].name;
  const std::string second = programs[1].name;
  std::vector<std::string> shown;

  // Stand-ins for two programs: each shows its name and chains back at once.
  static std::vector<std::string>* log = nullptr;
  static std::string* highlighted = nullptr;
  std::vector<std::string> started;
  std::string highlight_seen;
  log = &started;
  highlighted = &highlight_seen;
  std::vector<console::Program> stand_ins = {
      {first, "first",
       [](console::Console& console) {
         log->push_back("first");
         console.print("FIRST PROGRAM");
         console.play("MBL1O2C");  // still sounding at the chain
         console.read_key();
         console.chain("RETURN");
       }},
      {second, "second",
       [](console::Console& console) {
         log->push_back("second");
         console.print("SECOND PROGRAM");
         console.read_key();
         console.chain("menu");
       }},
  };
  int menu_runs = 0;
  static int* runs = nullptr;
  runs = &menu_runs;
  static std::span<const console::Program> listed;
  listed = stand_ins;
  const console::Program menu{"septet", "menu", [](console::Console& console) {
                                ++*runs;
                                if (*runs == 2) {
                                  // Back from the first program: its entry is chosen.
                                  *highlighted = console.chained_from();
                                }
                                run_menu(console, listed);
                              }};
  console::HeadlessBackend scripted(console::parse_key_script("1x{down}\\ry\\e"));
  scripted.keep_tones(true);
  scripted.on_key_wait([&](const console::FrameSource& source) { shown.push_back(source.screen_text()); });
  const int code = console::run_session(scripted, console::SessionSettings{}, &menu, stand_ins, menu);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(started, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(highlight_seen, first);
  // menu, first, menu (twice: Down, then Enter), second, menu
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_NE(shown[0].find("SEPTET"), std::string::npos);
  EXPECT_NE(shown[1].find("FIRST PROGRAM"), std::string::npos);
  EXPECT_NE(shown[2].find("SEPTET"), std::string::npos);
  EXPECT_NE(shown[4].find("SECOND PROGRAM"), std::string::npos);
  EXPECT_NE(shown[5].find("SEPTET"), std::string::npos);
  // The long note of the first program was cut at its chain.
  ASSERT_FALSE(scripted.tones().empty());
  EXPECT_LT(scripted.tones()[0].duration_ms, 2000.0);
}

// Where only text is shown (the terminal), every program that draws graphics is
// marked: window only, or its graphics screens window only. Choosing one that draws
// them throughout says so on the menu instead of starting it; the next key clears the
// notice. The others start as ever.
TEST(Menu, WhereOnlyTextIsShownTheGraphicsProgramsAreMarked) {
  const auto programs = collection();
  struct Case {
    const char* keys;
    std::string chained;  // empty: the menu was left
  } cases[] = {
      {"2\\e", ""},  // airview: a notice, then Escape leaves
      {"{down}\\r\\e", ""},
      {"6{down}\\r\\e", ""},  // sticky by its number, then airview by Enter
      {"3", "stormtrack"},    // its text screens run here
      {"2{down}{down}\\r", "stormtrack"},
      {"1", "keypad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    console::HeadlessBackend headless(console::parse_key_script(c.keys));
    std::vector<std::string> shown;
    headless.on_key_wait([&](const console::FrameSource& source) { shown.push_back(source.screen_text()); });
    septet::testing::TextOnlyBackend text_only(headless);
    console::Console console(text_only);
    std::string chained;
    try {
      run_menu(console, programs);
    } catch (const console::ChainRequest& chain) {
      chained = chain.program;
    }
    EXPECT_EQ(chained, c.chained);
    ASSERT_FALSE(shown.empty());
    const std::string menu = collapsed(shown.front());
    for (const console::Program& program : programs) {
      const std::string entry = program.name + " " + collapsed(program.title);
      const char* mark = program.graphics == console::GraphicsUse::throughout     ? " (window only)"
                         : program.graphics == console::GraphicsUse::some_screens ? " (its graphics: window only)"
                                                                                  : " ";
      EXPECT_NE(menu.find(entry + mark), std::string::npos) << program.name;
    }
  }
  // The notice, and the key after it clears it.
  console::HeadlessBackend headless(console::parse_key_script("2{down}\\e"));
  std::vector<std::string> shown;
  headless.on_key_wait([&](const console::FrameSource& source) { shown.push_back(source.screen_text()); });
  septet::testing::TextOnlyBackend text_only(headless);
  console::Console console(text_only);
  run_menu(console, programs);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(collapsed(shown[0]).find("needs the window"), std::string::npos);
  EXPECT_NE(collapsed(shown[1]).find(" airview needs the window for its graphics: start septet without --terminal "),
            std::string::npos);
  EXPECT_EQ(collapsed(shown[2]).find("needs the window"), std::string::npos);
}

TEST(Menu, WhereGraphicsAreShownNothingIsMarked) {
  console::HeadlessBackend backend(console::parse_key_script(""));
  std::string shown;
  backend.on_key_wait([&](const console::FrameSource& source) { shown = source.screen_text(); });
  console::Console console(backend);
  EXPECT_THROW(run_menu(console, collection()), console::RunEnded);
  EXPECT_EQ(shown.find("window only"), std::string::npos);
  EXPECT_EQ(chosen_by("2"), collection()[1].name);
}

}  // namespace
}  // namespace launcher
