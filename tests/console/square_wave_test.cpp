#include "console/sound/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace console {
namespace {

constexpr int rate = 48000;
constexpr double samples_per_ms = rate / 1000.0;

std::vector<float> take(SquareWave& wave, int count) {
  std::vector<float> samples(static_cast<std::size_t>(count));
  wave.fill(samples.data(), count);
  return samples;
}

// The sounding stretches of a stream: first sample and length, with the one-millisecond
// ramps counted in.
struct Stretch {
  int start = 0;
  int length = 0;
};
std::vector<Stretch> stretches(const std::vector<float>& samples) {
  std::vector<Stretch> found;
  for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
    if (samples[static_cast<std::size_t>(i)] == 0.0f) continue;
    if (found.empty() || found.back().start + found.back().length < i - 2) found.push_back({i, 0});
    found.back().length = i - found.back().start + 1;
  }
  return found;
}

TEST(SquareWave, TonesSoundForTheirLengthWithTheScheduledGapCountedOnTheStream) {
  SquareWave wave(rate);
  // Queued at time 0: 100 ms of A, then 50 ms of silence, then 100 ms of A again.
  wave.play(Tone{0, 440, 100}, 0);
  wave.play(Tone{150, 440, 100}, 0);
  // The stream is taken up late (the output's latency): the gap still counts from the
  // end of the first tone on the stream.
  const std::vector<float> samples = take(wave, static_cast<int>(400 * samples_per_ms));
  const std::vector<Stretch> sounded = stretches(samples);
  ASSERT_EQ(sounded.size(), 2u);
  EXPECT_NEAR(sounded[0].start, 0, 2);
  EXPECT_NEAR(sounded[0].length, 101 * samples_per_ms, samples_per_ms);  // the ramp down
  EXPECT_NEAR(sounded[1].start, 150 * samples_per_ms, samples_per_ms);
  EXPECT_TRUE(wave.silent());
}

TEST(SquareWave, ATonePlayedOnAnIdleLineWaitsItsGapFromWhenTheStreamTakesItUp) {
  SquareWave wave(rate);
  take(wave, rate);                      // a second of silence passes on the stream
  wave.play(Tone{1020, 880, 10}, 1000);  // 20 ms from now on the back-end's clock
  const std::vector<Stretch> sounded = stretches(take(wave, static_cast<int>(100 * samples_per_ms)));
  ASSERT_EQ(sounded.size(), 1u);
  EXPECT_NEAR(sounded[0].start, 20 * samples_per_ms, 2);
}

TEST(SquareWave, PitchLoudnessAndNoClicks) {
  SquareWave wave(rate);
  wave.play(Tone{0, 1000, 100}, 0);
  const std::vector<float> samples = take(wave, static_cast<int>(100 * samples_per_ms));
  int rising = 0;
  float loudest = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    rising += samples[i - 1] <= 0 && samples[i] > 0;
    loudest = std::max(loudest, std::fabs(samples[i]));
  }
  EXPECT_NEAR(rising, 100, 1);  // 1000 Hz for 100 ms
  EXPECT_FLOAT_EQ(loudest, SquareWave::volume);
  // The start ramps up over a millisecond.
  EXPECT_LT(std::fabs(samples[1]), SquareWave::volume / 10);
}

TEST(SquareWave, StopForgetsTheQueueAndRampsTheSoundingToneDown) {
  SquareWave wave(rate);
  wave.play(Tone{0, 440, 1000}, 0);
  wave.play(Tone{1000, 440, 1000}, 0);
  take(wave, static_cast<int>(10 * samples_per_ms));
  wave.stop();
  const std::vector<float> after = take(wave, static_cast<int>(500 * samples_per_ms));
  const std::vector<Stretch> sounded = stretches(after);
  ASSERT_EQ(sounded.size(), 1u);
  EXPECT_LE(sounded[0].length, samples_per_ms + 1);  // the ramp down, then nothing
  EXPECT_TRUE(wave.silent());
}

TEST(SquareWave, InaudibleAndZeroFrequenciesAreSilence) {
  SquareWave wave(rate);
  wave.play(Tone{0, 0, 50}, 0);
  wave.play(Tone{50, 20000, 50}, 0);
  wave.play(Tone{100, 30000, 50}, 0);
  EXPECT_TRUE(stretches(take(wave, static_cast<int>(200 * samples_per_ms))).empty());
}

}  // namespace
}  // namespace console
