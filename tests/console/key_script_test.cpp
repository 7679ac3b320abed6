#include "console/headless/key_script.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace console {
namespace {

TEST(KeyScript, EscapesAndNamedKeys) {
  const auto steps = parse_key_script("a\\r\\e\\b\\t\\\\{up}{f10}{del}{wait:250}Z");
  const std::vector<Key> expected = {keys::character('a'),     keys::character(13),
                                     keys::character(27),      keys::character(8),
                                     keys::character(9),       keys::character('\\'),
                                     keys::extended(72),       keys::extended(68),
                                     keys::extended(83)};
  ASSERT_EQ(steps.size(), expected.size() + 2);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FALSE(steps[i].is_wait);
    EXPECT_EQ(steps[i].key, expected[i]) << i;
  }
  EXPECT_TRUE(steps[9].is_wait);
  EXPECT_EQ(steps[9].wait_ms, 250);
  EXPECT_EQ(steps[10].key, keys::character('Z'));
}

TEST(KeyScript, LineBreaksAreLayoutAndUtf8MapsToCodePage437) {
  const auto steps = parse_key_script("a\nb\r\n\xC3\xA9");  // é is byte 130
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[2].key, keys::character(130));
}

TEST(KeyScript, MalformedScriptsAreRefused) {
  for (const char* bad : {"{nope}", "{wait:x}", "{up", "\\q", "abc\\", "{f11}"}) {
    EXPECT_THROW(parse_key_script(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace console
