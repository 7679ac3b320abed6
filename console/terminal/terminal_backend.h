// The terminal back-end: the text screen in the terminal the program was started from
// (over ssh too), with ncurses, and nothing else: no window, no audio device.
//
// Picture: each of the screen's cells is drawn as its code page 437 glyph in UTF-8, in
// the terminal's nearest colours (terminal_screen.h), in the middle of the terminal; a
// 40-column screen takes two terminal columns a cell where the terminal has 80 or more.
// Only changed cells are drawn, and ncurses sends only what changed on the terminal.
// Blinking characters blink at 2 Hz, drawn so by the back-end; the terminal's cursor
// stands where the program shows its cursor, and is hidden otherwise. The rest of the
// terminal takes the screen's border colour. A terminal smaller than the screen (40 x 25
// or 80 x 25) shows what size it needs, and the run waits at its next wait until the
// terminal is large enough again; keys typed meanwhile are not given to the program.
//
// Keys: read by ncurses with the terminal's own key sequences (terminfo), turned into
// the console's keys by terminal_keys.h. Ctrl+C ends the run, as in any terminal program.
//
// Time: the real clock. Every wait sleeps in ncurses' read with a time limit (never
// longer than the next blink flip when something blinks), so no wait spins; a tight
// key-poll loop is slowed to about one poll a millisecond.
//
// Sound: the console's beep rings the terminal's bell. Other tones are not heard, but
// the console keeps their timing on this clock, so music-paced programs keep their pace.
//
// Graphics: a switch to a graphics mode ends the run (RunEnded, exit code 2) with one
// line saying the program needs the window.
//
// The terminal is restored however the run ends (terminal_guard.h).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "console/backend.h"

namespace console {

// The exit code of a run that wanted graphics in the terminal: as for a bad option.
inline constexpr int needs_window_exit_code = 2;

// The line (after the program's name) for a program that needs the window.
std::string needs_window_message();

// No terminal to run in: standard input or output is not a terminal, or the terminal's
// type is unknown or cannot place the cursor. The message says which.
struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalBackend final : public Backend {
 public:
  // Takes the terminal over (its alternate screen, where it has one). Throws
  // TerminalUnavailable.
  TerminalBackend();
  // Gives the terminal back as it was.
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void attach(const FrameSource* source) override;
  double now_ms() override;
  double time_of_day_seconds() override;
  void wait_for_key(KeyQueue& keys) override;
  void poll_keys(KeyQueue& keys) override;
  void wait_until(double until_ms, KeyQueue& keys) override;
  // Shows a long drawing (one the program makes without waiting) at most 30 times a
  // second; a screen drawn quickly is shown at the wait that follows it.
  void picture_changed() override;
  void play_tone(const Tone& tone) override;
  void stop_sound() override {}
  bool shows_graphics() const override { return false; }
  // Throws RunEnded{needs_window_exit_code, ..., needs_window_message()}.
  void entering_graphics() override;

 private:
  struct Terminal;
  std::unique_ptr<Terminal> terminal_;
};

}  // namespace console
