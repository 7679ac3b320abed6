// A run recorded as an animated GIF (--record FILE.gif).
//
// The recording is what a display showing the run would show, one frame every
// `frame_interval_ms` on the back-end's clock: at each frame time, the picture that
// stands then, composed as the screenshots compose it (the console's frame, rendered at
// the shown size). A picture that comes and goes between two frame times is never
// seen and is not recorded; a frame that looks like the one before adds its time to
// that one's delay instead; blinking text and the cursor blink as in the window. Every
// frame after the first holds only the rectangle that changed. The colours are the
// screen's own: the 16 text colours are the GIF's table, and the few others a mode can
// show (the 64-colour mode's) are added to it as they appear, so nothing is quantised.
//
// The interval is 20 ms, 50 frames a second: GIF delays count hundredths of a second,
// and viewers stretch a delay under two hundredths to a tenth, so 50 a second is the
// fastest pace a GIF keeps.
//
// RecordingBackend feeds a Recording from any back-end. A program draws nothing while
// it waits, so after every wait it records the picture that stood during the wait, over
// the time the wait took; while the program draws without waiting on a clock that runs
// (the window's), it records the picture once per frame interval. The headless clock
// stands still while the program draws, so there only the waits count, and the
// recording of a key script is the same every time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/backend.h"
#include "console/gif_writer.h"

namespace console {

class Recording {
 public:
  static constexpr double frame_interval_ms = 20;
  static constexpr int frame_interval_cs = 2;    // the same, in the GIF's hundredths
  static constexpr double blink_phase_ms = 250;  // the window's: shown 250 ms, hidden 250 ms

  // Creates the GIF for pictures of width x height (the shown size). Throws GifError.
  Recording(const std::string& path, int width, int height);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // The picture `source` shows now stands on the display from `from_ms` to `to_ms`
  // (the back-end's clock): it is seen at every frame time in [from_ms, to_ms). Cheap
  // when no frame time falls in it or the picture has not changed since it was last
  // composed. Never throws: a failure is kept for error() and ends the recording.
  void show(const FrameSource& source, double from_ms, double to_ms);
  // The next source is another console (a chained program's): what was composed of the
  // last one is not its picture, even where the generations agree.
  void source_changed() { composed_ = false; }
  // Ends the recording at `end_ms`: `source`'s final picture, when it changed since it
  // was last shown, comes last, and the last frame stays until the end, a frame at
  // least. Writes the GIF's trailer. Never throws.
  void finish(const FrameSource* source, double end_ms);

  // The first failure, after which nothing more is written.
  const std::optional<std::string>& error() const { return error_; }
  std::size_t frames_written() const { return frames_written_; }

 private:
  using Pixels = std::shared_ptr<const std::vector<std::uint8_t>>;
  // A picture as shown: colour indexes at the shown size, and which composition it
  // came from (serial) in which blink phase, so that the two phases of a blinking
  // picture are told apart without comparing their pixels again at every flip.
  struct Shown {
    Pixels pixels;
    std::uint64_t serial = 0;
    int phase = 1;  // 1 blink visible, 0 hidden
  };
  struct Rectangle {
    int left = 0, top = 0, width = 0, height = 0;
  };

  void compose(const FrameSource& source);
  std::uint8_t colour_index(Rgb rgb);
  // The frame at the shown size, as colour indexes.
  Pixels shown_indexes(const Frame& frame);
  const Shown& phase_at(long long tick) const;
  bool same_picture(const Shown& a, const Shown& b) const;
  // The smallest rectangle holding every pixel that differs (empty when none does).
  Rectangle changed_rectangle(const Shown& picture, const Shown& under) const;
  Rectangle difference(const std::vector<std::uint8_t>& picture, const std::vector<std::uint8_t>& under) const;
  void commit(const Shown& picture, long long tick);
  void write_current(long long frames);
  void write_rectangle(const std::vector<std::uint8_t>& pixels, Rectangle area, long long delay_cs);
  void fail(const std::string& message);

  std::unique_ptr<GifWriter> writer_;
  int width_ = 0;
  int height_ = 0;
  std::optional<std::string> error_;
  std::size_t frames_written_ = 0;

  // The colour table: the 16 text colours first, then the others as they appear.
  std::vector<Rgb> colours_;
  std::unordered_map<Rgb, std::uint8_t> colour_indexes_;

  // The last composition: of which source and generation, both blink phases (the same
  // picture twice when nothing blinks), and where they differ.
  bool composed_ = false;
  const FrameSource* composed_source_ = nullptr;
  std::uint64_t composed_generation_ = 0;
  std::uint64_t serial_ = 0;
  Shown phases_[2];
  bool phases_differ_ = false;
  Rectangle phase_rectangle_;
  Frame frame_;         // blink visible
  Frame hidden_frame_;  // blink hidden
  Frame indexes_;       // a frame's colour indexes
  Image shown_;

  // The display: `current_` is shown from frame `current_tick_` on and not yet written
  // (its delay is known when the next picture comes); `base_` is what the frames
  // written so far add up to.
  Shown current_;
  long long current_tick_ = 0;
  Shown base_;
};

// A back-end that passes everything on to `inner` and feeds `recording` the pictures.
class RecordingBackend final : public Backend {
 public:
  RecordingBackend(Backend& inner, Recording& recording) : inner_(inner), recording_(recording) {}

  void attach(const FrameSource* source) override;
  double now_ms() override { return inner_.now_ms(); }
  double time_of_day_seconds() override { return inner_.time_of_day_seconds(); }
  void wait_for_key(KeyQueue& keys) override;
  void poll_keys(KeyQueue& keys) override;
  void wait_until(double until_ms, KeyQueue& keys) override;
  void picture_changed() override;
  void program_started(std::string_view name) override { inner_.program_started(name); }
  void hold_picture(double duration_ms, KeyQueue& keys) override;
  void play_tone(const Tone& tone) override { inner_.play_tone(tone); }
  void stop_sound() override { inner_.stop_sound(); }
  bool shows_graphics() const override { return inner_.shows_graphics(); }
  void entering_graphics() override { inner_.entering_graphics(); }

 private:
  // Runs a wait of the inner back-end and records what stood during it, also when the
  // wait ends the run.
  template <typename Wait>
  void record_around(Wait wait);

  Backend& inner_;
  Recording& recording_;
  const FrameSource* source_ = nullptr;
  double last_recorded_ms_ = 0;
};

}  // namespace console
