#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "console/headless/headless_backend.h"
#include "console/session.h"
#include "text_only_backend.h"

namespace console {
namespace {

// A console on the headless back-end with a key script.
struct Harness {
  explicit Harness(std::string_view keys, ConsoleSettings settings = {})
      : backend(parse_key_script(keys)), console(backend, settings) {
    backend.keep_tones(true);
  }
  std::string row(int row) const {
    std::string text = console.text_screen().row_text(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  HeadlessBackend backend;
  Console console;
};

TEST(LineInput, EditsWithCursorKeysAndEchoes) {
  struct Case {
    const char* keys;
    const char* expected;
  } cases[] = {
      {"abc\\r", "abc"},
      {"abd\\bc\\r", "abc"},
      {"ac{left}b\\r", "abc"},
      {"bc{home}a{end}d\\r", "abcd"},
      {"abxc{left}{left}{del}\\r", "abc"},
      {"junk\\eok\\r", "ok"},
      {"\\b{left}{del}\\r", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Harness h(c.keys);
    EXPECT_EQ(h.console.input_line("TEL # : "), c.expected);
    std::string echoed = std::string("TEL # : ") + c.expected;
    while (echoed.back() == ' ') echoed.pop_back();
    EXPECT_EQ(h.row(1), echoed);
    EXPECT_EQ(h.console.cursor_row(), 2);
  }
}

TEST(LineInput, QuestionMarkAndLongLinesWrapAndScroll) {
  Harness h(std::string(50, 'x') + "\\r");
  h.console.width(40);
  h.console.locate(24, 1);
  EXPECT_EQ(h.console.input_line("N", true), std::string(50, 'x'));
  EXPECT_EQ(h.row(22), "N? " + std::string(37, 'x'));
  EXPECT_EQ(h.row(23), std::string(13, 'x'));
}

TEST(LineInput, BadNumberIsAskedAgain) {
  Harness h("12abc\\r 42 \\r");
  EXPECT_EQ(h.console.input_number("VALUE"), 42.0f);
  EXPECT_EQ(h.row(1), "VALUE? 12abc");
  EXPECT_EQ(h.row(2), "?Redo from start");
  EXPECT_EQ(h.row(3), "VALUE?  42");
}

TEST(LineInput, NumberBeyondSinglePrecisionIsHeldAtTheLargestValue) {
  Harness h("1e39\\r-3.5e38\\r");
  EXPECT_EQ(h.console.input_number("N"), std::numeric_limits<float>::max());
  EXPECT_EQ(h.console.input_number("N"), -std::numeric_limits<float>::max());
  EXPECT_EQ(h.row(2), "N? -3.5e38");
}

TEST(Keyboard, PollReturnsExtendedKeysAsTwoCharacters) {
  Harness h("{up}a");
  std::string key;
  while ((key = h.console.key_poll()).empty()) {
  }
  EXPECT_EQ(key, std::string("\0H", 2));
  EXPECT_EQ(h.console.read_key(), keys::character('a'));
}

TEST(Keyboard, AFlushBeforeAPromptDoesNotEatTheScript) {
  Harness h("y");
  while (!h.console.key_poll().empty()) {
  }
  EXPECT_EQ(h.console.read_key(), keys::character('y'));
}

TEST(Keyboard, CapsLockFlagCapitalisesLaterLetters) {
  Harness h("ab");
  EXPECT_EQ(h.console.read_key().character, 'a');
  h.console.caps_lock(true);
  EXPECT_EQ(h.console.peek(bios::keyboard_flags_address) & 0x40, 0x40);
  EXPECT_EQ(h.console.read_key().character, 'B');
}

TEST(Keyboard, ScriptUsedUpEndsTheRunAtTheNextWait) {
  Harness h("a");
  h.console.read_key();
  try {
    h.console.read_key();
    FAIL() << "the run should have ended";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exit_code, HeadlessBackend::script_used_up_exit_code);
  }
}

TEST(Keyboard, WaitStepsPassVirtualTime) {
  Harness h("{wait:5000}a");
  const double before = h.console.now_ms();
  h.console.read_key();
  EXPECT_GE(h.console.now_ms() - before, 5000);
}

TEST(DisplayKind, EquipmentByteFollowsTheDisplay) {
  Harness colour("");
  EXPECT_EQ(colour.console.display_kind(), 0x20);
  Harness mono("", ConsoleSettings{.display = DisplayKind::monochrome});
  EXPECT_EQ(mono.console.display_kind(), 0x30);
}

TEST(Sound, BeepAndTonesQueueOnTheVirtualClock) {
  Harness h("");
  h.console.print("\a");
  h.console.tone(440, 18.2065);
  ASSERT_EQ(h.backend.tones().size(), 2u);
  EXPECT_EQ(h.backend.tones()[0].frequency_hz, 800);
  EXPECT_NEAR(h.backend.tones()[0].duration_ms, 250, 1);
  EXPECT_NEAR(h.backend.tones()[1].start_ms, 250, 1);
  EXPECT_NEAR(h.backend.tones()[1].duration_ms, 1000, 0.1);
  EXPECT_NEAR(h.console.now_ms(), 1250, 1);
  EXPECT_THROW(h.console.tone(20, 1), RuntimeError);
}

TEST(Picture, TextCellsComposeFromTheFontAndTheirAttribute) {
  Harness h("");
  h.console.width(40);
  h.console.colour(20, 1, 2);  // blinking red on blue, green border
  h.console.print("\xDB");     // the full block: every pixel foreground
  h.console.colour(15, 0);
  h.console.locate(1, 2, true);
  Frame frame;
  h.console.compose(frame, true);
  ASSERT_EQ(frame.active.width, 640);
  ASSERT_EQ(frame.active.height, 350);
  EXPECT_EQ(frame.border, 0x00AA00u);
  // At 40 columns a cell is 16 pixels wide and 14 high.
  EXPECT_EQ(frame.active.at(0, 0), 0xAA0000u);
  EXPECT_EQ(frame.active.at(15, 13), 0xAA0000u);
  // The cursor: the bottom two pixel rows of its cell, in the foreground of that cell
  // (a blank left by the width change, 7 on 0).
  EXPECT_EQ(frame.active.at(16, 12), 0xAAAAAAu);
  EXPECT_EQ(frame.active.at(16, 11), 0x000000u);
  // Blinking text and the cursor vanish in the other blink phase.
  h.console.compose(frame, false);
  EXPECT_EQ(frame.active.at(0, 0), 0x0000AAu);
  EXPECT_EQ(frame.active.at(16, 12), 0x000000u);
}

TEST(Text, SearchAndClock) {
  Harness h("");
  EXPECT_EQ(h.console.text_search("KEYPAD", "PAD"), 4);
  EXPECT_EQ(h.console.text_search("KEYPAD", "X"), 0);
  EXPECT_EQ(h.console.text_search("KEYPAD", ""), 1);
  EXPECT_EQ(h.console.text_search("ABAB", "AB", 2), 3);
  EXPECT_EQ(h.console.clock_text(), "12:00:00");
  h.console.pause_ms(61000);
  EXPECT_EQ(h.console.clock_text(), "12:01:01");
}

TEST(Random, SameSeedSameSequenceInUnitRange) {
  Harness a(""), b("");
  a.console.randomize(42);
  b.console.randomize(42);
  for (int i = 0; i < 1000; ++i) {
    const float x = a.console.random();
    EXPECT_EQ(x, b.console.random());
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 1.0f);
  }
}

TEST(Chain, EndsTheProgram) {
  Harness h("");
  try {
    h.console.chain("RETURN");
  } catch (const ChainRequest& chain) {
    EXPECT_EQ(chain.program, "RETURN");
  }
}

// A picture changed after the program last had a key (a farewell, "loading the menu")
// is held a second before the chain, on the virtual clock; a chain right after a key, or
// from a program that showed nothing, goes at once.
TEST(Chain, HoldsAPictureTheUserHasNotAnsweredYet) {
  struct Case {
    const char* name;
    const char* keys;
    void (*program)(Console&);
    double held_ms;
  } cases[] = {
      {"nothing shown", "", [](Console&) {}, 0},
      {"a message", "", [](Console& c) { c.print("LOADING THE MENU."); }, 1000},
      {"a key read after the message", "k",
       [](Console& c) {
         c.print("PRESS A KEY");
         (void)c.read_key();
       },
       0},
      {"a key found by a poll", "k",
       [](Console& c) {
         c.print("PRESS A KEY");
         while (c.key_poll().empty()) {
         }
       },
       0},
      {"a message after the key", "k",
       [](Console& c) {
         (void)c.read_key();
         c.print("BYE");
       },
       1000},
      {"a drawing", "",
       [](Console& c) {
         c.screen(1);
         c.line(0, 0, 10, 10);
       },
       1000},
      // A key meant for a pause is left for one: the hold is not the program's pause.
      {"a key for a pause", "{pause}k", [](Console& c) { c.print("BYE"); }, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(c.keys);
    c.program(h.console);
    const double before = h.backend.now_ms();
    EXPECT_THROW(h.console.chain("MENU"), ChainRequest);
    EXPECT_DOUBLE_EQ(h.backend.now_ms() - before, c.held_ms);
    EXPECT_EQ(h.backend.script_used_up(), std::string_view(c.keys) != "{pause}k");
  }
}

// Setting a mode starts its text in the mode's top colour on background 0 and a black
// border, whatever was set before: black on grey set in the text mode must not become
// black on black, nor a blue border left by mode 1's background stay round the text.
TEST(ScreenMode, ResetsTheTextColoursAndTheBorder) {
  Harness h("");
  struct Case {
    int mode;
    int foreground;
  } cases[] = {{9, 15}, {1, 3}, {2, 1}, {0, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    h.console.screen(0);
    h.console.colour(0, 7, 4);
    h.console.screen(c.mode);
    EXPECT_EQ(h.console.text_screen().foreground(), c.foreground);
    EXPECT_EQ(h.console.text_screen().background(), 0);
    EXPECT_EQ(h.console.text_screen().border(), 0);
    Frame frame;
    h.console.compose(frame, true);
    EXPECT_EQ(frame.border, 0u);
  }
  // Mode 1's background is its border too; the text mode after it is black round.
  h.console.screen(1);
  h.console.graphics_colour(1, 0);
  h.console.screen(0);
  Frame frame;
  h.console.compose(frame, true);
  EXPECT_EQ(frame.border, 0u);
}

TEST(Pause, CountsAtTheProgramsRate) {
  Harness h("", ConsoleSettings{.counts_per_ms = 4.0});
  h.console.pause_counts(5500 * 10);
  EXPECT_DOUBLE_EQ(h.backend.now_ms(), 13750.0);
  h.console.pause_counts(0);
  h.console.pause_counts(-3);
  EXPECT_DOUBLE_EQ(h.backend.now_ms(), 13750.0);
}

// A back-end on which the user types far ahead: 20 keys arrive at the first wait.
class TypingAheadBackend final : public Backend {
 public:
  void attach(const FrameSource*) override {}
  double now_ms() override { return now_; }
  double time_of_day_seconds() override { return 0; }
  void wait_for_key(KeyQueue& keys) override {
    for (int i = 0; i < 20; ++i) keys.push(keys::character(static_cast<std::uint8_t>('a' + i)));
  }
  void poll_keys(KeyQueue&) override {}
  void wait_until(double until_ms, KeyQueue&) override { now_ = std::max(now_, until_ms); }
  void play_tone(const Tone& tone) override { tones.push_back(tone); }
  void stop_sound() override {}
  void picture_changed() override { ++pictures; }
  std::vector<Tone> tones;
  int pictures = 0;

 private:
  double now_ = 0;
};

TEST(Keyboard, TheSixteenthKeyTypedAheadIsLostWithABeep) {
  TypingAheadBackend backend;
  Console console(backend);
  EXPECT_EQ(console.read_keys(15), "abcdefghijklmno");
  ASSERT_EQ(backend.tones.size(), 1u);  // one beep for the five lost keys
  EXPECT_EQ(backend.tones[0].frequency_hz, 800);
}

// The beep is marked as one for the back-end (the terminal rings its bell for it);
// other tones are not.
TEST(Sound, TheBeepIsMarked) {
  TypingAheadBackend backend;
  Console console(backend);
  console.beep();
  console.print("\a");
  console.play("MFL8C");
  console.tone(440, 2);
  ASSERT_EQ(backend.tones.size(), 4u);
  EXPECT_TRUE(backend.tones[0].beep);
  EXPECT_TRUE(backend.tones[1].beep);
  EXPECT_FALSE(backend.tones[2].beep);
  EXPECT_FALSE(backend.tones[3].beep);
}

// Where only text is shown, a switch to a graphics mode ends the run before anything
// changes, with exit code 2 and the back-end's line after the program's name; the text
// mode and everything else work as ever.
TEST(TextOnly, AGraphicsModeEndsTheRunWithOneLine) {
  HeadlessBackend headless(parse_key_script("x"));
  septet::testing::TextOnlyBackend text_only(headless);
  Console console(text_only);
  EXPECT_FALSE(console.shows_graphics());
  console.print("TEXT");
  console.screen(0);
  for (int mode : {1, 2, 9}) {
    try {
      console.screen(mode);
      ADD_FAILURE() << "mode " << mode << " was entered";
    } catch (const RunEnded& ended) {
      EXPECT_EQ(ended.exit_code, 2);
      EXPECT_EQ(ended.message, "needs the window");
    }
    EXPECT_EQ(console.screen_mode(), 0);
  }
  // An error trap does not catch it: it is no run-time error.
  console.error_trap([](const RuntimeError&) { ADD_FAILURE() << "trapped"; });
  EXPECT_THROW(console.screen(1), RunEnded);
  EXPECT_TRUE(HeadlessBackend(parse_key_script("")).shows_graphics());

  const Program program{"charts", "A program with a chart", [](Console& console) {
                          console.print("MENU");
                          console.read_key();
                          console.screen(1);
                          console.line(0, 0, 10, 10);
                        }};
  HeadlessBackend session_headless(parse_key_script("x"));
  septet::testing::TextOnlyBackend session_text_only(session_headless);
  std::string last_screen;
  SessionSettings settings;
  settings.on_finish = [&](const Console& finished) { last_screen = finished.screen_text(); };
  ::testing::internal::CaptureStderr();
  const int code = run_session(session_text_only, settings, nullptr, std::span<const Program>(&program, 1), program);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "charts: needs the window\n");
  EXPECT_EQ(code, 2);
  EXPECT_EQ(last_screen.substr(0, 4), "MENU");
}

// A drawing that never waits is announced to the back-end as it goes, once per
// operation that changed the picture, so the window can show it while it is drawn.
TEST(Picture, ChangesAreAnnouncedAsTheyHappen) {
  TypingAheadBackend backend;
  Console console(backend);
  console.screen(1);
  const int after_mode = backend.pictures;
  for (int i = 0; i < 10; ++i) console.line(0, static_cast<float>(i), 319, static_cast<float>(i));
  EXPECT_EQ(backend.pictures - after_mode, 10);
  (void)console.point(5, 5);  // reading changes nothing
  EXPECT_EQ(backend.pictures - after_mode, 10);
}

// Every console operation reaches the trap while it is on, with no wrapping by the
// caller; with the trap off the same errors end the program.
TEST(ErrorTrap, CatchesErrorsOfEveryOperationWhileOn) {
  Harness h("");
  std::vector<ErrorCode> trapped;
  h.console.error_trap([&](const RuntimeError& error) { trapped.push_back(error.code()); });
  h.console.open(1, "no-such-file.dat", FileMode::input);
  EXPECT_EQ(h.console.read_number(7), 0.0f);  // abandoned: the empty value
  h.console.screen(1);
  h.console.draw("U10 Q5");
  h.console.draw("C999");
  EXPECT_EQ(h.console.text_search("ABC", "B", 0), 0);  // a search from before the start
  h.console.graphics_colour(1, 300);
  EXPECT_EQ(trapped, (std::vector<ErrorCode>{ErrorCode::file_not_found, ErrorCode::bad_file_number,
                                             ErrorCode::illegal_function_call, ErrorCode::illegal_function_call,
                                             ErrorCode::illegal_function_call, ErrorCode::illegal_function_call}));

  h.console.error_trap_off();
  EXPECT_THROW(h.console.open(1, "no-such-file.dat", FileMode::input), RuntimeError);
  EXPECT_THROW(h.console.draw("U10 Q5"), RuntimeError);
}

// A handler leaves by throwing (to an end screen); an error inside the handler is not
// trapped again, and the trap is on again afterwards.
TEST(ErrorTrap, HandlerThatThrowsLeavesAndIsNotReentered) {
  Harness h("");
  struct EndScreen {};
  int calls = 0;
  h.console.error_trap([&](const RuntimeError&) {
    ++calls;
    if (calls == 1) {
      EXPECT_THROW(h.console.draw("U1"), RuntimeError);  // text mode: not trapped again
      throw EndScreen{};
    }
  });
  EXPECT_THROW(h.console.palette(1, 2), EndScreen);
  EXPECT_TRUE(h.console.error_trap_on());
  h.console.palette(1, 2);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace console
