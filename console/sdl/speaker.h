// The speaker: the SDL audio device and its callback around the shared SquareWave
// (console/sound/square_wave.h), which makes the samples. Tones are queued under a
// mutex; the callback, on SDL's audio thread, plays them back to back. Without an audio
// device the run is silent and says nothing.
#pragma once

#include <cstdint>
#include <mutex>

#include "console/backend.h"
#include "console/sound/square_wave.h"

namespace console::sdl {

class Speaker {
 public:
  static constexpr int sample_rate = 44100;

  Speaker();
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // `now_ms` is the back-end's clock when the tone is queued.
  void play(const Tone& tone, double now_ms);
  void stop();

 private:
  static void fill(void* user, std::uint8_t* stream, int length);

  std::uint32_t device_ = 0;  // 0: no device, a silent run
  std::mutex mutex_;
  SquareWave wave_{sample_rate};  // under the mutex
};

}  // namespace console::sdl
