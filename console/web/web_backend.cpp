// The browser back-end.
//
// Waits: every wait ends in septet_sleep (septet_library.js), an Asyncify import that
// returns to the browser's event loop and resumes the program when its time is up or a
// key or a resize arrives; the program's call stack is saved and restored around it. A
// program that runs without waiting is given the same break at most every display frame
// (picture_changed, and poll loops), so the page shows its drawing and stays
// responsive; keys typed meanwhile wait in the back-end for the next wait or poll, in
// their order.
//
// Picture: as in the window, a redraw happens only when the console's generation
// changes or the blink phase flips (250 ms each way); render_shown scales the frame into
// the page's picture size (picture_size.h) in device pixels, and the page copies it to
// the canvas one pixel for one, so the canvas holds the headless screenshot's pixels at
// the same size. Only the part of the picture whose active pixels changed is redrawn
// and copied, so a blinking cursor or a small animation costs little at any size.
//
// Keys: the page's keydown handler calls septet_key_down at once (the program is
// suspended then), so that it can tell the browser whether the key was ours.
//
// Sound: the speaker's tones go to a SquareWave, the window's square wave; the page's
// audio callback (a ScriptProcessor) takes its samples with septet_audio_fill. Until
// the page's audio runs (the first key or click) tones are dropped: a browser starts
// sound only after a gesture, and music queued before it would play late.
#include "console/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "console/picture_scaler.h"
#include "console/sound/square_wave.h"
#include "console/web/picture_size.h"

// The page's side, in septet_library.js.
extern "C" {
double septet_time_of_day();
int septet_area_width();
int septet_area_height();
// The whole picture (width x height RGBA pixels); only the part from (x, y), of
// part_width x part_height, changed.
void septet_show_picture(const std::uint32_t* rgba, int width, int height, int x, int y, int part_width,
                         int part_height);
void septet_sleep(double milliseconds);  // Asyncify: the browser runs meanwhile
void septet_yield();                     // Asyncify: one turn of the browser's event loop
}

namespace console::web {

namespace {

constexpr double blink_phase_ms = 250;  // visible 250 ms, hidden 250 ms: 2 Hz
constexpr double frame_interval_ms = 1000.0 / 60;
constexpr int tight_poll_count = 100;    // empty polls in a row before polls sleep
constexpr double tight_poll_gap_ms = 2;  // polls closer than this are in a tight loop
constexpr int polls_in_a_poll_loop = 3;  // as the headless back-end counts them
// A poll loop goes on while its polls keep coming: an animation's pauses and drawing
// between them are part of it.
constexpr double poll_loop_gap_ms = 100;

enum class Waiting { no, key, pause };

WebBackend* active_backend = nullptr;

bool blink_visible_at(double time_ms) { return static_cast<long long>(time_ms / blink_phase_ms) % 2 == 0; }
double next_blink_flip_ms(double time_ms) { return (std::floor(time_ms / blink_phase_ms) + 1) * blink_phase_ms; }

}  // namespace

struct WebBackend::Screen {
  const FrameSource* source = nullptr;
  bool redraw_needed = true;
  bool shown_blink_visible = true;
  std::uint64_t shown_generation = 0;
  std::uint64_t unblinking_generation = ~std::uint64_t{0};
  PictureSize shown_size{};
  Frame frame;                      // composed, not yet shown
  Frame shown_frame;                // what the canvas shows
  Image picture;                    // the canvas's picture, as render_shown makes it
  std::vector<std::uint32_t> rgba;  // the same in the canvas's byte order
  // A small change is redrawn alone, pixel for pixel as render_shown draws the whole.
  PictureScaler scaler;
  double next_frame_ms = 0;

  // The canvas takes bytes R, G, B, A: on little-endian WebAssembly, 0xAABBGGRR words.
  static std::uint32_t canvas_pixel(Rgb pixel) {
    return 0xFF000000u | ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
  }

  void redraw_if_changed(double now) {
    next_frame_ms = now + frame_interval_ms;
    const PictureSize size = picture_size(septet_area_width(), septet_area_height());
    const bool blink_visible = blink_visible_at(now);
    const std::uint64_t generation = source != nullptr ? source->generation() : 0;
    const bool layout_changed = redraw_needed || !(size == shown_size);
    if (!layout_changed && generation == shown_generation) {
      if (blink_visible == shown_blink_visible || generation == unblinking_generation) return;
    }
    const bool blink_flipped = generation == shown_generation && blink_visible != shown_blink_visible;
    shown_generation = generation;
    shown_blink_visible = blink_visible;
    if (source != nullptr) {
      source->compose(frame, blink_visible);
    } else {
      frame = Frame{};  // black until there is a console to show
    }
    const bool same_layout = !layout_changed && frame.border == shown_frame.border &&
                             frame.active.width == shown_frame.active.width &&
                             frame.active.height == shown_frame.active.height;
    redraw_needed = false;
    shown_size = size;
    std::swap(frame, shown_frame);
    if (!same_layout) {
      redraw_all();
    } else if (!redraw_changes() && blink_flipped) {
      // A picture whose two blink phases look the same has nothing that blinks.
      unblinking_generation = generation;
    }
  }

  void redraw_all() {
    render_shown(shown_frame, picture, shown_size.width, shown_size.height);
    rgba.resize(picture.pixels.size());
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) rgba[i] = canvas_pixel(picture.pixels[i]);
    septet_show_picture(rgba.data(), shown_size.width, shown_size.height, 0, 0, shown_size.width, shown_size.height);
  }

  // Redraws the canvas pixels that show the active pixels that changed, laid out as
  // render_shown lays the whole out; false when nothing changed.
  bool redraw_changes() {
    const Rectangle changed = changed_part(shown_frame.active, frame.active);
    if (changed.empty()) return false;
    scaler.lay_out(shown_frame.active.width, shown_frame.active.height, shown_size.width, shown_size.height,
                   Sampling::nearest);
    const Rectangle part = scaler.output_of(changed);
    if (part.empty()) return true;  // too small to show at this size
    const auto width = static_cast<std::size_t>(shown_size.width);
    const auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x); };
    scaler.render(shown_frame, part, &picture.pixels[at(part.x, part.y)], width);
    for (int y = part.y; y < part.y + part.height; ++y) {
      for (int x = part.x; x < part.x + part.width; ++x) rgba[at(x, y)] = canvas_pixel(picture.pixels[at(x, y)]);
    }
    septet_show_picture(rgba.data(), shown_size.width, shown_size.height, part.x, part.y, part.width, part.height);
    return true;
  }
};

struct WebBackend::State {
  std::deque<Key> pending_keys;
  std::optional<SquareWave> speaker;
  double start_ms = 0;
  double last_yield_ms = 0;
  double last_poll_end_ms = -1e9;
  int empty_polls = 0;
  int polls_in_a_row = 0;
  Waiting waiting = Waiting::no;
  std::uint64_t keys_taken = 0;
};

WebBackend::WebBackend() : screen_(std::make_unique<Screen>()), state_(std::make_unique<State>()) {
  state_->start_ms = emscripten_get_now();
  active_backend = this;
}

WebBackend::~WebBackend() {
  if (active_backend == this) active_backend = nullptr;
}

void WebBackend::attach(const FrameSource* source) {
  screen_->source = source;
  screen_->redraw_needed = true;
  screen_->unblinking_generation = ~std::uint64_t{0};
}

double WebBackend::now_ms() { return emscripten_get_now() - state_->start_ms; }

double WebBackend::time_of_day_seconds() { return septet_time_of_day(); }

void WebBackend::take_keys(KeyQueue& keys) {
  State& state = *state_;
  if (state.pending_keys.empty()) return;
  while (!state.pending_keys.empty()) {
    (void)keys.push(state.pending_keys.front());  // a full queue loses the key
    state.pending_keys.pop_front();
    ++state.keys_taken;
  }
  state.polls_in_a_row = 0;
  state.empty_polls = 0;
  state.waiting = Waiting::no;
}

void WebBackend::wait_for_key(KeyQueue& keys) {
  State& state = *state_;
  state.polls_in_a_row = 0;
  state.empty_polls = 0;
  for (;;) {
    take_keys(keys);
    const double now = now_ms();
    screen_->redraw_if_changed(now);
    if (!keys.empty()) {
      state.waiting = Waiting::no;
      return;
    }
    state.waiting = Waiting::key;
    septet_sleep(std::max(1.0, next_blink_flip_ms(now) - now));
    state.last_yield_ms = now_ms();
  }
}

void WebBackend::poll_keys(KeyQueue& keys) {
  State& state = *state_;
  const std::size_t before = keys.size();
  take_keys(keys);
  double now = now_ms();
  const bool arrived = keys.size() != before;
  if (!arrived && ++state.polls_in_a_row == polls_in_a_poll_loop) {
    screen_->redraw_if_changed(now);  // what the user sees while the program waits
  } else if (now >= screen_->next_frame_ms) {
    screen_->redraw_if_changed(now);
  }
  // Only polls that follow each other closely make a tight loop (as in the window); a
  // program that works between its polls is not slowed down, but gets the browser's
  // turn once a frame.
  const bool tight = now - state.last_poll_end_ms < tight_poll_gap_ms;
  if (arrived || !tight) state.empty_polls = 0;
  if (!arrived && tight && ++state.empty_polls > tight_poll_count) {
    septet_sleep(1);  // a program polling in a loop: let the core rest; a key wakes it
    state.last_yield_ms = now_ms();
  } else if (now - state.last_yield_ms >= frame_interval_ms) {
    septet_yield();
    state.last_yield_ms = now_ms();
  }
  now = now_ms();
  state.last_poll_end_ms = now;
}

void WebBackend::wait_until(double until_ms, KeyQueue& keys) {
  State& state = *state_;
  state.empty_polls = 0;
  for (;;) {
    take_keys(keys);
    const double now = now_ms();
    screen_->redraw_if_changed(now);
    const double left_ms = until_ms - now;
    if (left_ms <= 0) break;
    state.waiting = Waiting::pause;
    septet_sleep(std::min(left_ms, next_blink_flip_ms(now) - now));
    state.last_yield_ms = now_ms();
  }
  state.waiting = Waiting::no;
}

void WebBackend::picture_changed() {
  const double now = now_ms();
  if (now < screen_->next_frame_ms) return;
  screen_->redraw_if_changed(now);
  septet_yield();
  state_->last_yield_ms = now_ms();
}

void WebBackend::play_tone(const Tone& tone) {
  if (state_->speaker) state_->speaker->play(tone, now_ms());
}

void WebBackend::stop_sound() {
  if (state_->speaker) state_->speaker->stop();
}

DomKey::Action WebBackend::key_down(std::string_view key, unsigned modifiers) {
  const DomKey translated = translate_dom_key(key, modifiers);
  if (translated.action == DomKey::Action::key) {
    state_->pending_keys.push_back(translated.key);
  }
  return translated.action;
}

void WebBackend::audio_started(int sample_rate) {
  if (!state_->speaker || state_->speaker->sample_rate() != sample_rate) state_->speaker.emplace(sample_rate);
}

void WebBackend::fill_audio(float* samples, int count) {
  if (state_->speaker) {
    state_->speaker->fill(samples, count);
  } else {
    std::fill(samples, samples + count, 0.0f);
  }
}

bool WebBackend::waits_for_key() {
  const State& state = *state_;
  const bool in_poll_loop =
      state.polls_in_a_row >= polls_in_a_poll_loop && now_ms() - state.last_poll_end_ms < poll_loop_gap_ms;
  return state.pending_keys.empty() && (state.waiting == Waiting::key || in_poll_loop);
}

std::uint64_t WebBackend::keys_taken() const { return state_->keys_taken; }

std::string WebBackend::screen_text() const {
  return screen_->source != nullptr ? screen_->source->screen_text() : std::string();
}

}  // namespace console::web

// The page's calls into the back-end. They run while the program is suspended in a wait
// (the page's handlers run only then), and never wait themselves.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* septet_key_buffer() {
  static char buffer[64];
  return buffer;
}

// The key in septet_key_buffer (UTF-8): 0 not ours (the browser keeps it), 1 a key for
// the program, 2 the fullscreen key.
EMSCRIPTEN_KEEPALIVE int septet_key_down(unsigned modifiers) {
  using console::web::DomKey;
  if (console::web::active_backend == nullptr) return 0;
  switch (console::web::active_backend->key_down(septet_key_buffer(), modifiers)) {
    case DomKey::Action::none: return 0;
    case DomKey::Action::key: return 1;
    case DomKey::Action::toggle_fullscreen: return 2;
  }
  return 0;
}

EMSCRIPTEN_KEEPALIVE void septet_audio_started(int sample_rate) {
  if (console::web::active_backend != nullptr) console::web::active_backend->audio_started(sample_rate);
}

EMSCRIPTEN_KEEPALIVE float* septet_audio_fill(int count) {
  static std::vector<float> samples;
  samples.resize(static_cast<std::size_t>(std::max(0, count)));
  if (console::web::active_backend != nullptr) {
    console::web::active_backend->fill_audio(samples.data(), count);
  } else {
    std::fill(samples.begin(), samples.end(), 0.0f);
  }
  return samples.data();
}

EMSCRIPTEN_KEEPALIVE int septet_waits_for_key() {
  return console::web::active_backend != nullptr && console::web::active_backend->waits_for_key() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* septet_screen_text() {
  static std::string text;
  text = console::web::active_backend != nullptr ? console::web::active_backend->screen_text() : std::string();
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE double septet_keys_taken() {
  return console::web::active_backend != nullptr ? static_cast<double>(console::web::active_backend->keys_taken())
                                                 : 0.0;
}

}  // extern "C"
