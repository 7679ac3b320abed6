// The speaker: the SDL audio device and its callback around the shared SquareWave
// (console/sound/square_wave.h), which makes the samples. Tones are queued under a
// mutex; the callback, on SDL's audio thread, plays them back to back.
//
// The device is open only while there is sound. The first tone opens it (and SDL's
// audio with it), so a run that plays nothing never waits for the sound system; a keeper
// thread closes it a while after the last tone has ended, because a paused SDL device
// still wakes its thread about 90 times a second and only a closed one sleeps. The wave
// is at rest when the device closes and ramps up from rest when it opens again, so
// neither clicks. Without an audio device the run is silent and says nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "console/backend.h"
#include "console/sound/square_wave.h"

namespace console::sdl {

class Speaker {
 public:
  static constexpr int sample_rate = 44100;
  // How long the device stays open after the sound has ended.
  static constexpr std::chrono::milliseconds release_after{1000};

  Speaker();
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // `now_ms` is the back-end's clock when the tone is queued.
  void play(const Tone& tone, double now_ms);
  void stop();

  // For tests and benchmarks: whether the device is open, and how many of the
  // callback's buffers carried sound.
  bool device_open() const;
  std::uint64_t sounding_buffers() const { return sounding_buffers_.load(); }

 private:
  static void fill(void* user, std::uint8_t* stream, int length);
  void open_device();  // under device_mutex_
  void keep();         // the keeper thread

  // The device's opening and closing; taken before wave_mutex_ where both are.
  mutable std::mutex device_mutex_;
  std::uint32_t device_ = 0;     // 0: closed
  bool audio_started_ = false;   // SDL's audio subsystem, started at the first tone
  bool audio_available_ = true;  // false once SDL found no audio device: a silent run
  bool quitting_ = false;
  std::condition_variable device_changed_;  // a device opened, or quitting_

  std::mutex wave_mutex_;
  SquareWave wave_{sample_rate};  // under wave_mutex_: the callback runs on SDL's thread
  std::atomic<std::uint64_t> sounding_buffers_{0};

  std::thread keeper_;
};

}  // namespace console::sdl
