// The command-line options every program and the collection's menu take.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/program.h"

namespace console {

struct Options {
  bool headless = false;
  bool terminal = false;                 // the text screen in the terminal the run started from
  std::optional<std::string> keys;       // --keys TEXT
  std::optional<std::string> keys_file;  // --keys-file FILE
  std::optional<std::string> screen_text_file;
  std::optional<std::string> screenshot_file;
  std::optional<std::string> snapshots_directory;
  std::optional<std::string> sound_log_file;
  std::optional<std::string> record_file;
  bool native = false;  // pictures at the screen's own pixels, without border or scaling
  bool monochrome = false;
  int scale = 0;  // 0: the back-end's default
  bool fullscreen = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> positional;  // the menu takes a program name
};

// Throws std::invalid_argument with a one-line message for a bad option: an unknown
// one, or one whose value is missing, empty or malformed. A value is attached
// (--keys=TEXT) or the next argument, unless that is an option too.
Options parse_options(const std::vector<std::string>& arguments);

// The --help text for a program, or for the menu when `takes_program_name`: then it
// lists `programs`, the names it takes, with their descriptions.
std::string usage_text(const std::string& program_name, bool takes_program_name,
                       std::span<const Program> programs = {});

// "a, b, c": the names of the programs, for a message.
std::string program_names(std::span<const Program> programs);

}  // namespace console
