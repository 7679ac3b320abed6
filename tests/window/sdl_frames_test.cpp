// Drawing between waits, on SDL's dummy video driver: a picture that changes at every
// call of picture_changed, as a loop of line() calls changes the console's, must reach
// the window while the loop runs, at most once a frame; the events that arrive meanwhile
// (keys, a close) wait in order for the next poll.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/sdl/sdl_backend.h"

namespace {

using console::Key;
namespace keys = console::keys;

// A picture of one colour that changes with each generation.
class ChangingPicture : public console::FrameSource {
 public:
  void change() { ++generation_; }
  static console::Rgb colour_of(std::uint64_t generation) {
    return static_cast<console::Rgb>(generation * 0x9E3779u) & 0xFFFFFFu;
  }
  void compose(console::Frame& frame, bool /*blink_visible*/) const override {
    frame.border = 0;
    frame.active.resize(64, 48, colour_of(generation_));
  }
  std::uint64_t generation() const override { return generation_; }
  std::string screen_text() const override { return {}; }

 private:
  std::uint64_t generation_ = 1;
};

class SdlFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend_.emplace(console::WindowOptions{1, false, "frames"});
    backend_->attach(&picture_);
    console::KeyQueue keys;
    backend_->poll_keys(keys);  // the first picture
  }
  void TearDown() override {
    backend_.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }

  static std::optional<console::Rgb> window_middle() { return middle_of("frames"); }

 public:
  // The colour in the middle of the window of this title, as its surface holds it.
  static std::optional<console::Rgb> middle_of(const char* title) {
    for (Uint32 id = 1; id < 64; ++id) {
      SDL_Window* window = SDL_GetWindowFromID(id);
      if (window == nullptr || std::strcmp(SDL_GetWindowTitle(window), title) != 0) continue;
      SDL_Surface* surface = SDL_GetWindowSurface(window);
      if (surface == nullptr || surface->format->BytesPerPixel != 4) return std::nullopt;
      const Uint8* middle = static_cast<const Uint8*>(surface->pixels) +
                            static_cast<std::ptrdiff_t>(surface->h / 2) * surface->pitch +
                            static_cast<std::ptrdiff_t>(surface->w / 2) * 4;
      Uint32 value = 0;
      std::memcpy(&value, middle, sizeof value);
      Uint8 red = 0;
      Uint8 green = 0;
      Uint8 blue = 0;
      SDL_GetRGB(value, surface->format, &red, &green, &blue);
      return static_cast<console::Rgb>(red) << 16 | static_cast<console::Rgb>(green) << 8 | blue;
    }
    return std::nullopt;
  }

 protected:
  ChangingPicture picture_;
  std::optional<console::SdlBackend> backend_;
};

TEST_F(SdlFramesTest, ADrawingThatNeverWaitsIsShownAsItGoesAtMostOnceAFrame) {
  const double interval = backend_->frame_interval_ms();
  EXPECT_GE(interval, 1000.0 / 60 - 0.01);
  EXPECT_LE(interval, 1000.0 / 30 + 0.01);

  const std::uint64_t frames_before = backend_->frames_shown();
  const double start = backend_->now_ms();
  std::uint64_t frames = frames_before;
  int checked = 0;
  while (backend_->now_ms() - start < 6 * interval) {
    picture_.change();
    backend_->picture_changed();
    if (backend_->frames_shown() == frames) continue;
    frames = backend_->frames_shown();
    // A frame shows the picture as it was at that moment.
    ASSERT_EQ(window_middle(), std::optional<console::Rgb>(ChangingPicture::colour_of(picture_.generation())));
    ++checked;
  }
  const double elapsed = backend_->now_ms() - start;
  EXPECT_GE(checked, 1) << "nothing was shown while drawing for " << elapsed << " ms";
  EXPECT_LE(static_cast<double>(frames - frames_before), elapsed / interval + 1)
      << "more frames than the display shows in " << elapsed << " ms";
}

TEST_F(SdlFramesTest, PausesBetweenChangesShowThePictureAtMostOnceAFrame) {
  const double interval = backend_->frame_interval_ms();
  console::KeyQueue keys;
  const std::uint64_t frames_before = backend_->frames_shown();
  const double start = backend_->now_ms();
  while (backend_->now_ms() - start < 8 * interval) {
    picture_.change();
    backend_->wait_until(backend_->now_ms() + 2, keys);
  }
  const double elapsed = backend_->now_ms() - start;
  const auto frames = static_cast<double>(backend_->frames_shown() - frames_before);
  EXPECT_GE(frames, 2) << "the pauses showed nothing in " << elapsed << " ms";
  EXPECT_LE(frames, elapsed / interval + 1) << "more frames than the display shows in " << elapsed << " ms";
}

TEST_F(SdlFramesTest, AKeyWaitShowsTheLastChangeBeforeItSleeps) {
  // A frame now, then a change too soon after it to be shown at once.
  picture_.change();
  backend_->show_frame_now();
  picture_.change();
  console::KeyQueue keys;
  backend_->poll_keys(keys);
  const console::Rgb last = ChangingPicture::colour_of(picture_.generation());
  ASSERT_NE(window_middle(), std::optional<console::Rgb>(last));

  // A key typed from SDL's timer thread while the wait sleeps; what the window showed
  // then is what it showed while it slept.
  std::optional<console::Rgb> shown_while_asleep;
  const SDL_TimerID timer = SDL_AddTimer(
      200,
      [](Uint32 /*interval*/, void* seen) -> Uint32 {
        *static_cast<std::optional<console::Rgb>*>(seen) = window_middle();
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        typed.text.text[0] = 'k';
        SDL_PushEvent(&typed);
        return 0;
      },
      &shown_while_asleep);
  ASSERT_NE(timer, 0) << SDL_GetError();
  backend_->wait_for_key(keys);
  EXPECT_EQ(keys.pop(), std::optional<Key>(keys::character('k')));
  EXPECT_EQ(shown_while_asleep, std::optional<console::Rgb>(last));
}

TEST_F(SdlFramesTest, KeysAndACloseDuringADrawingWaitInOrderForTheNextPoll) {
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::strncpy(typed.text.text, "ab", sizeof typed.text.text - 1);
  SDL_PushEvent(&typed);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);

  // Draws until a frame has been shown: its events were looked at then, and none of them
  // may be lost or end the drawing.
  const std::uint64_t frames_before = backend_->frames_shown();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (backend_->frames_shown() == frames_before && std::chrono::steady_clock::now() < deadline) {
    picture_.change();
    ASSERT_NO_THROW(backend_->picture_changed());
  }
  ASSERT_GT(backend_->frames_shown(), frames_before);

  console::KeyQueue queue;
  EXPECT_THROW(backend_->poll_keys(queue), console::RunEnded);
  EXPECT_EQ(queue.pop(), std::optional<Key>(keys::character('a')));
  EXPECT_EQ(queue.pop(), std::optional<Key>(keys::character('b')));
  EXPECT_TRUE(queue.empty());
}

}  // namespace

namespace {

TEST(SdlFirstPictureTest, NothingIsShownBeforeTheProgramsFirstPicture) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    console::SdlBackend backend(console::WindowOptions{1, false, "frames"});
    console::KeyQueue keys;
    backend.poll_keys(keys);
    backend.wait_until(backend.now_ms() + 20, keys);
    EXPECT_EQ(backend.frames_shown(), 0U) << "a frame before there was a picture to show";

    ChangingPicture picture;
    backend.attach(&picture);
    backend.poll_keys(keys);
    EXPECT_EQ(backend.frames_shown(), 1U);
    EXPECT_EQ(SdlFramesTest::middle_of("frames"), std::optional<console::Rgb>(ChangingPicture::colour_of(1)));
  }
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
