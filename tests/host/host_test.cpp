// The host's last line of defence: whatever escapes a run, it ends with one line on
// standard error and exit code 1, never with an abort.
#include "console/host/host.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"

namespace console::host {
namespace {

TEST(Host, AFailureThatEscapesTheProgramIsOneLineAndExitCode1) {
  struct Case {
    void (*run)(Console&);
    std::string line;
  } cases[] = {
      {[](Console&) { throw std::bad_alloc(); }, "failing: out of memory while running failing\n"},
      {[](Console&) { std::vector<int>().reserve(std::vector<int>().max_size() + 1); },
       "failing: out of memory (a text or table too long) while running failing\n"},
      {[](Console&) { throw std::logic_error("the table is not sorted"); },
       "failing: the table is not sorted (while running failing)\n"},
      {[](Console&) { throw 42; }, "failing: an unexpected failure while running failing\n"},
  };
  for (const Case& c : cases) {
    const Program program{"failing", "A program that fails", c.run, 1.0};
    std::string arguments[] = {"failing", "--headless"};
    char* argv[] = {arguments[0].data(), arguments[1].data()};
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_program(2, argv, program), 1) << c.line;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
}

}  // namespace
}  // namespace console::host
