/*
 * Checks how the text of a key script becomes a list of steps with the wait lengths in a list
 * beside it, and how bad text is refused. Good scripts are compared step by step, and bad ones
 * must throw std::invalid_argument with the exact message. The last test calls decode_utf8
 * directly and checks both the code point and the index it moves on, at the edges of the valid
 * ranges and on broken sequences.
 */
#include "console/headless/key_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "console/cp437.h"

namespace console {
namespace {

using Kind = ScriptStep::Kind;

TEST(KeyScript, EscapesNamedKeysWaitsAndPauseKeys) {
  // The doubled backslashes are C++ quoting: the script itself holds \r, \e and so on. The \{
  // gives a plain brace, so the { after it opens {up}. The line break after the last {pause} is
  // skipped, and the mark still applies to {f1}.
  const auto script = parse_key_script("a\\r\\e\\b\\t\\\\\\{{up}{f10}{del}{wait:250}Z{pause}x{wait:0.5}{pause}\n{f1}");
  const std::vector<ScriptStep> expected = {
      {Kind::key, keys::character('a')},
      {Kind::key, keys::character(13)},
      {Kind::key, keys::character(27)},
      {Kind::key, keys::character(8)},
      {Kind::key, keys::character(9)},
      {Kind::key, keys::character('\\')},
      {Kind::key, keys::character('{')},
      {Kind::key, keys::extended(72)},
      {Kind::key, keys::extended(68)},
      {Kind::key, keys::extended(83)},
      {Kind::wait, {}},
      {Kind::key, keys::character('Z')},
      {Kind::key_in_pause, keys::character('x')},
      {Kind::wait, {}},
      {Kind::key_in_pause, keys::extended(59)},
  };
  // Stops the test on a size mismatch, before the loop could index past the end of the shorter
  // list.
  ASSERT_EQ(script.steps.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(script.steps[i].kind, expected[i].kind) << i;
    EXPECT_EQ(script.steps[i].key, expected[i].key) << i;
  }
  // A wait step carries no length of its own. The lengths stand here in script order, so the first
  // wait step goes with 250 and the second with 0.5.
  EXPECT_EQ(script.waits_ms, (std::vector<double>{250, 0.5}));
}

TEST(KeyScript, LineBreaksAreLayoutAndUtf8MapsToCodePage437) {
  const auto script = parse_key_script("a\nb\r\n\xC3\xA9");  // é is byte 130
  // The line feed and the CR LF pair add no steps, and the two bytes of é make one key, which
  // leaves a, b and é.
  ASSERT_EQ(script.steps.size(), 3u);
  EXPECT_EQ(script.steps[2].key, keys::character(130));
}

TEST(KeyScript, WaitsRunFromNoneToADay) {
  const auto script = parse_key_script("{wait:0}{wait:86400000}{wait:1e3}{wait:-0}");
  EXPECT_EQ(script.waits_ms, (std::vector<double>{0, 86400000, 1000, 0}));
  // -0.0 compares equal to 0, so the comparison above would accept it. The sign bit has to be
  // checked separately.
  EXPECT_FALSE(std::signbit(script.waits_ms[3]));
}

// The first fault, where it is (characters, not bytes) and the text at fault.
TEST(KeyScript, MalformedScriptsAreRefusedWithPositionAndText) {
  // Positions count from 1: eleven letters come before {wait:-1}, so it is at 12. Two é are four
  // bytes but two characters, so {nope} is at 3. Control characters and bad bytes appear as \x
  // escapes, and a long name is cut short with dots.
  struct Case {
    std::string script;
    std::string message;
  } cases[] = {
      {"abcdefghijk{wait:-1}", "bad wait {wait:-1} at position 12: a wait is 0 to 86400000 ms"},
      {"{wait:inf}", "bad wait {wait:inf} at position 1: a wait is 0 to 86400000 ms"},
      {"{wait:nan}", "bad wait {wait:nan} at position 1: a wait is 0 to 86400000 ms"},
      {"{wait:1e308}", "bad wait {wait:1e308} at position 1: a wait is 0 to 86400000 ms"},
      {"{wait:1e999}", "bad wait {wait:1e999} at position 1: a wait is 0 to 86400000 ms"},
      {"{wait:86400000.5}", "bad wait {wait:86400000.5} at position 1: a wait is 0 to 86400000 ms"},
      {"{wait:x}", "bad wait {wait:x} at position 1: a wait is 0 to 86400000 ms"},
      {"{wait:}", "bad wait {wait:} at position 1: a wait is 0 to 86400000 ms"},
      {"\xC3\xA9\xC3\xA9{nope}", "unknown key {nope} at position 3"},
      {"{f11}", "unknown key {f11} at position 1"},
      {"{a\x01}", "unknown key {a\\x01} at position 1"},
      {"x{up", "unclosed {up at position 2: a key name ends with }"},
      {"{" + std::string(50, 'a') + "}", "unclosed {aaaaaaaaaaaaaaaaaaaaaaa... at position 1: a key name ends with }"},
      {"ab\\q", "unknown escape \\q at position 3: the escapes are \\r \\e \\b \\t \\\\ \\{"},
      {"\\\xC3\xA9", "unknown escape \\\xC3\xA9 at position 1: the escapes are \\r \\e \\b \\t \\\\ \\{"},
      {"abc\\", "lone \\ at the end of the key script at position 4"},
      {"\xE2\x82\xAC", "no code page 437 key for \xE2\x82\xAC at position 1"},  // the euro sign
      {"\t", "no code page 437 key for \\x09 at position 1"},
      {"{pause}", "{pause} without a key after it at position 1"},
      {"a{pause}{pause}b", "{pause} without a key after it at position 2"},
      {"{pause}{wait:10}b", "{pause} without a key after it at position 1"},
      // Not UTF-8: the bytes of the bad sequence are shown.
      {"x\xC0\xAF", "bad UTF-8 \\xC0 at position 2"},                 // overlong two-byte form
      {"\xE0\x80\xAF", "bad UTF-8 \\xE0 at position 1"},              // overlong three-byte form
      {"\xF0\x80\x80\xAF", "bad UTF-8 \\xF0 at position 1"},          // overlong four-byte form
      {"\xED\xA0\x80", "bad UTF-8 \\xED at position 1"},              // a surrogate
      {"\xF4\x90\x80\x80", "bad UTF-8 \\xF4 at position 1"},          // past U+10FFFF
      {"\xF8\x88\x80\x80\x80", "bad UTF-8 \\xF8 at position 1"},      // a five-byte lead
      {"\xFC\x84\x80\x80\x80\x80", "bad UTF-8 \\xFC at position 1"},  // a six-byte lead
      {"\xA9", "bad UTF-8 \\xA9 at position 1"},                      // a stray continuation
      {"\xE2\x82", "bad UTF-8 \\xE2\\x82 at position 1"},             // cut off
      {"\xE2\x82z", "bad UTF-8 \\xE2\\x82 at position 1"},            // cut off by a character
  };
  for (const auto& c : cases) {
    // A script that is accepted is recorded as a failure without stopping the loop, so the
    // remaining cases still run. An exception of another type is not caught here and fails the
    // test.
    try {
      parse_key_script(c.script);
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// A good sequence is stepped over whole. A bad one is left after its first byte and the bytes that
// could rightly continue it: F0 90 80 with nothing more steps 3, but E0 9F BF steps 1, since 9F
// cannot follow E0. After C3 C3 A9 decoding resumes at the second C3, so the é there is not lost.
TEST(DecodeUtf8, TakesShortestFormsAndStepsPastBadBytes) {
  struct Case {
    std::string text;
    // Empty for a bad sequence. U+FFFD cannot serve as the error mark, because it is a valid
    // character that text may contain, as one case shows.
    std::optional<char32_t> code_point;
    std::size_t next;  // where decoding resumes
  } cases[] = {
      {"A", U'A', 1},
      {"\xC2\x80", 0x80, 2},
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE0\xA0\x80", 0x800, 3},
      {"\xED\x9F\xBF", 0xD7FF, 3},
      {"\xEE\x80\x80", 0xE000, 3},
      {"\xEF\xBF\xBD", 0xFFFD, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\xC1\xBF", std::nullopt, 1},
      {"\xE0\x9F\xBF", std::nullopt, 1},
      {"\xED\xBF\xBF", std::nullopt, 1},
      {"\xF0\x8F\xBF\xBF", std::nullopt, 1},
      {"\xF4\x90\x80\x80", std::nullopt, 1},
      {"\xF5\x80\x80\x80", std::nullopt, 1},
      {"\xFF", std::nullopt, 1},
      {"\xF0\x90\x80", std::nullopt, 3},
      {"\xF0\x90\x80"
       "A",
       std::nullopt, 3},
      {"\xC3\xC3\xA9", std::nullopt, 1},
  };
  for (const auto& c : cases) {
    // Passed by reference: decode_utf8 reads from this index and leaves it where the next call
    // should start.
    std::size_t index = 0;
    // The texts hold raw and broken bytes, so PrintToString is used to show them readably in a
    // failure message.
    EXPECT_EQ(decode_utf8(c.text, index), c.code_point) << testing::PrintToString(c.text);
    EXPECT_EQ(index, c.next) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace console
