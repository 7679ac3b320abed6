/*
 * Records pictures into a GIF file, decodes it again and compares each frame's rectangle, delay
 * and resulting screen with what was shown. Most tests drive a Recording by hand: they set a
 * picture in a small source, call show with the start and end of its time in milliseconds, each
 * span starting where the last one ended, and call finish before decoding. The last tests put a
 * RecordingBackend between a console and another back-end. Delays are in hundredths of a second,
 * so 20 ms is 2.
 */
#include "console/recording.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "gif_reading.h"
#include "text_only_backend.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// The shown size the tests record at: a 160x120 picture fills its 4:3 area inside the
// border one for one, so a picture's pixel (x, y) is the recording's (x + 2, y + 1).
constexpr int shown_w = 164;
constexpr int shown_h = 123;
// Inside 164x123 this leaves two border columns on each side, one row above and two below.
constexpr int picture_w = 160;
constexpr int picture_h = 120;

// Frames drawn in these four colours are expected to manage with the file's global table of 16.
constexpr Rgb black = 0x000000, red = 0xAA0000, white = 0xFFFFFF, blue = 0x0000AA;
constexpr Rgb ega_dark_green = 0x005500;  // a colour of the 64-colour mode, not one of the 16

// Position in the picture itself; the recording's rectangle lies 2 further right and 1 further
// down.
struct Block {
  int x, y, width, height;
  Rgb colour;
};

// Blocks are painted in order, so a later one covers an earlier one. They must lie wholly inside
// the picture, since nothing here clips them.
Image picture(std::initializer_list<Block> blocks, Rgb fill = black) {
  Image image;
  image.resize(picture_w, picture_h, fill);
  for (const Block& block : blocks) {
    for (int y = block.y; y < block.y + block.height; ++y) {
      for (int x = block.x; x < block.x + block.width; ++x) image.at(x, y) = block.colour;
    }
  }
  return image;
}

// A source of pictures the test sets; a hidden phase makes the picture blink.
class Pictures final : public FrameSource {
 public:
  // Raises the generation on every call, even for an identical picture, so that the recording has
  // to compare pixels to find that nothing changed. Leaving out `hidden` ends any blinking set
  // before.
  void set(Image active, Rgb border = black, std::optional<Image> hidden = std::nullopt) {
    active_ = std::move(active);
    border_ = border;
    hidden_ = std::move(hidden);
    ++generation_;
  }
  // Another picture under the same generation, as a chained program's new console may
  // start with the number the last one had.
  void set_keeping_generation(Image active) { active_ = std::move(active); }

  // The hidden phase is used only when blinking text is off and such a picture was given; the
  // border is the same in both phases.
  void compose(Frame& frame, bool blink_visible) const override {
    frame.active = blink_visible || !hidden_ ? active_ : *hidden_;
    frame.border = border_;
  }
  std::uint64_t generation() const override { return generation_; }
  std::string screen_text() const override { return ""; }

  // Gives the expected recording of the current picture, through the same scaling to the shown
  // size. Call it before the next set, which replaces that picture.
  Image shown(bool blink_visible = true) const {
    Frame frame;
    compose(frame, blink_visible);
    Image out;
    render_shown(frame, out, shown_w, shown_h);
    return out;
  }

 private:
  // Black from the start, so a source can be recorded before anything is set.
  Image active_ = picture({});
  Rgb border_ = black;
  std::optional<Image> hidden_;
  std::uint64_t generation_ = 0;
};

using septet::testing::GifFile;
using septet::testing::GifFrame;

// Later frames may cover just a small rectangle, so each frame must stay on the screen for the
// next to build on. A failed read is reported but does not end the test; callers check the number
// of frames before indexing.
GifFile decode(const fs::path& path) {
  GifFile file = septet::testing::read_gif(path);
  EXPECT_TRUE(file.read) << file.error;
  for (const GifFrame& frame : file.frames) EXPECT_TRUE(frame.stays);
  return file;
}

// Gives each test a directory of its own, removed with its contents. A recording is a local of the
// test body, so it is destroyed before the removal.
class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so it needs a writable string, which then
    // holds the real path.
    std::string pattern = (fs::temp_directory_path() / "septet-recording-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }
  // The same path on each call: a second recording in one test takes the place of the first.
  fs::path gif() const { return directory_ / "run.gif"; }

  fs::path directory_;
};

TEST_F(RecordingTest, FramesAreThePicturesStandingAtFrameTimesWithTheirChangedRectangles) {
  Pictures source;
  Recording recording(gif().string(), shown_w, shown_h);
  source.set(picture({}));
  recording.show(source, 0, 50);  // frames at 0, 20 and 40 ms
  // Rendered now, because the next set replaces the picture that frame 0 must match.
  const Image first = source.shown();
  source.set(picture({{10, 10, 10, 10, red}}));
  recording.show(source, 50, 55);  // no frame time: never seen
  source.set(picture({{30, 20, 5, 5, white}}));
  recording.show(source, 55, 100);  // first seen at 60 ms
  const Image second = source.shown();
  recording.show(source, 100, 200);
  source.set(picture({{30, 20, 5, 5, white}}));  // a new generation that looks the same
  recording.show(source, 200, 300);
  source.set(picture({{30, 20, 5, 5, white}}), blue);  // the border changes: all of it
  recording.show(source, 300, 305);                    // just the frame at 300
  const Image third = source.shown();
  recording.finish(&source, 400);
  ASSERT_EQ(recording.error(), std::nullopt);

  const GifFile decoded = decode(gif());
  EXPECT_EQ(decoded.width, shown_w);
  EXPECT_EQ(decoded.height, shown_h);
  EXPECT_EQ(decoded.global_colours, 16);
  ASSERT_EQ(decoded.frames.size(), 3u);
  // The delays follow from the first frame time at which each look was seen: 0 to 60 ms is 6, 60
  // to 300 is 24, 300 to 400 is 10. The identical picture set at 200 ms only lengthens the second
  // frame. The white block at (30, 20) lands at (32, 21).
  struct Expected {
    int left, top, width, height, delay_cs;
    const Image& screen;
  } expected[] = {{0, 0, shown_w, shown_h, 6, first},
                  {32, 21, 5, 5, 24, second},  // only the block that appeared
                  {0, 0, shown_w, shown_h, 10, third}};
  for (std::size_t i = 0; i < decoded.frames.size(); ++i) {
    SCOPED_TRACE(i);
    const GifFrame& frame = decoded.frames[i];
    EXPECT_EQ(frame.left, expected[i].left);
    EXPECT_EQ(frame.top, expected[i].top);
    EXPECT_EQ(frame.width, expected[i].width);
    EXPECT_EQ(frame.height, expected[i].height);
    EXPECT_EQ(frame.delay_cs, expected[i].delay_cs);
    // The screen is the full picture after this frame is laid over the earlier ones, so a
    // rectangle that is too small shows up here as stale pixels.
    EXPECT_EQ(frame.screen.pixels, expected[i].screen.pixels);
    EXPECT_FALSE(frame.own_colours);
  }
  EXPECT_EQ(recording.frames_written(), 3u);
}

TEST_F(RecordingTest, TheFinalPictureComesLastForAFrameAndAnUnchangedOneAddsItsTime) {
  for (const bool changed_at_the_end : {true, false}) {
    SCOPED_TRACE(changed_at_the_end);
    Pictures source;
    Recording recording(gif().string(), shown_w, shown_h);
    recording.show(source, 0, 100);
    // Set after the last show, so only finish can see it.
    if (changed_at_the_end) source.set(picture({{0, 0, 3, 3, white}}));
    recording.finish(&source, 100);
    const GifFile decoded = decode(gif());
    ASSERT_EQ(decoded.frames.size(), changed_at_the_end ? 2u : 1u);
    EXPECT_EQ(decoded.frames[0].delay_cs, 10);
    EXPECT_EQ(decoded.frames.back().screen.pixels, source.shown().pixels);
    if (changed_at_the_end) {
      // The final picture has no time of its own, as the run ends at the moment it appears; it
      // gets one frame interval.
      EXPECT_EQ(decoded.frames[1].delay_cs, Recording::frame_interval_cs);
    }
  }
}

TEST_F(RecordingTest, BlinkingTextBlinksAtTheWindowsPaceInItsOwnRectangle) {
  Pictures source;
  // The hidden phase is all black, so the two phases differ in the 8x2 block alone.
  source.set(picture({{20, 30, 8, 2, white}}), black, picture({}));
  Recording recording(gif().string(), shown_w, shown_h);
  recording.show(source, 0, 1000);
  recording.finish(&source, 1000);
  const GifFile decoded = decode(gif());
  // 250 ms each way on frames 20 ms apart: the flips are seen at 260, 500 and 760 ms.
  std::vector<int> delays;
  for (const auto& frame : decoded.frames) delays.push_back(frame.delay_cs);
  EXPECT_EQ(delays, (std::vector<int>{26, 24, 26, 24}));
  ASSERT_EQ(decoded.frames.size(), 4u);
  for (std::size_t i = 0; i < decoded.frames.size(); ++i) {
    SCOPED_TRACE(i);
    // Even frames show the text and odd ones hide it, starting from visible.
    EXPECT_EQ(decoded.frames[i].screen.pixels, source.shown(i % 2 == 0).pixels);
    if (i > 0) {
      EXPECT_EQ(decoded.frames[i].left, 22);
      EXPECT_EQ(decoded.frames[i].top, 31);
      EXPECT_EQ(decoded.frames[i].width, 8);
      EXPECT_EQ(decoded.frames[i].height, 2);
    }
  }
}

// Only the colours inside a frame's changed rectangle count: in the third frame the green block is
// still on the screen but lies outside the rectangle.
TEST_F(RecordingTest, AColourBeyondTheSixteenComesWithTheFramesOwnTable) {
  Pictures source;
  Recording recording(gif().string(), shown_w, shown_h);
  recording.show(source, 0, 20);
  source.set(picture({{5, 5, 4, 4, ega_dark_green}}));
  recording.show(source, 20, 40);
  source.set(picture({{5, 5, 4, 4, ega_dark_green}, {40, 40, 2, 2, red}}));
  recording.show(source, 40, 60);
  recording.finish(&source, 60);
  const GifFile decoded = decode(gif());
  ASSERT_EQ(decoded.frames.size(), 3u);
  EXPECT_FALSE(decoded.frames[0].own_colours);
  EXPECT_TRUE(decoded.frames[1].own_colours);
  EXPECT_FALSE(decoded.frames[2].own_colours) << "the red block alone needs no table of its own";
  EXPECT_EQ(decoded.frames[2].screen.pixels, source.shown().pixels);
}

// A GIF delay is a 16-bit number, at most 65535. Two full delays make 131070, which leaves 18930
// of the 150000 for a third frame.
TEST_F(RecordingTest, AStandLongerThanAFrameDelayCanHoldGoesOnInFramesThatAddUp) {
  Pictures source;
  // A colour outside the 16, so the frames that carry the time on must also keep it right.
  source.set(picture({{1, 1, 2, 2, ega_dark_green}}));
  Recording recording(gif().string(), shown_w, shown_h);
  recording.show(source, 0, 1'500'000);  // 25 minutes: 150000 hundredths
  recording.finish(&source, 1'500'000);
  const GifFile decoded = decode(gif());
  EXPECT_EQ(decoded.frames.size(), 3u);
  EXPECT_EQ(decoded.total_delay_cs(), 150'000);
  for (const auto& frame : decoded.frames) EXPECT_EQ(frame.screen.pixels, source.shown().pixels);
}

TEST_F(RecordingTest, AnotherSourceUnderTheSameGenerationIsComposedAgain) {
  Pictures source;
  Recording recording(gif().string(), shown_w, shown_h);
  recording.show(source, 0, 40);
  // Must come before the next show: the generation stays the same, so the number alone gives no
  // sign of the new picture.
  recording.source_changed();
  source.set_keeping_generation(picture({{0, 0, 72, 54, white}}));
  recording.show(source, 40, 80);
  recording.finish(&source, 80);
  const GifFile decoded = decode(gif());
  ASSERT_EQ(decoded.frames.size(), 2u);
  EXPECT_EQ(decoded.frames[1].screen.pixels, source.shown().pixels);
}

// A file that cannot be opened makes the constructor throw, but once recording runs, a write
// failure is kept in error() so that the recorded program goes on.
TEST_F(RecordingTest, FailuresAreKeptNotThrown) {
  EXPECT_THROW(Recording((directory_ / "missing" / "run.gif").string(), shown_w, shown_h), GifError);
  Pictures source;
  // This Linux device can be opened, but every write to it fails as if the disk were full.
  Recording full("/dev/full", shown_w, shown_h);
  // Many changing frames, each 20 ms long, since buffered output may fail only after several of
  // them. The 100 frames end at 2000 ms, the time given to finish.
  for (int i = 0; i < 100; ++i) {
    source.set(picture({{i % 70, i % 50, 2, 2, white}}));
    EXPECT_NO_THROW(full.show(source, i * 20.0, i * 20.0 + 20));
  }
  EXPECT_NO_THROW(full.finish(&source, 2000));
  ASSERT_TRUE(full.error().has_value());
  EXPECT_NE(full.error()->find("cannot write /dev/full"), std::string::npos) << *full.error();
}

// A program's animation on the headless back-end, recorded through RecordingBackend:
// one frame per step at the steps' pace, each the picture the step left on the screen.
TEST_F(RecordingTest, AHeadlessAnimationIsRecordedStepByStepOnTheVirtualClock) {
  HeadlessBackend headless(parse_key_script("{wait:1000}x"));
  std::vector<Image> steps;
  Recording recording(gif().string(), shown_width, shown_height);
  RecordingBackend backend(headless, recording);
  Console console(backend, ConsoleSettings{});
  // Called at each pause, when a step's drawing is complete; the pictures kept here are what the
  // recorded frames must match. The lambda refers to the console and the steps, so both must
  // outlive the pauses.
  headless.on_pause([&](double) {
    Frame frame;
    console.compose(frame, true);
    render_shown(frame, steps.emplace_back(), shown_width, shown_height);
  });
  console.screen(1);
  for (int step = 0; step < 4; ++step) {
    // The boxes start 20 apart and reach 10 further, so they never touch and each step changes
    // only its own box.
    console.line(20.0f * step, 50, 20.0f * step + 10, 60, {.colour = 3, .shape = graphics::LineShape::filled_box});
    console.pause_ms(100);
  }
  // Drawn after the last pause, so it is in none of the kept steps and makes the one extra frame.
  console.print("done");
  console.read_key();  // the script's wait counts from here: the key comes at 1400 ms
  recording.finish(&console, headless.now_ms());
  ASSERT_EQ(recording.error(), std::nullopt);

  const GifFile decoded = decode(gif());
  ASSERT_EQ(decoded.frames.size(), steps.size() + 1);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(decoded.frames[i].delay_cs, 10);
    EXPECT_EQ(decoded.frames[i].screen.pixels, steps[i].pixels);
    if (i > 0) {
      EXPECT_LT(decoded.frames[i].width, shown_width / 4) << "only the new box";
    }
  }
  EXPECT_EQ(decoded.frames.back().delay_cs, 100);
  // Four steps of 10 and the wait of 100 for the key: the recording follows the virtual clock, not
  // the time the test takes.
  EXPECT_EQ(decoded.total_delay_cs(), 140);
}

// A recorded run shows what the back-end it records shows: no graphics where only text
// is shown (the terminal), where a graphics mode ends the run as without the recording.
TEST_F(RecordingTest, TheRecordedBackEndSaysWhetherItShowsGraphics) {
  HeadlessBackend headless(parse_key_script(""));
  septet::testing::TextOnlyBackend text_only(headless);
  Recording recording(gif().string(), shown_width, shown_height);
  // The wrapper passes on the answer of the back-end it wraps; the same recording is used for both
  // wrappers, so only that back-end makes the difference.
  RecordingBackend recorded_text(text_only, recording);
  EXPECT_FALSE(recorded_text.shows_graphics());
  Console console(recorded_text, ConsoleSettings{});
  EXPECT_THROW(console.screen(1), RunEnded);
  // The refused mode change must leave the console in text mode.
  EXPECT_EQ(console.screen_mode(), 0);
  RecordingBackend recorded_headless(headless, recording);
  EXPECT_TRUE(recorded_headless.shows_graphics());
}

}  // namespace
}  // namespace console
