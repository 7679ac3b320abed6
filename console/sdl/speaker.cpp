#include "console/sdl/speaker.h"

#include <SDL.h>

#include "console/sdl/quiet_standard_error.h"

namespace console::sdl {

Speaker::Speaker() : keeper_([this] { keep(); }) {}

Speaker::~Speaker() {
  {
    const std::lock_guard<std::mutex> lock(device_mutex_);
    quitting_ = true;
  }
  device_changed_.notify_all();
  keeper_.join();
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the callback to finish
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::open_device() {
  // Sound libraries report a missing device on standard error (ALSA does, at length); a
  // run without sound is an ordinary case and prints nothing.
  QuietStandardError quiet;
  if (!audio_started_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audio_available_ = false;  // no audio: a silent run
      return;
    }
    audio_started_ = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = sample_rate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  wanted.callback = &Speaker::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts if it must
  if (device_ == 0) {
    audio_available_ = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_started_ = false;
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

void Speaker::play(const Tone& tone, double now_ms) {
  const std::lock_guard<std::mutex> device_lock(device_mutex_);
  if (!audio_available_) return;
  {
    const std::lock_guard<std::mutex> lock(wave_mutex_);
    wave_.play(tone, now_ms);
    if (wave_.silent()) return;  // nothing to sound (a tone of no length)
  }
  if (device_ == 0) {
    open_device();
    device_changed_.notify_all();
  }
}

void Speaker::stop() {
  const std::lock_guard<std::mutex> device_lock(device_mutex_);
  if (device_ == 0) return;  // a closed device's wave is at rest
  const std::lock_guard<std::mutex> lock(wave_mutex_);
  wave_.stop();
}

bool Speaker::device_open() const {
  const std::lock_guard<std::mutex> lock(device_mutex_);
  return device_ != 0;
}

// Closes the device once the wave has been at rest for release_after; sleeps without a
// time limit while it is closed.
void Speaker::keep() {
  std::unique_lock<std::mutex> device_lock(device_mutex_);
  auto silent_since = std::chrono::steady_clock::time_point::max();
  while (!quitting_) {
    if (device_ == 0) {
      silent_since = std::chrono::steady_clock::time_point::max();
      device_changed_.wait(device_lock);
      continue;
    }
    bool silent = false;
    {
      const std::lock_guard<std::mutex> lock(wave_mutex_);
      silent = wave_.silent();
    }
    const auto now = std::chrono::steady_clock::now();
    if (!silent) {
      silent_since = std::chrono::steady_clock::time_point::max();
    } else if (silent_since == std::chrono::steady_clock::time_point::max()) {
      silent_since = now;
    } else if (now - silent_since >= release_after) {
      SDL_CloseAudioDevice(device_);  // waits for the callback, which takes only wave_mutex_
      device_ = 0;
      continue;
    }
    const auto wake = silent ? silent_since + release_after : now + release_after;
    device_changed_.wait_until(device_lock, wake);
  }
}

void Speaker::fill(void* user, std::uint8_t* stream, int length) {
  auto* speaker = static_cast<Speaker*>(user);
  const std::lock_guard<std::mutex> lock(speaker->wave_mutex_);
  if (!speaker->wave_.silent()) ++speaker->sounding_buffers_;
  speaker->wave_.fill(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

}  // namespace console::sdl
