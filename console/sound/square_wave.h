// The PC speaker as a stream of samples: the console's tones played back to back as a
// square wave, for a back-end whose audio output asks for samples (the browser's audio
// callback).
//
// A gap the console scheduled between two tones is counted in the stream's own samples,
// so music keeps its rhythm whatever the output's latency: a tone queued while another
// sounds starts the scheduled gap after that one's end on the stream, and a tone queued
// on an idle line waits the gap from when the stream takes it up. The square is
// box-filtered per sample (no hard aliasing edges) and its amplitude ramps over a
// millisecond between sound and silence, so there are no clicks. Frequencies of 20 kHz
// and more are silence, as on the speaker. Not thread-safe: the caller serialises.
#pragma once

#include <deque>
#include <optional>

#include "console/backend.h"

namespace console {

class SquareWave {
 public:
  static constexpr float volume = 0.2f;
  static constexpr double highest_audible_hz = 20000;

  explicit SquareWave(int sample_rate);

  int sample_rate() const { return sample_rate_; }

  // Queues a tone; `now_ms` is the back-end's clock when it is queued.
  void play(const Tone& tone, double now_ms);
  // Forgets the queued tones; the sounding one ramps down from here.
  void stop();
  // The next `count` samples, from -volume to volume.
  void fill(float* samples, int count);
  // Nothing queued, nothing sounding, the amplitude at rest.
  bool silent() const { return !current_ && queue_.empty() && gain_ == 0; }

 private:
  struct QueuedTone {
    double frequency_hz = 0;
    long long duration_samples = 0;
    long long silence_before_samples = 0;
    // True: the silence counts from the end of the tone before, on the stream (some of
    // it may already have passed while the line was idle). False: the line was idle and
    // the silence counts from when the stream takes the tone up.
    bool after_previous = false;
  };

  long long samples_of(double milliseconds) const;
  float next_sample();

  int sample_rate_;
  double ramp_step_;  // the change of gain a sample: a millisecond from 0 to 1
  std::deque<QueuedTone> queue_;
  double last_end_ms_ = 0;  // end of the last queued tone, on the back-end's clock

  std::optional<QueuedTone> current_;
  long long silence_left_ = 0;
  long long tone_left_ = 0;
  long long idle_samples_ = 0;  // since the end of the last tone
  double oscillator_hz_ = 0;
  double phase_ = 0;  // in cycles, [0, 1)
  double gain_ = 0;   // the ramped amplitude, 0-1
};

}  // namespace console
