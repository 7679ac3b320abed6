/*
 * Turns a fuzz input into one run of a program, or of a menu session that chains through programs,
 * and faults when the run ends in a way it should not. The first byte picks the settings and
 * starting file; the rest becomes a key script, partly spelled out in key-script notation and
 * partly as single bytes that index an alphabet of ready-made tokens. The script is also written
 * back as text, so a fault can show the keys that led to it. The scratch directory is laid out
 * afresh before each run, as the working directory is shared between them.
 */
#include "support/program_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless/headless_backend.h"
#include "console/session.h"
#include "support/fuzz_support.h"
#include "support/watched_backend.h"

namespace septet::fuzz {

namespace {

using console::KeyScript;
using console::ScriptStep;

// The tokens every program's alphabet has, in the key-script notation.
std::vector<std::string> common_tokens() {
  // The order is part of the input format, since decode_keys() picks tokens by index. There are 49
  // common tokens, so a program's own answers start at index 49, and adding one here shifts them.
  std::vector<std::string> tokens = {
      "\\r",      "\\e",         "\\b",       "\\t",        " ",           "{up}",        "{down}",
      "{left}",   "{right}",     "{home}",    "{end}",      "{pgup}",      "{pgdn}",      "{ins}",
      "{del}",    "{f1}",        "{f2}",      "{f3}",       "{f4}",        "{f5}",        "{f6}",
      "{f7}",     "{f8}",        "{f9}",      "{f10}",      "{pause} ",    "{pause}\\r",  "{pause}\\e",
      "{pause}x", "{pause}{f1}", "{wait:20}", "{wait:250}", "{wait:1000}", "{wait:5000}",
  };
  // Letters beyond ASCII that code page 437 has: é, Ä, £, ░, α and ⌂ (byte 127).
  for (const char* letter : {"\xC3\xA9", "\xC3\x84", "\xC2\xA3", "\xE2\x96\x91", "\xCE\xB1", "\xE2\x8C\x82"}) {
    tokens.emplace_back(letter);
  }
  auto run = [](std::string_view key, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += key;
    return text;
  };
  // Long runs let a single input byte go through many prompts in a row.
  for (int times : {4, 16, 64}) {
    tokens.push_back(run("\\r", times));
    tokens.push_back(run("\\e", times));
  }
  tokens.push_back(run(" ", 16));
  tokens.push_back(run("\\r\\e", 8));
  tokens.push_back(run("{pause} ", 8));
  return tokens;
}

// Builds a script piece by piece within the limits. A {pause} makes the next key one
// typed in a pause; a wait between them is dropped, as the notation has no such thing.
class ScriptBuilder {
 public:
  bool full() const { return keys_ >= most_keys; }

  // Copies a piece step by step and stops in the middle of it once the script is full, so a run of
  // 64 keys may be cut short. Waits sit in a list of their own, one value per wait step, and both
  // lists have to grow together.
  void append(const KeyScript& piece) {
    std::size_t next_wait = 0;
    for (const ScriptStep& step : piece.steps) {
      if (full()) return;
      if (step.is_wait()) {
        // The index moves on even when the wait is then dropped; otherwise later wait steps in
        // this piece would take the wrong value.
        const double wait = std::min(piece.waits_ms[next_wait++], longest_wait_ms);
        // A wait over the remaining budget is skipped, not shortened, so a smaller one later may
        // still fit.
        if (pause_pending_ || waited_ms_ + wait > most_waiting_ms) continue;
        waited_ms_ += wait;
        script_.steps.push_back(step);
        script_.waits_ms.push_back(wait);
        continue;
      }
      ScriptStep key = step;
      // The pending pause may come from an earlier piece; it marks one key and is then used up.
      if (pause_pending_) key.kind = ScriptStep::Kind::key_in_pause;
      pause_pending_ = false;
      script_.steps.push_back(key);
      ++keys_;
    }
  }
  void pause_next_key() { pause_pending_ = true; }

  KeyScript take() { return std::move(script_); }

 private:
  KeyScript script_;
  std::size_t keys_ = 0;
  double waited_ms_ = 0;
  bool pause_pending_ = false;
};

// Turns a parse failure into an empty result, so badly spelled input is skipped. The alphabet's
// tokens are parsed without this, so a mistake in one of them shows as an exception.
std::optional<KeyScript> parsed(std::string_view text) {
  try {
    return console::parse_key_script(text);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace

// Reads the bytes left to right: a backslash takes the next byte as an escape, a brace opens a
// name, other printable characters type themselves, and the remaining bytes pick tokens. Input
// that spells nothing valid is passed over, so any bytes give a script.
KeyScript decode_keys(std::span<const std::uint8_t> bytes, std::span<const std::string_view> answers) {
  // A process runs one target, so the alphabet is parsed once, for its answers.
  static std::vector<KeyScript> alphabet;
  // Only the address is compared, so an answer list must keep its place and contents between
  // calls. An empty list may have a null address, equal to this first value, which is why the
  // alphabet's emptiness is tested too.
  static const std::string_view* alphabet_answers = nullptr;
  if (alphabet.empty() || alphabet_answers != answers.data()) {
    alphabet.clear();
    for (const std::string& token : common_tokens()) alphabet.push_back(console::parse_key_script(token));
    for (std::string_view token : answers) alphabet.push_back(console::parse_key_script(token));
    alphabet_answers = answers.data();
  }

  ScriptBuilder builder;
  std::size_t index = 0;
  while (index < bytes.size() && !builder.full()) {
    const std::uint8_t byte = bytes[index++];
    // Line breaks in a corpus file type nothing; Enter is spelled \r or comes from a token.
    if (byte == '\n' || byte == '\r') continue;
    if (byte == '\\') {
      if (index >= bytes.size()) break;
      const char escaped = static_cast<char>(bytes[index++]);
      const char text[] = {'\\', escaped, '\0'};
      if (auto piece = parsed(text)) builder.append(*piece);
      continue;
    }
    if (byte == '{') {
      std::size_t close = index;
      while (close < bytes.size() && close - index < 40 && bytes[close] != '}') ++close;
      // The closing brace is looked for at most 40 bytes on. Without one, reading resumes just
      // after the opening brace, so the bytes that follow still count.
      if (close >= bytes.size() || bytes[close] != '}') continue;  // the brace alone is skipped
      const std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(index) - 1,
                             bytes.begin() + static_cast<std::ptrdiff_t>(close) + 1);
      index = close + 1;
      // On its own this has no key to mark, so the mark waits in the builder for whichever key
      // comes next.
      if (text == "{pause}") {
        builder.pause_next_key();
      } else if (auto piece = parsed(text)) {
        builder.append(*piece);
      }
      continue;
    }
    if (byte >= 0x20 && byte < 0x7F) {
      builder.append(KeyScript{{ScriptStep{ScriptStep::Kind::key, console::keys::character(byte)}}, {}});
      continue;
    }
    // Closes the gap left by the printable characters: 0x1F is index 31 and 0x7F is 32. Byte 0x05
    // gives {up}, 0x90 gives index 49, the first of the program's own answers, and 0xFF gives 160,
    // which wraps round in a shorter alphabet.
    const std::size_t token = byte < 0x20 ? byte : byte - 0x7F + 0x20;
    builder.append(alphabet[token % alphabet.size()]);
  }
  return builder.take();
}

// Writes a script in the notation decode_keys() reads, escaping the backslash and opening brace
// that would otherwise start an escape or a name. It relies on one waits_ms value per wait step,
// in order.
std::string script_text(const KeyScript& script) {
  static constexpr std::pair<std::uint8_t, std::string_view> names[] = {
      {console::keys::scan_up, "up"},        {console::keys::scan_down, "down"},
      {console::keys::scan_left, "left"},    {console::keys::scan_right, "right"},
      {console::keys::scan_home, "home"},    {console::keys::scan_end, "end"},
      {console::keys::scan_page_up, "pgup"}, {console::keys::scan_page_down, "pgdn"},
      {console::keys::scan_insert, "ins"},   {console::keys::scan_delete, "del"},
  };
  std::string text;
  std::size_t next_wait = 0;
  for (const ScriptStep& step : script.steps) {
    if (step.is_wait()) {
      char wait[48];
      // Seventeen significant digits are enough to read back the same double.
      std::snprintf(wait, sizeof wait, "{wait:%.17g}", script.waits_ms[next_wait++]);
      text += wait;
      continue;
    }
    if (step.kind == ScriptStep::Kind::key_in_pause) text += "{pause}";
    const console::Key key = step.key;
    if (key.extended()) {
      if (key.scan_code >= console::keys::scan_f1 && key.scan_code < console::keys::scan_f1 + 10) {
        text += "{f" + std::to_string(key.scan_code - console::keys::scan_f1 + 1) + "}";
      }
      for (const auto& [scan, name] : names) {
        if (scan == key.scan_code) text += "{" + std::string(name) + "}";
      }
      continue;
    }
    switch (key.character) {
      case console::keys::enter: text += "\\r"; break;
      case console::keys::escape: text += "\\e"; break;
      case console::keys::backspace: text += "\\b"; break;
      case console::keys::tab: text += "\\t"; break;
      case '\\': text += "\\\\"; break;
      case '{': text += "\\{"; break;
      default: text += console::cp437_to_utf8(std::string(1, static_cast<char>(key.character)));
    }
  }
  return text;
}

namespace {

// SEPTET_FUZZ_SHOW set: every run shows its keys, how it ended and its last screen, to
// see how far a corpus file leads.
bool show_runs() {
  static const bool show = std::getenv("SEPTET_FUZZ_SHOW") != nullptr;
  return show;
}

// Clears what the last run left, so a result depends on its own input alone. Choice 0 starts with
// no file; the others wrap round the list: with three files, choices 1 and 4 both give the first.
void lay_out_files(std::span<const StartingFile> files, std::size_t choice) {
  empty_scratch_directory();
  if (choice == 0 || files.empty()) return;
  const StartingFile& file = files[(choice - 1) % files.size()];
  const auto path = scratch_directory() / std::string(file.name);
  if (file.directory) {
    std::filesystem::create_directory(path);
    return;
  }
  // The stream is a temporary, so it is flushed and closed here, before the program can open the
  // file.
  std::ofstream(path, std::ios::binary).write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
}

}  // namespace

// The first byte holds the options: bit 0 the display, bits 1 and 2 the seed, bits 3 to 5 the
// starting file. For example, 0x0D gives monochrome, seed 12345 and the first file. An empty input
// has no such byte and is ignored.
void fuzz_program(const ProgramFuzz& target, const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  static const std::uint32_t seeds[] = {0, 1, 12345, 0xFFFFFFFFu};
  const std::uint8_t options = data[0];
  KeyScript script = decode_keys({data + 1, size - 1}, target.answers);
  const std::string keys = script_text(script);
  lay_out_files(target.files, (options >> 3) & 7);

  console::ConsoleSettings settings;
  settings.display = (options & 1) != 0 ? console::DisplayKind::monochrome : console::DisplayKind::colour;
  settings.random_seed = seeds[(options >> 1) & 3];
  settings.working_directory = scratch_directory();
  settings.data_directories = {SEPTET_BUILD_DATA_DIR};

  WatchedBackend backend(std::move(script), keys);
  const console::Program& first = *target.first;
  std::string end;
  std::string last_screen;
  try {
    if (target.menu) {
      console::SessionSettings session;
      session.console = settings;
      session.report_chains = show_runs();
      // Keeps the screen as text, since the consoles of a session are not within reach here once
      // it returns.
      session.on_finish = [&](const console::Console& console) { last_screen = console.screen_text(); };
      const int exit_code = console::run_session(backend, session, target.menu, target.programs, first);
      if (exit_code == 1) {
        fault("the session ended on a run-time error or a chain it could not follow\nscreen:\n" + last_screen +
              "\nkeys: " + keys);
      }
      end = "exit code " + std::to_string(exit_code);
    } else {
      settings.counts_per_ms = first.counts_per_ms;
      console::Console console(backend, settings);
      // This try sits inside the console's lifetime, so the handlers can still read its screen. A
      // chain request or an ended run is a normal end here, as no other program is started; a
      // run-time error that gets this far is a fault.
      try {
        first.run(console);
        end = "the program returned";
      } catch (const console::ChainRequest& chain) {
        end = "chain to " + chain.program;
      } catch (const console::RunEnded& ended) {
        end = ended.reason;
      } catch (const console::RuntimeError& error) {
        fault(first.name + ": run-time error not handled: " + error.what() + "\nscreen:\n" + console.screen_text() +
              "\nkeys: " + keys);
      }
      last_screen = console.screen_text();
    }
  } catch (const std::exception& error) {
    fault(first.name + ": exception " + error.what() + "\nkeys: " + keys);
  }
  if (show_runs()) {
    std::fprintf(stderr, "keys: %s\nend: %s at %.0f ms of virtual time\n%s\n", keys.c_str(), end.c_str(),
                 backend.now_ms(), last_screen.c_str());
  }
}

}  // namespace septet::fuzz
