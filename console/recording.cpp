/*
 * Turns the pictures a source shows over time into GIF frames that hold only what changed. The
 * back-end wrapper reports time spans to show(), which composes the picture if it is new and
 * commits it, along with its blink flips, at whole frame numbers. A committed picture is held back
 * until a different one arrives at a later frame, since only then is its delay known; finish()
 * writes the last one. A failure drops the writer, and show() and finish() then return at once.
 */
#include "console/recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "console/graphics/palette.h"

namespace console {

namespace {

long long first_frame_at_or_after(double time_ms) {
  return static_cast<long long>(std::ceil(time_ms / Recording::frame_interval_ms));
}

double frame_time_ms(long long frame) { return static_cast<double>(frame) * Recording::frame_interval_ms; }

// The blink phase at a frame time, in whole milliseconds: visible in the first half of
// every 500 ms, as in the window.
constexpr long long frame_ms = static_cast<long long>(Recording::frame_interval_ms);
constexpr long long phase_ms = static_cast<long long>(Recording::blink_phase_ms);
static_assert(frame_ms == Recording::frame_interval_ms && phase_ms == Recording::blink_phase_ms);

// The result is also the index into phases_. Frame 12 is at 240 ms, and 240 / 250 = 0, so it is
// visible (1); frame 13 is at 260 ms, so it is hidden (0).
int blink_phase_at(long long frame) { return (frame * frame_ms / phase_ms) % 2 == 0 ? 1 : 0; }

}  // namespace

// The table is filled before the writer gets it, and in order, so the classic colours hold indexes
// 0 to 15; write_rectangle relies on that.
Recording::Recording(const std::string& path, int width, int height) : width_(width), height_(height) {
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb rgb = graphics::classic_colour(colour).packed();
    colour_indexes_.emplace(rgb, static_cast<std::uint8_t>(colours_.size()));
    colours_.push_back(rgb);
  }
  writer_ = std::make_unique<GifWriter>(path, width, height, colours_);
}

Recording::~Recording() = default;

void Recording::fail(const std::string& message) {
  if (!error_) error_ = message;
  writer_.reset();  // closes what was written
}

std::uint8_t Recording::colour_index(Rgb rgb) {
  auto found = colour_indexes_.find(rgb);
  if (found == colour_indexes_.end()) {
    // Indexes are single bytes: 256 colours use up 0 to 255, and one more would wrap round to 0.
    if (colours_.size() == 256) throw GifError("the run showed more than 256 colours");
    found = colour_indexes_.emplace(rgb, static_cast<std::uint8_t>(colours_.size())).first;
    colours_.push_back(rgb);
  }
  return found->second;
}

Recording::Pixels Recording::shown_indexes(const Frame& frame) {
  // The frame's colours become indexes at the screen's own size, and render_shown,
  // which only moves pixels, scales the indexes as it would scale the colours.
  const Image& active = frame.active;
  indexes_.border = colour_index(frame.border);
  indexes_.active.resize(active.width, active.height);
  Rgb last = colours_[0];
  Rgb last_index = 0;  // pictures come in runs of one colour: each run is looked up once
  for (std::size_t i = 0; i < active.pixels.size(); ++i) {
    if (active.pixels[i] != last) {
      last = active.pixels[i];
      last_index = colour_index(last);
    }
    indexes_.active.pixels[i] = last_index;
  }
  render_shown(indexes_, shown_, width_, height_);
  // Copied into a vector of its own, because the next composition overwrites shown_ while current_
  // and base_ may still hold this picture.
  return std::make_shared<const std::vector<std::uint8_t>>(shown_.pixels.begin(), shown_.pixels.end());
}

void Recording::compose(const FrameSource& source) {
  // A new serial marks pictures still held in current_ and base_ as older, so the shortcuts based
  // on phases_differ_ no longer apply to them.
  ++serial_;
  composed_ = true;
  composed_source_ = &source;
  composed_generation_ = source.generation();
  source.compose(frame_, /*blink_visible=*/true);
  source.compose(hidden_frame_, /*blink_visible=*/false);
  phases_[1] = Shown{shown_indexes(frame_), serial_, 1};
  phases_differ_ = false;
  if (hidden_frame_.border == frame_.border && hidden_frame_.active.width == frame_.active.width &&
      hidden_frame_.active.height == frame_.active.height && hidden_frame_.active.pixels == frame_.active.pixels) {
    phases_[0] = phases_[1];  // nothing blinks
    return;
  }
  phases_[0] = Shown{shown_indexes(hidden_frame_), serial_, 0};
  // Decided on the shown pixels, not on the frames: a difference that does not survive the scaling
  // is no blink, and show() then adds no flips.
  phases_differ_ = *phases_[0].pixels != *phases_[1].pixels;
  if (phases_differ_) phase_rectangle_ = difference(*phases_[1].pixels, *phases_[0].pixels);
}

const Recording::Shown& Recording::phase_at(long long tick) const { return phases_[blink_phase_at(tick)]; }

bool Recording::same_picture(const Shown& a, const Shown& b) const {
  if (a.pixels == b.pixels) return true;
  // The two phases of the last composition: known to differ or not.
  if (a.serial == serial_ && b.serial == serial_) return !phases_differ_;
  return *a.pixels == *b.pixels;
}

Recording::Rectangle Recording::changed_rectangle(const Shown& picture, const Shown& under) const {
  if (!under.pixels) return Rectangle{0, 0, width_, height_};
  // The two phases of the last composition, one over the other: where they differ.
  if (picture.serial == serial_ && under.serial == serial_ && picture.pixels != under.pixels && phases_differ_) {
    return phase_rectangle_;
  }
  return difference(*picture.pixels, *under.pixels);
}

// Whole rows are compared from the top and the bottom, then columns only outside the bounds found
// so far. With width 10 and differences at x = 3 and 6 in the top row, later rows are searched
// just at 0 to 2 and 7 to 9; the width comes to 6 - 3 + 1 = 4.
Recording::Rectangle Recording::difference(const std::vector<std::uint8_t>& picture,
                                           const std::vector<std::uint8_t>& under) const {
  const std::uint8_t* a = picture.data();
  const std::uint8_t* b = under.data();
  const auto row = [&](const std::uint8_t* pixels, int y) { return pixels + static_cast<std::ptrdiff_t>(y) * width_; };
  const auto row_differs = [&](int y) { return std::memcmp(row(a, y), row(b, y), static_cast<std::size_t>(width_)); };
  int top = 0;
  while (top < height_ && row_differs(top) == 0) ++top;
  if (top == height_) return Rectangle{};
  int bottom = height_ - 1;
  while (row_differs(bottom) == 0) --bottom;
  int left = width_, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* pa = row(a, y);
    const std::uint8_t* pb = row(b, y);
    for (int x = 0; x < left; ++x) {
      if (pa[x] != pb[x]) {
        left = x;
        break;
      }
    }
    for (int x = width_ - 1; x > right; --x) {
      if (pa[x] != pb[x]) {
        right = x;
        break;
      }
    }
  }
  return Rectangle{left, top, right - left + 1, bottom - top + 1};
}

void Recording::write_rectangle(const std::vector<std::uint8_t>& pixels, Rectangle area, long long delay_cs) {
  std::vector<std::uint8_t> indexes;
  indexes.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  for (int y = area.top; y < area.top + area.height; ++y) {
    const auto start = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width_ + area.left;
    indexes.insert(indexes.end(), start, start + area.width);
  }
  // An empty span leaves the frame to the GIF's own table; otherwise it gets the colours met so
  // far. Colours are only appended, so the indexes of older pictures stay valid.
  const auto colours_for = [&](const std::vector<std::uint8_t>& used) {
    const bool beyond_the_sixteen =
        std::any_of(used.begin(), used.end(), [](std::uint8_t index) { return index >= 16; });
    return beyond_the_sixteen ? std::span<const Rgb>(colours_) : std::span<const Rgb>();
  };
  // A delay longer than one frame can hold goes on in frames of one unchanged pixel.
  constexpr long long longest = GifWriter::max_delay_cs - GifWriter::max_delay_cs % frame_interval_cs;
  long long left = delay_cs;
  long long part = std::min(left, longest);
  writer_->add_frame(area.left, area.top, area.width, area.height, indexes, static_cast<int>(part),
                     colours_for(indexes));
  ++frames_written_;
  // The top-left pixel of the picture just written, so drawing it again changes nothing.
  const std::vector<std::uint8_t> corner{pixels.front()};
  for (left -= part; left > 0; left -= part) {
    part = std::min(left, longest);
    writer_->add_frame(0, 0, 1, 1, corner, static_cast<int>(part), colours_for(corner));
    ++frames_written_;
  }
}

void Recording::write_current(long long frames) {
  Rectangle area = changed_rectangle(current_, base_);
  // This happens when a picture is replaced within its own frame by the one before it: A is
  // written, B is committed at frame 5, then A again at frame 5.
  if (area.width == 0) area = Rectangle{0, 0, 1, 1};  // nothing changed: a pixel holds the time
  write_rectangle(*current_.pixels, area, frames * frame_interval_cs);
  base_ = current_;
}

// A repeat of the current picture leaves current_tick_ alone, so its delay keeps growing. A
// different one at a later frame writes the current one first: shown from frame 3 and replaced at
// frame 10, it lasts 7 frames, 14 hundredths.
void Recording::commit(const Shown& picture, long long tick) {
  if (current_.pixels) {
    if (same_picture(picture, current_)) return;
    if (tick > current_tick_) {
      write_current(tick - current_tick_);
    } else {
      tick = current_tick_;  // a later picture for the same frame: the one before was never seen
    }
  }
  current_ = picture;
  current_tick_ = tick;
}

void Recording::show(const FrameSource& source, double from_ms, double to_ms) {
  if (!writer_) return;
  try {
    const long long tick = first_frame_at_or_after(from_ms);
    // A span that ends on a frame time leaves that frame to the next span, so back-to-back waits
    // do not share it. If the clock stood still, the span is empty and nothing is composed.
    if (frame_time_ms(tick) >= to_ms) return;
    if (!composed_ || composed_source_ != &source || source.generation() != composed_generation_) compose(source);
    commit(phase_at(tick), tick);
    if (!phases_differ_) return;
    // A blinking picture: a frame at the first frame time after every flip.
    for (long long flip = tick * frame_ms / phase_ms + 1;; ++flip) {
      // Rounded up to a frame not before the flip: flip 1 at 250 ms gives 269 / 20 = 13, shown at
      // 260 ms; flip 2 gives 519 / 20 = 25, exactly 500 ms.
      const long long flip_tick = (flip * phase_ms + frame_ms - 1) / frame_ms;
      if (frame_time_ms(flip_tick) >= to_ms) break;
      commit(phase_at(flip_tick), flip_tick);
    }
  } catch (const std::exception& error) {
    fail(error.what());
  }
}

void Recording::finish(const FrameSource* source, double end_ms) {
  if (!writer_) return;
  try {
    const long long end_tick = first_frame_at_or_after(end_ms);
    // A picture drawn since the last wait comes last; one that stood through it has
    // been recorded already, blinking and all.
    if (source && (!composed_ || composed_source_ != source || source->generation() != composed_generation_)) {
      compose(*source);
      // picture_changed() records up to one interval ahead, so the current picture may already
      // stand at a frame beyond end_tick.
      const long long tick = current_.pixels ? std::max(end_tick, current_tick_) : end_tick;
      commit(phase_at(tick), tick);
    }
    if (current_.pixels) write_current(std::max<long long>(1, end_tick - current_tick_));
    writer_->close();
    writer_.reset();
  } catch (const std::exception& error) {
    fail(error.what());
  }
}

void RecordingBackend::attach(const FrameSource* source) {
  inner_.attach(source);
  source_ = source;
  recording_.source_changed();
}

template <typename Wait>
void RecordingBackend::record_around(Wait wait) {
  const double from = inner_.now_ms();
  try {
    wait();
  } catch (...) {
    if (source_) recording_.show(*source_, from, inner_.now_ms());
    throw;
  }
  last_recorded_ms_ = inner_.now_ms();
  if (source_) recording_.show(*source_, from, last_recorded_ms_);
}

void RecordingBackend::wait_for_key(KeyQueue& keys) {
  record_around([&] { inner_.wait_for_key(keys); });
}

void RecordingBackend::poll_keys(KeyQueue& keys) {
  record_around([&] { inner_.poll_keys(keys); });
}

void RecordingBackend::wait_until(double until_ms, KeyQueue& keys) {
  record_around([&] { inner_.wait_until(until_ms, keys); });
}

void RecordingBackend::hold_picture(double duration_ms, KeyQueue& keys) {
  record_around([&] { inner_.hold_picture(duration_ms, keys); });
}

void RecordingBackend::picture_changed() {
  inner_.picture_changed();
  if (!source_) return;
  // Only where the clock runs while the program draws (a window), once a frame interval.
  const double now = inner_.now_ms();
  // Interval numbers are compared: after a recording at 45 ms, a change at 59 ms is still in
  // interval 2 and is skipped, while one at 61 ms is in interval 3.
  if (std::floor(now / Recording::frame_interval_ms) <= std::floor(last_recorded_ms_ / Recording::frame_interval_ms)) {
    return;
  }
  last_recorded_ms_ = now;
  // A span of one interval holds one frame time wherever it starts: from 61 to 81 ms it is 80 ms,
  // frame 4.
  recording_.show(*source_, now, now + Recording::frame_interval_ms);
}

}  // namespace console
