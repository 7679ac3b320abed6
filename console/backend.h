// The interface between the console and what runs it: a window with audio, the terminal
// the program was started from, or the headless back-end with its virtual clock and key
// script. The console calls these; the programs never see them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/image.h"
#include "console/keyboard.h"

namespace console {

class TextScreen;

// What a back-end needs to show the console: the console implements it.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Composes the current picture; `blink_visible` is the phase of blinking text and of
  // the cursor (about 2 Hz).
  virtual void compose(Frame& frame, bool blink_visible) const = 0;
  // Changes whenever the picture may have changed.
  virtual std::uint64_t generation() const = 0;
  // The text screen as 25 lines of UTF-8 (for screen-text files and snapshots).
  virtual std::string screen_text() const = 0;
  // The text screen's cells, for a back-end that shows them as text (the terminal);
  // null when the source has none.
  virtual const TextScreen* text_cells() const { return nullptr; }
};

// One tone of the sound line, on the back-end's clock.
struct Tone {
  double start_ms = 0;
  double frequency_hz = 0;  // 0 is silence
  double duration_ms = 0;
  // The console's beep (character 7, a key lost to a full queue): the terminal rings
  // its bell for it.
  bool beep = false;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The console being shown. Called before the first wait, and again when a chained
  // program gets a console of its own.
  virtual void attach(const FrameSource* source) = 0;

  // Milliseconds since the back-end started, on its clock (real or virtual).
  virtual double now_ms() = 0;
  // Seconds since midnight, for the clock text.
  virtual double time_of_day_seconds() = 0;

  // Blocks until at least one key is in `keys`. Keys typed meanwhile are appended.
  virtual void wait_for_key(KeyQueue& keys) = 0;
  // A quick look at the keyboard for a key poll: typed keys go into `keys`. Lets a
  // little time pass, and lets the window redraw.
  virtual void poll_keys(KeyQueue& keys) = 0;
  // Lets time pass until `until_ms` on the back-end's clock (pauses, waits on sound);
  // keys typed meanwhile go into `keys`.
  virtual void wait_until(double until_ms, KeyQueue& keys) = 0;

  // The picture may have changed while the program runs on without waiting (a long
  // drawing, an animation). The window shows it at most at the display's rate; the
  // headless back-end needs no frames. Must not throw and must stay cheap: the console
  // calls it after every operation that changed the picture.
  virtual void picture_changed() {}

  // The program about to run, by its name; empty for the collection's menu. The window
  // names it in its title.
  virtual void program_started(std::string_view /*name*/) {}

  // A chain is about to replace the picture with the next program's: keeps the picture
  // shown for `duration_ms` first, as loading the next program took a moment on the old
  // machine. Keys typed meanwhile go into `keys`. Not a pause of the program's: the
  // headless back-end moves its clock on and types no key.
  virtual void hold_picture(double duration_ms, KeyQueue& keys) { wait_until(now_ms() + duration_ms, keys); }

  // Sound: tones are played back to back in the order given; `stop_sound` silences the
  // line and forgets queued tones.
  virtual void play_tone(const Tone& tone) = 0;
  virtual void stop_sound() = 0;

  // Whether the graphics modes are shown. The terminal shows only the text screen: it
  // says no, and the console calls entering_graphics() before it switches to a graphics
  // mode, where such a back-end ends the run (throws RunEnded with its message).
  virtual bool shows_graphics() const { return true; }
  virtual void entering_graphics() {}
};

// Thrown out of a wait when the run must end at once: the window was closed, the
// headless key script is used up, or a program wants graphics in the terminal. The host
// catches it; programs let it pass.
struct RunEnded {
  int exit_code = 0;
  std::string reason;
  // When not empty, the session prints it on standard error after the program's name:
  // the one line that tells the user why the run ended.
  std::string message{};
};

}  // namespace console
