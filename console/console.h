// The console a program runs on: the operations the programs call for the text screen,
// the keyboard, numbers and text, the clock, random numbers, files, sound and chaining.
//
// A Console belongs to one run of one program. It keeps the screen model and the key
// queue and talks to a Backend (window or headless) for everything that waits: key
// reads, pauses and sound. The programs never see which back-end runs them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/bios.h"
#include "console/files.h"
#include "console/keyboard.h"
#include "console/number_text.h"
#include "console/random.h"
#include "console/runtime_error.h"
#include "console/text_screen.h"

namespace console {

// Thrown by chain(): the running program ends and the host starts the named one.
struct ChainRequest {
  std::string program;
};

// The kind of display the emulated machine has: it sets the BIOS equipment byte.
enum class DisplayKind { colour, monochrome };

struct ConsoleSettings {
  DisplayKind display = DisplayKind::colour;
  // Seed of the random generator before the program reseeds it.
  std::uint32_t random_seed = 0;
};

class Console final : public FrameSource {
 public:
  Console(Backend& backend, ConsoleSettings settings = {});
  ~Console() override;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- BIOS data area -------------------------------------------------------------
  std::uint8_t peek(std::uint32_t address) const { return bios_.peek(address); }
  void poke(std::uint32_t address, std::uint8_t value) { bios_.poke(address, value); }
  // The equipment byte's display bits: 0x00, 0x10 or 0x20 colour, 0x30 monochrome.
  int display_kind() const { return bios_.peek(bios::equipment_address) & 0x30; }
  void caps_lock(bool on);

  // --- Text screen ----------------------------------------------------------------
  void width(int columns);
  void key_line(bool shown);
  void key_text(int key, std::string_view text);
  // Any argument left out keeps its value. Foreground 0-31, background 0-7, border 0-15.
  void colour(std::optional<int> foreground, std::optional<int> background = std::nullopt,
              std::optional<int> border = std::nullopt);
  void clear();
  // Row 1-25, column 1-40/80, cursor shown (true) or hidden; any left out is kept.
  void locate(std::optional<int> row, std::optional<int> column = std::nullopt,
              std::optional<bool> cursor_shown = std::nullopt);
  int cursor_row() const { return screen_.cursor_row(); }
  int cursor_column() const { return screen_.cursor_column(); }

  // One item, the cursor stays after it (a print ended by ";").
  void print(std::string_view item);
  // An item and a line end; print_line() alone ends the line.
  void print_line(std::string_view item = {});
  // A number as printed: its number text and one blank, kept on the row.
  void print_number(float value);
  void tab(int column);
  void blanks(int count);

  // --- Keyboard -------------------------------------------------------------------
  // "" when no key is waiting; one character; or character 0 and the scan code.
  std::string key_poll();
  // Waits for the next key and returns it, not shown.
  Key read_key();
  // The next `count` key characters, not shown (extended keys count as two).
  std::string read_keys(int count);
  // Throws away the keys typed ahead.
  void flush_keys() { keys_.clear(); }
  // An input line with echoed editing; the prompt is followed by "? " when asked.
  std::string input_line(std::string_view prompt, bool question_mark = false);
  // An input line read as one number; one that does not parse is asked again after
  // "?Redo from start".
  float input_number(std::string_view prompt, bool question_mark = true);

  // --- Numbers, text, time ----------------------------------------------------------
  // First position of `pattern` in `text` from `start` (1-based); 0 if absent; `start`
  // if the pattern is empty.
  static int text_search(std::string_view text, std::string_view pattern, int start = 1);
  std::string clock_text();
  double seconds_since_midnight();
  void randomize(double seed) { random_.seed(seed); }
  float random() { return random_.next(); }
  // A pause of the given length on the console's clock; keys typed meanwhile are kept.
  void pause_ms(double duration_ms);
  double now_ms() { return backend_.now_ms(); }

  // --- Sound ----------------------------------------------------------------------
  void beep();
  // A tone of `frequency_hz` for `ticks` clock ticks (18.2 a second); waits until it has
  // sounded. Zero ticks stops all sound.
  void tone(double frequency_hz, double ticks);

  // --- Files ----------------------------------------------------------------------
  Files& files() { return files_; }

  // --- Program flow ---------------------------------------------------------------
  // Ends this program and starts the named one; does not return.
  [[noreturn]] void chain(std::string_view program);
  // While a handler is set, run-time errors of console operations go to it; a handler
  // normally leaves by throwing (to its end screen); if it returns, the operation is
  // abandoned and the program goes on.
  void error_trap(std::function<void(const RuntimeError&)> handler) { error_handler_ = std::move(handler); }
  void error_trap_off() { error_handler_ = nullptr; }
  // Runs `operation`, sending a RuntimeError to the trap when one is set.
  template <typename Operation>
  auto trapped(Operation&& operation) -> decltype(operation());

  // --- For the host and tests -----------------------------------------------------
  const TextScreen& text_screen() const { return screen_; }
  void compose(Frame& frame, bool blink_visible) const override;
  std::uint64_t generation() const override;
  std::string screen_text() const override;

 private:
  void wait_for_keys();
  void sound_tone(double frequency_hz, double duration_ms);
  std::string edit_line();

  Backend& backend_;
  TextScreen screen_;
  KeyQueue keys_;
  Bios bios_;
  Random random_;
  Files files_;
  std::function<void(const RuntimeError&)> error_handler_;
  double sound_end_ms_ = 0;
};

template <typename Operation>
auto Console::trapped(Operation&& operation) -> decltype(operation()) {
  using Result = decltype(operation());
  try {
    return operation();
  } catch (const RuntimeError& error) {
    if (!error_handler_) throw;
    error_handler_(error);
    if constexpr (!std::is_void_v<Result>) return Result{};
  }
}

}  // namespace console
