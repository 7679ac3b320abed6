// The window back-end: the window (window.h) and the speaker (speaker.h) behind the
// Backend interface.
#include "console/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>

#include "console/local_clock.h"
#include "console/sdl/speaker.h"
#include "console/sdl/window.h"

namespace console {

// The window comes first, so a WindowUnavailable thrown there leaves no speaker thread started.
SdlBackend::SdlBackend(const WindowOptions& options)
    : window_(std::make_unique<sdl::Window>(options)), speaker_(std::make_unique<sdl::Speaker>()) {}

SdlBackend::~SdlBackend() {
  // Both resets must precede SDL_Quit: left to the members' own destruction, they would close the
  // audio device and window after SDL had shut down.
  speaker_.reset();
  window_.reset();
  SDL_Quit();
}

void SdlBackend::attach(const FrameSource* source) { window_->attach(source); }

double SdlBackend::now_ms() { return window_->now_ms(); }

double SdlBackend::time_of_day_seconds() { return local_seconds_since_midnight(); }

void SdlBackend::wait_for_key(KeyQueue& keys) { window_->wait_for_key(keys); }

// Can sleep: from the 101st empty poll in a row, each less than 2 ms after the last, it waits up
// to 1 ms for an event.
void SdlBackend::poll_keys(KeyQueue& keys) { window_->poll_keys(keys); }

void SdlBackend::wait_until(double until_ms, KeyQueue& keys) { window_->wait_until(until_ms, keys); }

void SdlBackend::picture_changed() { window_->picture_changed(); }

// Skips the frame cap, but still draws nothing when no change is pending.
void SdlBackend::show_frame_now() { window_->show_now(); }

std::uint64_t SdlBackend::frames_shown() const { return window_->frames_shown(); }

double SdlBackend::frame_interval_ms() const { return window_->frame_interval_ms(); }

void SdlBackend::program_started(std::string_view name) { window_->name_program(name); }

// Tones are stamped with the window's clock, the same one wait_until measures against.
void SdlBackend::play_tone(const Tone& tone) { speaker_->play(tone, now_ms()); }

void SdlBackend::stop_sound() { speaker_->stop(); }

bool SdlBackend::sound_device_open() const { return speaker_->device_open(); }

}  // namespace console
