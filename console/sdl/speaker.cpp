#include "console/sdl/speaker.h"

#include <SDL.h>

#include "console/sdl/quiet_standard_error.h"

namespace console::sdl {

Speaker::Speaker() {
  // Sound libraries report a missing device on standard error (ALSA does, at length); a
  // run without sound is an ordinary case and prints nothing.
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no audio: a silent run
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
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

Speaker::~Speaker() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to finish
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::play(const Tone& tone, double now_ms) {
  if (device_ == 0) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  wave_.play(tone, now_ms);
}

void Speaker::stop() {
  if (device_ == 0) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  wave_.stop();
}

void Speaker::fill(void* user, std::uint8_t* stream, int length) {
  auto* speaker = static_cast<Speaker*>(user);
  const std::lock_guard<std::mutex> lock(speaker->mutex_);
  speaker->wave_.fill(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

}  // namespace console::sdl
