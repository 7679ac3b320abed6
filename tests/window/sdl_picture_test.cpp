// The window's picture at a size that is no whole scale, on SDL's dummy video driver
// (the window surface is plain memory): a console draws one-pixel lines, and every line
// of mode 2's columns and of mode 9's rows must be in the picture, whether the window
// redrew all of it or only the part that changed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/picture_scaler.h"
#include "console/sdl/sdl_backend.h"

namespace {

using console::Image;
using console::Rectangle;
using console::Rgb;

// An odd size, no whole scale: the picture is the largest 4:3 rectangle in it,
// 1001x750 at the top, one row of black bar below.
constexpr int window_width = 1001;
constexpr int window_height = 751;
constexpr Rectangle picture_rectangle{0, 0, 1001, 750};

class SdlPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend_.emplace(console::WindowOptions{1, false, "picture"});
    for (Uint32 id = 1; id < 64 && window_ == nullptr; ++id) {
      SDL_Window* window = SDL_GetWindowFromID(id);
      if (window != nullptr && std::strcmp(SDL_GetWindowTitle(window), "picture") == 0) window_ = window;
    }
    ASSERT_NE(window_, nullptr);
    SDL_SetWindowSize(window_, window_width, window_height);
    console_.emplace(*backend_);
  }
  void TearDown() override {
    console_.reset();
    backend_.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }

  // Lets the window show the console's picture (a pause of two display frames: the
  // next frame is due within one) and returns the picture rectangle of the window's
  // surface.
  Image shown() {
    console::KeyQueue keys;
    backend_->wait_until(backend_->now_ms() + 2 * backend_->frame_interval_ms(), keys);
    Image picture;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->w != window_width || surface->h != window_height ||
        surface->format->BytesPerPixel != 4) {
      ADD_FAILURE() << "no window surface of " << window_width << "x" << window_height;
      return picture;
    }
    picture.resize(picture_rectangle.width, picture_rectangle.height);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        Uint32 value = 0;
        std::memcpy(&value,
                    static_cast<const Uint8*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y + picture_rectangle.y) * surface->pitch +
                        static_cast<std::ptrdiff_t>(x + picture_rectangle.x) * 4,
                    sizeof value);
        Uint8 red = 0;
        Uint8 green = 0;
        Uint8 blue = 0;
        SDL_GetRGB(value, surface->format, &red, &green, &blue);
        picture.at(x, y) = static_cast<Rgb>(red) << 16 | static_cast<Rgb>(green) << 8 | blue;
      }
    }
    return picture;
  }

  // What the console's picture is, drawn whole at the window's picture size.
  Image drawn_whole() {
    console::Frame frame;
    console_->compose(frame, true);
    console::PictureScaler scaler;
    scaler.lay_out(frame.active.width, frame.active.height, picture_rectangle.width, picture_rectangle.height,
                   console::Sampling::sharp);
    Image picture;
    picture.resize(picture_rectangle.width, picture_rectangle.height);
    scaler.render(frame, Rectangle{0, 0, picture.width, picture.height}, picture.pixels.data(),
                  static_cast<std::size_t>(picture.width));
    return picture;
  }

  // Lit (nearer white) or dark along the middle of the area, across (vertical lines) or
  // down: the lengths of the runs of each, and whether the first is lit.
  static std::vector<int> runs_across(const Image& picture, bool vertical, bool& first_lit) {
    const Rectangle area = console::shown_area(picture.width, picture.height);
    std::vector<int> runs;
    bool previous = false;
    for (int i = 0; i < (vertical ? area.width : area.height); ++i) {
      const Rgb pixel =
          vertical ? picture.at(area.x + i, area.y + area.height / 2) : picture.at(area.x + area.width / 2, area.y + i);
      const bool lit = (pixel & 0xFF) > 0x80;
      if (runs.empty()) first_lit = lit;
      if (runs.empty() || lit != previous) runs.push_back(0);
      ++runs.back();
      previous = lit;
    }
    return runs;
  }

  std::optional<console::SdlBackend> backend_;
  std::optional<console::Console> console_;
  SDL_Window* window_ = nullptr;
};

TEST_F(SdlPictureTest, EveryOnePixelLineIsInThePictureAfterWholeAndPartialRedraws) {
  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "mode 2's columns" : "mode 9's rows");
    console_->screen(vertical ? 2 : 9);
    const int lines = vertical ? 640 : 350;
    const auto line = [&](int at) {
      const auto position = static_cast<float>(at);
      if (vertical) {
        console_->line(position, 0, position, 199, console::graphics::LineOptions{1});
      } else {
        console_->line(0, position, 639, position, console::graphics::LineOptions{15});
      }
    };
    (void)shown();  // a new mode: the whole picture is drawn
    for (int first = 0; first < 2; ++first) {
      SCOPED_TRACE(first == 0 ? "even lines" : "odd lines");
      console_->clear();
      for (int at = first; at < lines; at += 2) line(at);
      const Image picture = shown();  // drawn again where the lines changed it
      bool first_lit = false;
      const std::vector<int> runs = runs_across(picture, vertical, first_lit);
      EXPECT_EQ(static_cast<int>(runs.size()), lines);
      EXPECT_EQ(first_lit, first == 0);
      EXPECT_TRUE(picture.pixels == drawn_whole().pixels);
    }
    // One even line more, between two lit odd ones: a narrow part is drawn again, and
    // the three lines make one run.
    line(lines / 4 * 2);
    const Image picture = shown();
    bool first_lit = false;
    EXPECT_EQ(static_cast<int>(runs_across(picture, vertical, first_lit).size()), lines - 2);
    EXPECT_TRUE(picture.pixels == drawn_whole().pixels);
  }
}

}  // namespace
