/*
 * Turns the argument strings into an Options value and builds the texts that describe the choices.
 * parse_options walks the arguments once from left to right, cuts each into a name and an attached
 * value, stores the result, and checks combinations only after the walk. Errors leave as
 * std::invalid_argument, so a caller never receives half-filled options. The help text is written
 * out by hand, apart from the chain that matches the names, so a new option has to be entered in
 * both.
 */
#include "console/host/options.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace console {

namespace {

// Zero is refused because Options keeps it for "no scale given".
int parse_scale(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so "2x" yields 2 without an error and
  // only the end check refuses it. "+2" and " 2" fail in from_chars itself, as does a number too
  // large for int.
  if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > 8) {
    throw std::invalid_argument("--scale needs a whole number from 1 to 8, not '" + text + "'");
  }
  return value;
}

}  // namespace

// Every element counts as an argument, so a program path at the front would land in positional.
// When an option is repeated, the last value wins.
Options parse_options(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    std::optional<std::string> attached;
    // Only names with two dashes are split, so a positional "a=b" stays whole and "-h=1" is
    // unknown. The cut is at the first equals sign: "--keys=a=b" gives the value "a=b".
    if (argument.rfind("--", 0) == 0) {
      if (auto equals = argument.find('='); equals != std::string::npos) {
        attached = argument.substr(equals + 1);
        argument = argument.substr(0, equals);
      }
    }
    // An option's value: attached (--keys=TEXT) or the next argument, which must not be
    // an option itself (--screenshot --headless has lost its file name). None is empty.
    auto value = [&]() -> std::string {
      // Only two dashes mark the next argument as an option: "--keys -h" takes "-h" as the text,
      // while a value that itself starts with two dashes must be attached.
      if (!attached && (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--"))) {
        throw std::invalid_argument(argument + " needs a value");
      }
      // The increment consumes the next argument, so the loop won't read it again as an option;
      // call this once per option. "--keys=" counts as attached, so it fails as empty instead of
      // taking the next argument.
      std::string given = attached ? *attached : arguments[++i];
      if (given.empty()) throw std::invalid_argument(argument + " needs a value, not an empty one");
      return given;
    };
    // Refusing a value keeps "--headless=no" from switching the flag on.
    auto flag = [&] {
      if (attached) throw std::invalid_argument(argument + " takes no value");
      return true;
    };
    // value() runs only in the branch that matches, so the index moves only for options that take
    // a value. A lone "-" and an empty argument fall through to positional, but a bare "--" is an
    // unknown option.
    if (argument == "--headless")
      options.headless = flag();
    else if (argument == "--terminal")
      options.terminal = flag();
    else if (argument == "--keys")
      options.keys = value();
    else if (argument == "--keys-file")
      options.keys_file = value();
    else if (argument == "--screen-text")
      options.screen_text_file = value();
    else if (argument == "--screenshot")
      options.screenshot_file = value();
    else if (argument == "--snapshots")
      options.snapshots_directory = value();
    else if (argument == "--sound-log")
      options.sound_log_file = value();
    else if (argument == "--record")
      options.record_file = value();
    else if (argument == "--native")
      options.native = flag();
    else if (argument == "--mono")
      options.monochrome = flag();
    else if (argument == "--scale")
      options.scale = parse_scale(value());
    else if (argument == "--fullscreen")
      options.fullscreen = flag();
    else if (argument == "--help" || argument == "-h")
      options.help = flag();
    else if (argument == "--version")
      options.version = flag();
    else if (argument.size() > 1 && argument[0] == '-')
      throw std::invalid_argument("unknown option " + argument);
    else
      options.positional.push_back(argument);
  }
  // These checks wait until the loop has ended because options may come in any order. They apply
  // beside --help too: "--help --keys x" still throws without --headless.
  if (options.keys && options.keys_file) throw std::invalid_argument("--keys and --keys-file exclude each other");
  if (options.terminal && options.headless) throw std::invalid_argument("--terminal and --headless exclude each other");
  if (options.terminal && options.fullscreen)
    throw std::invalid_argument("--fullscreen needs the window, not --terminal");
  // The options for the final text, the screenshot and the recording are absent from this list, so
  // they are accepted with the window and the terminal as well.
  if (!options.headless) {
    for (auto [given, name] :
         {std::pair{options.keys.has_value(), "--keys"}, std::pair{options.keys_file.has_value(), "--keys-file"},
          std::pair{options.snapshots_directory.has_value(), "--snapshots"},
          std::pair{options.sound_log_file.has_value(), "--sound-log"}}) {
      if (given) throw std::invalid_argument(std::string(name) + " needs --headless");
    }
  }
  return options;
}

// The separator goes before each name but the first; an empty list gives an empty string.
std::string program_names(std::span<const Program> programs) {
  std::string text;
  for (std::size_t i = 0; i < programs.size(); ++i) {
    if (i > 0) text += ", ";
    text += programs[i].name;
  }
  return text;
}

// The program list is ignored unless takes_program_name is set.
std::string usage_text(const std::string& program_name, bool takes_program_name, std::span<const Program> programs) {
  std::string text = "Usage: " + program_name + (takes_program_name ? " [PROGRAM]" : "") + " [OPTIONS]\n";
  if (takes_program_name) {
    text += "  PROGRAM              start that program directly instead of the menu:\n";
    std::size_t width = 0;
    // The longest name must be known before any line is built: it sets the column of the titles
    // and keeps the unsigned subtraction below from wrapping. With names of 2 and 5 characters the
    // padding is 5 and 2 blanks, so both titles start 7 characters after the indent.
    for (const Program& program : programs) width = std::max(width, program.name.size());
    for (const Program& program : programs) {
      text += "    " + program.name + std::string(width - program.name.size() + 2, ' ') + program.title + "\n";
    }
  }
  // Backslashes are doubled for the compiler: four in the source print as the two the user has to
  // type.
  text +=
      "  --headless           run without a window or audio, on a virtual clock\n"
      "  --terminal           run in this terminal, without a window (the text screens;\n"
      "                       a program that needs graphics says so and ends)\n"
      "  --keys TEXT          keys to type (headless): \\r Enter, \\e Escape, \\b Backspace,\n"
      "                       \\t Tab, \\\\ backslash, \\{ brace, {up} {down} {left} {right}\n"
      "                       {home} {end}"
      " {pgup} {pgdn} {ins} {del} {f1}..{f10},\n"
      "                       {wait:MS} lets MS ms pass (0 to 86400000),\n"
      "                       {pause}K types the key K during the next pause (a wait\n"
      "                       for time) rather than at a key wait\n"
      "  --keys-file FILE     the keys from a file (line breaks in it are ignored;\n"
      "                       at most 64 MB)\n"
      "  --screen-text FILE   write the final text screen (25 lines, UTF-8)\n"
      "  --screenshot FILE    write the final picture as PNG\n"
      "  --snapshots DIR      write NNNN.txt and NNNN.png at every key wait (headless)\n"
      "  --sound-log FILE     write one line per tone: start ms, Hz, duration ms (headless)\n"
      "  --record FILE        record the run as an animated GIF: every picture shown,\n"
      "                       50 frames a second at most, at the --scale size\n"
      "  --native             --screenshot and --snapshots at the screen's own pixels\n"
      "                       (320x200, 640x200 or 640x350), without border or scaling\n"
      "  --mono               a monochrome display instead of a colour one\n"
      "  --scale N            picture size N x 656x492: the 4:3 area N x 640x480 and its\n"
      "                       border (files 1; the window: the largest that fits)\n"
      "  --fullscreen         start in fullscreen (Alt+Enter or F11 toggles)\n"
      "  --help, --version\n"
      "In the window: Alt+Enter or F11 toggles fullscreen; F12 saves the shown picture as\n"
      "PROGRAM-YYYY-MM-DD-HH-MM-SS.png in the current directory; Ctrl+Shift+C copies the\n"
      "screen's text to the clipboard. No program gets these keys.\n"
      "Exit codes: 0 normal end, 1 run-time error or out of memory, 2 bad option, key\n"
      "script or file, 3 key script used up.\n";
  return text;
}

}  // namespace console
