/*
 * Checks how `key_of` turns what curses reads into the PC's keys. Both helpers feed it one number,
 * marked as a curses key code or as a character, and the tests compare the result with an extended
 * key (a scan code) or a plain character in code page 437. An empty result means the input is no
 * key for a program.
 */
#include "console/terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace console::terminal {
namespace {

// Key codes and code points share one range of numbers, so the flag alone tells them apart.
std::optional<Key> function_key(int code) { return key_of({true, static_cast<std::uint32_t>(code)}); }
std::optional<Key> character(std::uint32_t code) { return key_of({false, code}); }

TEST(TerminalKeys, TheExtendedKeysAreTheirScanCodes) {
  struct Case {
    int code;
    std::uint8_t scan;
  } cases[] = {
      {KEY_UP, keys::scan_up},         {KEY_DOWN, keys::scan_down},       {KEY_LEFT, keys::scan_left},
      {KEY_RIGHT, keys::scan_right},   {KEY_HOME, keys::scan_home},       {KEY_END, keys::scan_end},
      {KEY_PPAGE, keys::scan_page_up}, {KEY_NPAGE, keys::scan_page_down}, {KEY_IC, keys::scan_insert},
      {KEY_DC, keys::scan_delete},     {KEY_A1, keys::scan_home},         {KEY_A3, keys::scan_page_up},
      {KEY_C1, keys::scan_end},        {KEY_C3, keys::scan_page_down},    {KEY_BTAB, 15},
  };
  // The keypad's corners must give the same scan codes as Home, End and the page keys.
  for (const Case& c : cases) EXPECT_EQ(function_key(c.code), keys::extended(c.scan)) << c.code;
  for (int n = 1; n <= 10; ++n) {
    // The function keys' scan codes run on without a gap: F1 is `scan_f1`, F10 is `scan_f1` + 9.
    EXPECT_EQ(function_key(KEY_F(n)), keys::extended(static_cast<std::uint8_t>(keys::scan_f1 + n - 1))) << n;
  }
  // These two are characters on the PC, so they must equal what the plain codes 13 and 8 give in
  // the next test.
  EXPECT_EQ(function_key(KEY_ENTER), keys::character(keys::enter));
  EXPECT_EQ(function_key(KEY_BACKSPACE), keys::character(keys::backspace));
  // Keys the PC keyboard had not, and what is no key.
  for (int code : {KEY_F(11), KEY_F(12), KEY_RESIZE, KEY_MOUSE, KEY_B2}) EXPECT_FALSE(function_key(code)) << code;
}

TEST(TerminalKeys, CharactersInCodePage437) {
  EXPECT_EQ(character('\r'), keys::character(keys::enter));
  EXPECT_EQ(character('\n'), keys::character(keys::enter));
  EXPECT_EQ(character(0x7F), keys::character(keys::backspace));
  EXPECT_EQ(character(8), keys::character(keys::backspace));
  EXPECT_EQ(character('\t'), keys::character(keys::tab));
  EXPECT_EQ(character(27), keys::character(keys::escape));
  EXPECT_EQ(character(1), keys::character(1));  // Ctrl+A
  EXPECT_EQ(character('a'), keys::character('a'));
  EXPECT_EQ(character(' '), keys::character(' '));
  // The code point is not the result: é is 233 in Unicode but 130 in the code page.
  EXPECT_EQ(character(U'é'), keys::character(130));
  EXPECT_EQ(character(U'£'), keys::character(156));
  EXPECT_EQ(character(U'░'), keys::character(0xB0));
  EXPECT_FALSE(character(0));     // Ctrl+Space would read as an extended key
  EXPECT_FALSE(character(0x85));  // a C1 control
  EXPECT_FALSE(character(U'€'));  // not in the code page
  EXPECT_FALSE(character(0x1F600));
}

}  // namespace
}  // namespace console::terminal
