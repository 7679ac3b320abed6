// Running a program of the collection on fuzz input: the input becomes a bounded key
// script, the program runs in-process on the headless back-end, and whatever no user
// could cause ends the run as a fault: a crash or sanitizer report, a run-time error or
// an exception the program leaves unhandled, a run that goes on without its virtual
// time moving, or one that runs on for a virtual hour without looking at the keyboard.
//
// The input's first byte picks the display (bit 0: monochrome), the random seed (bits 1
// and 2) and which of the program's starting files lies in its working directory (bits 3
// to 5; 0 for none): "@" is colour, seed 0 and no file, "A" the same in monochrome, "H"
// "P" "X" "`" "h" "p" "x" the first to seventh file. The rest is keys:
//   - printable ASCII stands for itself, except \ and {, which start the key script's
//     escapes (\r \e \b \t \\ \{) and named keys ({up} ... {f10}, {wait:MS}, {pause});
//     one that is not valid is skipped, waits are cut to at most five seconds, and line
//     breaks are ignored, so a corpus file reads like a key script;
//   - every other byte picks a token of the alphabet: each extended key, runs of Enter,
//     Escape and blanks, keys typed during pauses, waits, letters beyond ASCII, and the
//     answers the program's prompts expect.
// A script holds at most `most_keys` keys and a minute of waits in all; the run ends
// when it is used up (the back-end's RunEnded), at a chain, or when the program returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless/key_script.h"
#include "console/program.h"

namespace septet::fuzz {

inline constexpr std::size_t most_keys = 1500;
inline constexpr double longest_wait_ms = 5000;
inline constexpr double most_waiting_ms = 60000;

// A file the working directory may hold when the program starts; a directory when
// `directory` is set (a file name taken by a directory).
struct StartingFile {
  std::string_view name;
  std::string_view bytes;
  bool directory = false;
};

struct ProgramFuzz {
  const console::Program* first = nullptr;
  // The menu a chain to "MENU" leads back to, or null for a program run on its own.
  const console::Program* menu = nullptr;
  // The programs a chain may start.
  std::span<const console::Program> programs;
  // Key-script texts of the answers the program's prompts expect ("2345\r", "{down}").
  std::span<const std::string_view> answers;
  std::span<const StartingFile> files;
};

// The key script that fuzz bytes stand for, given the program's answers.
console::KeyScript decode_keys(std::span<const std::uint8_t> bytes, std::span<const std::string_view> answers);
// A key script written back in the script notation, for fault reports and --keys.
std::string script_text(const console::KeyScript& script);

// Runs the target on one input; a fault does not return.
void fuzz_program(const ProgramFuzz& target, const std::uint8_t* data, std::size_t size);

}  // namespace septet::fuzz
