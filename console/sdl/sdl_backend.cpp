// The window back-end: the window (window.h) and the speaker (speaker.h) behind the
// Backend interface.
#include "console/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "console/sdl/speaker.h"
#include "console/sdl/window.h"

namespace console {

SdlBackend::SdlBackend(const WindowOptions& options)
    : window_(std::make_unique<sdl::Window>(options)), speaker_(std::make_unique<sdl::Speaker>()) {}

SdlBackend::~SdlBackend() {
  speaker_.reset();
  window_.reset();
  SDL_Quit();
}

void SdlBackend::attach(const FrameSource* source) { window_->attach(source); }

double SdlBackend::now_ms() { return window_->now_ms(); }

double SdlBackend::time_of_day_seconds() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double fraction = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + std::clamp(fraction, 0.0, 0.999999);
}

void SdlBackend::wait_for_key(KeyQueue& keys) { window_->wait_for_key(keys); }

void SdlBackend::poll_keys(KeyQueue& keys) { window_->poll_keys(keys); }

void SdlBackend::wait_until(double until_ms, KeyQueue& keys) { window_->wait_until(until_ms, keys); }

void SdlBackend::picture_changed() { window_->picture_changed(); }

void SdlBackend::show_frame_now() { window_->show_now(); }

std::uint64_t SdlBackend::frames_shown() const { return window_->frames_shown(); }

double SdlBackend::frame_interval_ms() const { return window_->frame_interval_ms(); }

void SdlBackend::program_started(std::string_view name) { window_->name_program(name); }

void SdlBackend::play_tone(const Tone& tone) { speaker_->play(tone, now_ms()); }

void SdlBackend::stop_sound() { speaker_->stop(); }

bool SdlBackend::sound_device_open() const { return speaker_->device_open(); }

}  // namespace console
