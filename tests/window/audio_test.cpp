// The speaker through SDL's disk audio driver: what the window back-end plays is
// written to a file as raw samples (mono 32-bit float at 44100 Hz, the format it
// opens), and the file shows the tones' pitch, length and spacing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/sdl/sdl_backend.h"

namespace {

constexpr double sample_rate = 44100;

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
 public:
  void set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name.c_str(), value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::vector<float> read_samples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

// A stretch of sound: from its first non-zero sample to its last one before at least
// `quiet` zero samples.
struct Sound {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last non-zero sample
};

std::optional<Sound> next_sound(const std::vector<float>& samples, std::size_t from, std::size_t quiet = 1000) {
  std::size_t at = from;
  while (at < samples.size() && samples[at] == 0.0f) ++at;
  if (at == samples.size()) return std::nullopt;
  Sound sound{at, at};
  std::size_t zeros = 0;
  for (; at < samples.size() && zeros < quiet; ++at) {
    if (samples[at] == 0.0f) {
      ++zeros;
    } else {
      zeros = 0;
      sound.end = at + 1;
    }
  }
  if (zeros < quiet) return std::nullopt;  // not ended yet
  return sound;
}

// Hertz from the sign changes of a square wave.
double frequency_hz(const std::vector<float>& samples, const Sound& sound) {
  int changes = 0;
  int sign = 0;
  for (std::size_t i = sound.begin; i < sound.end; ++i) {
    const int now = samples[i] > 0 ? 1 : samples[i] < 0 ? -1 : 0;
    if (now != 0 && sign != 0 && now != sign) ++changes;
    if (now != 0) sign = now;
  }
  return changes / 2.0 / (static_cast<double>(sound.end - sound.begin) / sample_rate);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() / ("septet-audio-" + std::to_string(getpid()) + ".raw")).string();
    environment_.set("SDL_VIDEODRIVER", "dummy");
    environment_.set("SDL_AUDIODRIVER", "disk");
    environment_.set("SDL_DISKAUDIOFILE", path_);
    environment_.set("SDL_DISKAUDIODELAY", "1");  // a 512-sample buffer a millisecond: faster than real time
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // The driver writes as the stream advances; waits (on the back-end's events) until two
  // sounds and some silence after them are on disk, then closes the device and returns
  // the samples.
  std::vector<float> samples_of_two_sounds(std::unique_ptr<console::SdlBackend>& backend) {
    std::optional<Sound> second;
    console::KeyQueue keys;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!second && std::chrono::steady_clock::now() < deadline) {
      backend->wait_until(backend->now_ms() + 5, keys);
      const std::vector<float> samples = read_samples(path_);
      if (const std::optional<Sound> first = next_sound(samples, 0)) second = next_sound(samples, first->end);
    }
    EXPECT_TRUE(second.has_value()) << "the sound never reached the file";
    backend.reset();  // closes the device and the file
    return read_samples(path_);
  }

  std::string path_;
  ScopedEnvironment environment_;
};

TEST_F(AudioTest, TonesPlayAtTheirPitchForTheirLengthWithTheGapBetweenThem) {
  auto backend = std::make_unique<console::SdlBackend>(console::WindowOptions{1, false, "audio"});
  const double start_ms = backend->now_ms();
  backend->play_tone({start_ms, 440, 500});
  backend->play_tone({start_ms + 600, 880, 100});  // 100 ms after the first one ends
  const std::vector<float> samples = samples_of_two_sounds(backend);

  const std::optional<Sound> first = next_sound(samples, 0);
  ASSERT_TRUE(first.has_value());
  const std::optional<Sound> second = next_sound(samples, first->end);
  ASSERT_TRUE(second.has_value());
  EXPECT_FALSE(next_sound(samples, second->end).has_value()) << "more sound than two tones";

  // Each tone sounds for its length; the fade-out adds a millisecond.
  const double first_ms = static_cast<double>(first->end - first->begin) * 1000 / sample_rate;
  const double second_ms = static_cast<double>(second->end - second->begin) * 1000 / sample_rate;
  EXPECT_NEAR(first_ms, 500.5, 1.0);
  EXPECT_NEAR(second_ms, 100.5, 1.0);
  // The second starts 600 ms after the first, counted in the stream's samples.
  EXPECT_NEAR(static_cast<double>(second->begin - first->begin), 0.6 * sample_rate, 1.0);

  EXPECT_NEAR(frequency_hz(samples, *first), 440, 2.5);
  EXPECT_NEAR(frequency_hz(samples, *second), 880, 10);

  // A moderate volume, and a ramp instead of a click at the start and the end.
  float loudest = 0;
  for (std::size_t i = first->begin; i < first->end; ++i) loudest = std::max(loudest, std::fabs(samples[i]));
  EXPECT_GT(loudest, 0.05f);
  EXPECT_LT(loudest, 0.5f);
  EXPECT_LT(std::fabs(samples[first->begin]), loudest / 10);
  EXPECT_LT(std::fabs(samples[first->end - 1]), loudest / 10);
}

TEST_F(AudioTest, MusicStringPlaysItsNotesWithExactLengthsAndGaps) {
  auto backend = std::make_unique<console::SdlBackend>(console::WindowOptions{1, false, "audio"});
  {
    console::Console console(*backend);
    // A normal A (7/8 of 500 ms, then 62.5 ms of silence) and a legato A of 500 ms.
    console.play("MBT120O3L4MNAMLA");
  }
  const std::vector<float> samples = samples_of_two_sounds(backend);
  const std::optional<Sound> first = next_sound(samples, 0);
  ASSERT_TRUE(first.has_value());
  const std::optional<Sound> second = next_sound(samples, first->end);
  ASSERT_TRUE(second.has_value());
  EXPECT_NEAR(static_cast<double>(first->end - first->begin) * 1000 / sample_rate, 437.5 + 0.5, 1.0);
  EXPECT_NEAR(static_cast<double>(second->end - second->begin) * 1000 / sample_rate, 500 + 0.5, 1.0);
  // The second note starts one whole note length after the first: no drift, no gap.
  EXPECT_NEAR(static_cast<double>(second->begin - first->begin), 0.5 * sample_rate, 1.0);
  EXPECT_NEAR(frequency_hz(samples, *first), 440, 2.5);
  EXPECT_NEAR(frequency_hz(samples, *second), 440, 2.5);
}

TEST_F(AudioTest, TheDeviceIsOpenOnlyWhileThereIsSoundAndOpensAgainForTheNextTone) {
  auto backend = std::make_unique<console::SdlBackend>(console::WindowOptions{1, false, "audio"});
  EXPECT_FALSE(backend->sound_device_open()) << "a run that plays nothing needs no device";
  backend->play_tone({backend->now_ms(), 440, 50});
  EXPECT_TRUE(backend->sound_device_open());
  console::KeyQueue keys;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (backend->sound_device_open() && std::chrono::steady_clock::now() < deadline) {
    backend->wait_until(backend->now_ms() + 20, keys);
  }
  ASSERT_FALSE(backend->sound_device_open()) << "the device stayed open in silence";

  // The device opens again (the disk driver starts its file afresh) and plays the next
  // tone whole, ramped up from rest.
  backend->play_tone({backend->now_ms(), 880, 100});
  EXPECT_TRUE(backend->sound_device_open());
  std::optional<Sound> sound;
  while (!sound && std::chrono::steady_clock::now() < deadline) {
    backend->wait_until(backend->now_ms() + 5, keys);
    sound = next_sound(read_samples(path_), 0);
  }
  ASSERT_TRUE(sound.has_value()) << "the second tone never reached the file";
  backend.reset();
  const std::vector<float> samples = read_samples(path_);
  EXPECT_NEAR(static_cast<double>(sound->end - sound->begin) * 1000 / sample_rate, 100.5, 1.0);
  EXPECT_NEAR(frequency_hz(samples, *sound), 880, 10);
  EXPECT_LT(std::fabs(samples[sound->begin]), 0.02f);
}

TEST_F(AudioTest, WithoutAnAudioDeviceTheRunIsSilentAndQuiet) {
  // ALSA without its sound card reports at length on standard error.
  environment_.set("SDL_AUDIODRIVER", "alsa");
  environment_.set("ALSA_CARD", "septet-no-such-card");
  testing::internal::CaptureStderr();
  {
    console::SdlBackend backend(console::WindowOptions{1, false, "audio"});
    backend.play_tone({backend.now_ms(), 440, 50});
    backend.stop_sound();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
