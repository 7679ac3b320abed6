#include "console/sound/square_wave.h"

#include <algorithm>
#include <cmath>

namespace console {

namespace {

// The running integral of a unit square wave (+1 for the first half cycle, -1 for the
// second) over one cycle, at phase t in [0, 1).
double square_integral(double t) { return t < 0.5 ? t : 1.0 - t; }

}  // namespace

SquareWave::SquareWave(int sample_rate)
    : sample_rate_(std::max(1, sample_rate)), ramp_step_(1000.0 / std::max(1, sample_rate)) {}

long long SquareWave::samples_of(double milliseconds) const {
  return std::llround(std::max(0.0, milliseconds) * sample_rate_ / 1000.0);
}

void SquareWave::play(const Tone& tone, double now_ms) {
  if (tone.duration_ms <= 0) return;
  const bool busy = current_.has_value() || !queue_.empty();
  QueuedTone queued;
  queued.frequency_hz = tone.frequency_hz;
  queued.duration_samples = samples_of(tone.duration_ms);
  queued.after_previous = busy;
  queued.silence_before_samples = samples_of(tone.start_ms - (busy ? last_end_ms_ : now_ms));
  if (queued.duration_samples == 0) return;
  // A tone that should have started before the previous one ended follows it at once.
  last_end_ms_ = (busy ? std::max(tone.start_ms, last_end_ms_) : tone.start_ms) + tone.duration_ms;
  queue_.push_back(queued);
}

void SquareWave::stop() {
  queue_.clear();
  current_.reset();  // the gain ramps down from here
  idle_samples_ = 0;
}

void SquareWave::fill(float* samples, int count) {
  if (silent()) {
    std::fill(samples, samples + count, 0.0f);  // an idle line: nothing to compute
    idle_samples_ += count;
    return;
  }
  for (int i = 0; i < count; ++i) samples[i] = next_sample();
}

float SquareWave::next_sample() {
  if (!current_ && !queue_.empty()) {
    current_ = queue_.front();
    queue_.pop_front();
    silence_left_ = current_->after_previous ? std::max(0LL, current_->silence_before_samples - idle_samples_)
                                             : current_->silence_before_samples;
    tone_left_ = current_->duration_samples;
  }
  double target_gain = 0;
  if (!current_) {
    ++idle_samples_;
  } else if (silence_left_ > 0) {
    --silence_left_;
  } else {
    const double frequency = current_->frequency_hz;
    if (frequency > 0 && frequency < highest_audible_hz) {
      if (gain_ == 0) phase_ = 0;  // a fresh start begins a cycle
      oscillator_hz_ = frequency;  // the phase runs on, so a change of pitch is seamless
      target_gain = 1;
    }
    if (--tone_left_ <= 0) {
      current_.reset();
      idle_samples_ = 0;
    }
  }
  if (gain_ < target_gain) gain_ = std::min(target_gain, gain_ + ramp_step_);
  if (gain_ > target_gain) gain_ = std::max(target_gain, gain_ - ramp_step_);
  if (gain_ == 0) return 0.0f;
  // The square's average over this sample's interval: no aliasing from hard edges.
  const double increment = oscillator_hz_ / sample_rate_;
  double next_phase = phase_ + increment;
  next_phase -= std::floor(next_phase);
  const double average = (square_integral(next_phase) - square_integral(phase_)) / increment;
  phase_ = next_phase;
  return static_cast<float>(volume * gain_ * average);
}

}  // namespace console
