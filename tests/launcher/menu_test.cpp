#include "launcher/menu.h"

#include <gtest/gtest.h>

#include "console/headless/headless_backend.h"
#include "launcher/collection.h"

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

}  // namespace
}  // namespace launcher
