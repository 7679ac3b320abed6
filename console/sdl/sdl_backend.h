// The window back-end: an SDL2 window that shows the console's frame, the keyboard as
// PC key codes, and the speaker as a square wave on the SDL audio device. SDL stays
// inside this folder; the header shows none of it. The parts, one file each: the display
// probe (display_probe.h), the key translation (key_translation.h, plain values, no
// SDL), the window with its picture, events and waits (window.h) and the speaker
// (speaker.h).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "console/backend.h"

namespace console {

namespace sdl {
class Window;
class Speaker;
}  // namespace sdl

struct WindowOptions {
  // The window starts at shown_width x shown_height times this; 0: the largest scale
  // that fits the display.
  int scale = 0;
  bool fullscreen = false;
  // The title; while a program runs, "TITLE: NAME" (program_started).
  std::string title = "Septet";
};

// No window can be opened: no display, one that cannot be reached or does not answer.
// The message says so and suggests a run without a window.
struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SdlBackend : public Backend {
 public:
  // Opens the window; the audio device opens at the first tone (without one the run is
  // silent). Throws WindowUnavailable, within a second, when no window can be opened.
  explicit SdlBackend(const WindowOptions& options);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void attach(const FrameSource* source) override;

  double now_ms() override;
  double time_of_day_seconds() override;

  // All three throw RunEnded{0, "window closed"} when the window is closed.
  void wait_for_key(KeyQueue& keys) override;
  void poll_keys(KeyQueue& keys) override;
  void wait_until(double until_ms, KeyQueue& keys) override;

  // Shows the picture at most once a display frame (never more than 60 a second), and
  // handles the window's own events then; keys and a close wait for the next wait or
  // poll. Between frames it costs a read of the clock.
  void picture_changed() override;

  // For benchmarks of a frame's cost: shows the picture now, whatever the frame cap.
  void show_frame_now();

  // For tests: how many times the window's picture was updated, and the shortest time
  // between two updates outside the waits.
  std::uint64_t frames_shown() const;
  double frame_interval_ms() const;

  // For tests: whether the audio device is open (only while there is sound, and a
  // short while after).
  bool sound_device_open() const;

  // The window's title names the program.
  void program_started(std::string_view name) override;

  void play_tone(const Tone& tone) override;
  void stop_sound() override;

 private:
  std::unique_ptr<sdl::Window> window_;
  std::unique_ptr<sdl::Speaker> speaker_;
};

}  // namespace console
