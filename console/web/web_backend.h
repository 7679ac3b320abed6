// The browser back-end: the console's picture on the page's canvas, the page's key
// presses as PC keys, the speaker as a square wave through Web Audio. Compiled by
// Emscripten with Asyncify, so that a wait (a key wait, a pause, a full music queue)
// hands the browser its turn and the program resumes where it waited; the programs keep
// their blocking style. The page's side is septet_library.js; the header shows none of
// it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/web/dom_keys.h"

namespace console::web {

class WebBackend final : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  void attach(const FrameSource* source) override;
  double now_ms() override;
  double time_of_day_seconds() override;
  void wait_for_key(KeyQueue& keys) override;
  void poll_keys(KeyQueue& keys) override;
  void wait_until(double until_ms, KeyQueue& keys) override;
  // Shows the picture at most 60 times a second, and gives the browser its turn then so
  // that it shows it: a long drawing or an animation that never waits is seen as it is
  // drawn, and the page stays responsive. Keys typed meanwhile wait for the next wait.
  void picture_changed() override;
  void play_tone(const Tone& tone) override;
  void stop_sound() override;

  // From the page: a key press (the DOM event's `key` and modifiers). Keys of ours are
  // kept for the program's next wait or poll, where they enter its key queue (a full
  // queue loses them, as the BIOS buffer did).
  DomKey::Action key_down(std::string_view key, unsigned modifiers);
  // From the page: its audio output runs at `sample_rate` from now on (after the first
  // key or click: browsers start sound only after a gesture). Tones before it are not
  // heard.
  void audio_started(int sample_rate);
  // From the page's audio callback: the next `count` samples.
  void fill_audio(float* samples, int count);

  // For the page's status (and the browser test): whether the program waits for a key,
  // at a blocking read or in a poll loop (three polls in a row without a key, an
  // animation's pauses and drawing between them included, the last one just now), with
  // no key of the page's still to take; and how many keys of the page the program's
  // waits have taken.
  bool waits_for_key();
  std::uint64_t keys_taken() const;
  // The text screen shown, as 25 lines of UTF-8.
  std::string screen_text() const;

 private:
  struct Screen;
  struct State;
  void take_keys(KeyQueue& keys);
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<State> state_;
};

}  // namespace console::web
