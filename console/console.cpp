#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "console/cp437.h"
#include "console/graphics/palette.h"
#include "console/graphics_screen.h"
#include "console/line_editor.h"
#include "console/text_frame.h"

namespace console {

namespace {
RuntimeError illegal(const std::string& what) {
  return RuntimeError(ErrorCode::illegal_function_call, "Illegal function call: " + what);
}

// The text colour a screen mode starts with: its top attribute, on background 0.
int default_text_colour(graphics::ScreenMode mode) {
  switch (mode) {
    case graphics::ScreenMode::colour_320x200: return 3;
    case graphics::ScreenMode::mono_640x200: return 1;
    case graphics::ScreenMode::ega_640x350: return 15;
    case graphics::ScreenMode::text: break;
  }
  return 7;
}
}  // namespace

Console::Console(Backend& backend, ConsoleSettings settings)
    : backend_(backend),
      random_(settings.random_seed),
      counts_per_ms_(settings.counts_per_ms > 0 ? settings.counts_per_ms : 1.0),
      chained_from_(std::move(settings.chained_from)),
      files_(settings.file_system ? *settings.file_system : real_file_system(), settings.working_directory) {
  bios_.set_monochrome(settings.display == DisplayKind::monochrome);
  files_.set_data_directories(std::move(settings.data_directories));
  screen_.on_bell([this] { beep(); });
  backend_.attach(this);
  generation_at_key_wait_ = generation();
}

Console::~Console() { backend_.attach(nullptr); }

void Console::report_error(const RuntimeError& error) {
  // The handler runs with the trap off: an error inside it is not trapped again.
  auto handler = std::move(error_handler_);
  error_handler_ = nullptr;
  struct Restore {
    Console& console;
    std::function<void(const RuntimeError&)>& handler;
    ~Restore() {
      if (!console.error_handler_) console.error_handler_ = std::move(handler);
    }
  } restore{*this, handler};
  handler(error);
}

void Console::caps_lock(bool on) {
  const std::uint8_t flags = bios_.peek(bios::keyboard_flags_address);
  bios_.poke(bios::keyboard_flags_address,
             static_cast<std::uint8_t>(on ? flags | bios::caps_lock_bit : flags & ~bios::caps_lock_bit));
}

// --- Text screen -------------------------------------------------------------------

void Console::width(int columns) {
  operation([&] {
    if (graphics_ && graphics_->mode() != graphics::ScreenMode::ega_640x350) {
      // In the two CGA modes the width picks the mode: 40 columns is 320x200, 80 is 640x200.
      if (columns != 40 && columns != 80) throw illegal("width " + std::to_string(columns));
      screen(columns == 40 ? 1 : 2);
      return;
    }
    if (graphics_ && columns != 80) throw illegal("width " + std::to_string(columns) + " in mode 9");
    screen_.set_width(columns);
  });
}

void Console::key_line(bool shown) {
  operation([&] { screen_.set_key_line(shown); });
}

void Console::key_text(int key, std::string_view text) {
  operation([&] { screen_.set_key_text(key, text); });
}

void Console::colour(std::optional<int> foreground, std::optional<int> background, std::optional<int> border) {
  operation([&] {
    if (graphics_ && graphics_->mode() == graphics::ScreenMode::colour_320x200) {
      // In 320x200 the colour statement is the background and the colour set.
      graphics_colour(foreground.value_or(graphics_->palette().background_colour),
                      background.value_or(graphics_->palette().colour_set));
      return;
    }
    if (graphics_ && graphics_->mode() == graphics::ScreenMode::mono_640x200) {
      throw illegal("colour in mode 2");
    }
    if (graphics_) {
      // 640x350: the text attribute (0-15) and the colour (0-63) shown for attribute 0.
      if (foreground && (*foreground < 0 || *foreground > 15)) throw illegal("colour " + std::to_string(*foreground));
      if (background && (*background < 0 || *background > 63)) throw illegal("colour " + std::to_string(*background));
      if (foreground) screen_.set_colours(*foreground, 0);
      if (background) palette(0, *background);
      return;
    }
    if (border && (*border < 0 || *border > 15)) throw illegal("border colour " + std::to_string(*border));
    screen_.set_colours(foreground.value_or(screen_.foreground()), background.value_or(screen_.background()));
    if (border) screen_.set_border(*border);
  });
}

void Console::clear() {
  operation([&] { screen_.clear(); });
}

void Console::locate(std::optional<int> row, std::optional<int> column, std::optional<bool> cursor_shown) {
  operation([&] {
    screen_.move_cursor(row.value_or(screen_.cursor_row()), column.value_or(screen_.cursor_column()));
    if (cursor_shown) screen_.show_cursor(*cursor_shown);
  });
}

void Console::print(std::string_view item) {
  operation([&] { screen_.print_item(item); });
}

void Console::print_line(std::string_view item) {
  operation([&] {
    if (!item.empty()) screen_.print_item(item);
    screen_.line_end();
  });
}

void Console::print_number(float value) {
  operation([&] { screen_.print_item(number_text(value) + " "); });
}

void Console::tab(int column) {
  operation([&] { screen_.tab(column); });
}

void Console::blanks(int count) {
  operation([&] { screen_.blanks(count); });
}

// --- Keyboard ----------------------------------------------------------------------

namespace {
Key apply_caps_lock(Key key, bool caps_lock) {
  if (caps_lock && key.character >= 'a' && key.character <= 'z') {
    key.character = static_cast<std::uint8_t>(key.character - 32);
  }
  return key;
}
}  // namespace

void Console::beep_for_lost_keys() {
  if (keys_.take_lost() == 0) return;
  // The beep sounds while the program goes on, as the keyboard's own beep did.
  queue_sound(sound::beep_entry());
}

std::string Console::key_poll() {
  return operation([&] {
    if (keys_.empty()) backend_.poll_keys(keys_);
    beep_for_lost_keys();
    auto key = keys_.pop();
    if (!key) return std::string{};
    // A poll that finds a key ends a wait for one.
    generation_at_key_wait_ = generation();
    return apply_caps_lock(*key, bios_.caps_lock()).text();
  });
}

void Console::wait_for_keys() {
  while (keys_.empty()) backend_.wait_for_key(keys_);
  generation_at_key_wait_ = generation();
  beep_for_lost_keys();
}

Key Console::read_key() {
  return operation([&] {
    wait_for_keys();
    return apply_caps_lock(*keys_.pop(), bios_.caps_lock());
  });
}

std::string Console::read_keys(int count) {
  return operation([&] {
    std::string text;
    while (static_cast<int>(text.size()) < count) text += read_key().text();
    return text;
  });
}

std::string Console::input_line(std::string_view prompt, bool question_mark) {
  return operation([&] {
    screen_.print_item(prompt);
    if (question_mark) screen_.put_text("? ");
    return LineEditor(screen_,
                      [this] {
                        wait_for_keys();
                        return apply_caps_lock(*keys_.pop(), bios_.caps_lock());
                      })
        .edit();
  });
}

float Console::input_number(std::string_view prompt, bool question_mark) {
  return operation([&] {
    for (;;) {
      const std::string line = input_line(prompt, question_mark);
      // A number beyond single precision's range comes back held at the largest value.
      if (auto value = parse_input_number(line)) return static_cast<float>(*value);
      print_line("?Redo from start");
    }
  });
}

// --- Numbers, text, time -----------------------------------------------------------

int Console::text_search(std::string_view text, std::string_view pattern, int start) {
  if (start < 1) throw illegal("search from " + std::to_string(start));
  if (start > static_cast<int>(text.size())) return pattern.empty() && start == 1 ? 1 : 0;
  if (pattern.empty()) return start;
  const auto found = text.find(pattern, static_cast<std::size_t>(start - 1));
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

double Console::seconds_since_midnight() { return backend_.time_of_day_seconds(); }

std::string Console::clock_text() {
  const double seconds_of_day = std::fmod(std::max(0.0, backend_.time_of_day_seconds()), 86400.0);
  const long seconds = static_cast<long>(seconds_of_day);
  char text[40];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

void Console::pause_ms(double duration_ms) {
  operation([&] {
    if (!(duration_ms > 0)) return;
    backend_.wait_until(backend_.now_ms() + duration_ms, keys_);
    beep_for_lost_keys();
  });
}

void Console::pause_counts(double counts) { pause_ms(counts / counts_per_ms_); }

// --- Sound -------------------------------------------------------------------------

double Console::queue_sound(const sound::SoundEntry& entry) {
  double now = backend_.now_ms();
  sound_queue_.discard_finished(now);
  const double taken = sound_queue_.enqueue(now, entry);
  if (taken > now) backend_.wait_until(taken, keys_);
  const sound::ScheduledEntry& scheduled = sound_queue_.schedule().back();
  // Rests and the gaps between notes are silence: the back-end hears only tones, and
  // a later tone's start time tells it how long the silence before it lasts.
  if (scheduled.entry.duration_ms > 0 && scheduled.entry.frequency_hz > 0) {
    backend_.play_tone(Tone{scheduled.start_ms, scheduled.entry.frequency_hz, scheduled.entry.duration_ms});
  }
  return scheduled.end_ms();
}

void Console::beep() {
  operation([&] { backend_.wait_until(queue_sound(sound::beep_entry()), keys_); });
}

void Console::tone(double frequency_hz, double ticks) {
  operation([&] {
    const sound::SoundEntry entry = sound::tone_entry(frequency_hz, ticks);
    if (ticks == 0) {
      sound_queue_.clear();
      backend_.stop_sound();
      return;
    }
    const double end_ms = queue_sound(entry);
    if (!music_.state().background) backend_.wait_until(end_ms, keys_);
  });
}

void Console::play(std::string_view music, std::span<const StringVariable> variables) {
  operation([&] {
    std::vector<sound::SoundEntry> entries;
    std::optional<RuntimeError> fault;
    try {
      music_.parse(music, entries, variables);
    } catch (const RuntimeError& error) {
      fault = error;  // what came before the fault still plays
    }
    double end_ms = backend_.now_ms();
    for (const sound::SoundEntry& entry : entries) end_ms = queue_sound(entry);
    if (!music_.state().background) backend_.wait_until(end_ms, keys_);
    if (fault) throw *fault;
  });
}

int Console::music_queue_length() { return static_cast<int>(sound_queue_.pending_count(backend_.now_ms())); }

// --- Graphics ----------------------------------------------------------------------

GraphicsScreen& Console::graphics(const char* operation) {
  if (!graphics_) throw illegal(std::string(operation) + " needs a graphics screen mode");
  return *graphics_;
}

void Console::screen(int mode) {
  operation([&] {
    const auto screen_mode = graphics::screen_mode_from_number(mode);
    if (!screen_mode) throw illegal("screen mode " + std::to_string(mode));
    screen_.set_observer(nullptr);
    graphics_.reset();
    ++picture_generation_;
    // Text starts in the mode's own colours; a program that wants others sets them after.
    screen_.set_colours(default_text_colour(*screen_mode), 0);
    if (*screen_mode == graphics::ScreenMode::text) {
      screen_.set_width(screen_.columns());
      return;
    }
    graphics_ = std::make_unique<GraphicsScreen>(*screen_mode);
    screen_.set_observer(graphics_.get());
    screen_.set_width(graphics_->text_columns());
  });
}

int Console::screen_mode() const { return graphics_ ? static_cast<int>(graphics_->mode()) : 0; }

void Console::graphics_colour(int background, int palette) {
  operation([&] {
    GraphicsScreen& screen = graphics("graphics colour");
    if (screen.mode() != graphics::ScreenMode::colour_320x200) throw illegal("graphics colour outside mode 1");
    if (background < 0 || background > 255 || palette < 0 || palette > 255) {
      throw illegal("graphics colour " + std::to_string(background) + "," + std::to_string(palette));
    }
    screen.palette().select_graphics_colour(background, palette);
    screen_.set_border(background & 15);
    ++picture_generation_;
  });
}

void Console::palette(int attribute, int colour) {
  operation([&] {
    GraphicsScreen& screen = graphics("palette");
    if (screen.mode() != graphics::ScreenMode::ega_640x350) throw illegal("palette outside mode 9");
    if (attribute < 0 || attribute > 15 || colour < 0 || colour > 63) {
      throw illegal("palette " + std::to_string(attribute) + "," + std::to_string(colour));
    }
    screen.palette().attribute_colours[static_cast<std::size_t>(attribute)] = static_cast<std::uint8_t>(colour);
    ++picture_generation_;
  });
}

void Console::viewport(int x0, int y0, int x1, int y1, std::optional<int> fill, std::optional<int> border,
                       bool relative) {
  operation([&] {
    GraphicsScreen& screen = graphics("viewport");
    screen.painter().set_viewport(graphics::PixelRectangle{x0, y0, x1, y1}, screen.drawing_colour(fill),
                                  screen.drawing_colour(border), relative);
    ++picture_generation_;
  });
}

void Console::viewport_reset() {
  operation([&] { graphics("viewport").painter().reset_viewport(); });
}

void Console::window(float x0, float y0, float x1, float y1) {
  operation([&] { graphics("window").painter().set_window(x0, y0, x1, y1); });
}

void Console::window_reset() {
  operation([&] { graphics("window").painter().reset_window(); });
}

void Console::point_set(float x, float y, std::optional<int> colour) {
  operation([&] {
    GraphicsScreen& screen = graphics("point set");
    screen.painter().point_set(x, y, screen.drawing_colour(colour));
    ++picture_generation_;
  });
}

void Console::point_reset(float x, float y, std::optional<int> colour) {
  operation([&] {
    GraphicsScreen& screen = graphics("point reset");
    screen.painter().point_reset(x, y, screen.drawing_colour(colour));
    ++picture_generation_;
  });
}

int Console::point(float x, float y) {
  return operation([&] { return graphics("point").painter().point_read(x, y); });
}

namespace {
graphics::LineOptions with_colour(graphics::LineOptions options, std::optional<int> colour) {
  options.colour = colour;
  return options;
}
graphics::CircleOptions with_colour(graphics::CircleOptions options, std::optional<int> colour) {
  options.colour = colour;
  return options;
}
}  // namespace

void Console::line(float x0, float y0, float x1, float y1, const graphics::LineOptions& options) {
  operation([&] {
    GraphicsScreen& screen = graphics("line");
    ++picture_generation_;
    screen.painter().line(x0, y0, x1, y1, with_colour(options, screen.drawing_colour(options.colour)));
  });
}

void Console::line_to(float x1, float y1, const graphics::LineOptions& options) {
  operation([&] {
    GraphicsScreen& screen = graphics("line");
    ++picture_generation_;
    screen.painter().line_to(x1, y1, with_colour(options, screen.drawing_colour(options.colour)));
  });
}

void Console::circle(float x, float y, float radius, const graphics::CircleOptions& options) {
  operation([&] {
    GraphicsScreen& screen = graphics("circle");
    ++picture_generation_;
    screen.painter().circle(x, y, radius, with_colour(options, screen.drawing_colour(options.colour)));
  });
}

void Console::paint(float x, float y, std::optional<int> fill, std::optional<int> border) {
  operation([&] {
    GraphicsScreen& screen = graphics("paint");
    ++picture_generation_;
    screen.painter().paint(x, y, screen.drawing_colour(fill), screen.drawing_colour(border));
  });
}

graphics::BlockImage Console::get_block(float x0, float y0, float x1, float y1) {
  return operation([&] { return graphics("block get").painter().get_block(x0, y0, x1, y1); });
}

void Console::put_block(float x, float y, const graphics::BlockImage& block, graphics::PutAction action) {
  operation([&] {
    graphics("block put").painter().put_block(x, y, block, action);
    ++picture_generation_;
  });
}

void Console::draw(std::string_view commands, std::span<const StringVariable> variables) {
  operation([&] {
    GraphicsScreen& screen = graphics("draw");
    // The picture changes even when the string stops at a fault.
    ++picture_generation_;
    graphics::DrawState& state = screen.draw_state();
    state.colour = screen.drawing_colour(state.colour);
    graphics::draw_string(screen.painter(), state, commands, variables);
  });
}

void Console::port_out(int port, int value) {
  operation([&] {
    if (graphics_) {
      graphics_->write_port(port, value);
      ++picture_generation_;
    }
    // In the text mode no board is listening; the write goes nowhere.
  });
}

// --- Files -------------------------------------------------------------------------

void Console::open(int number, std::string_view name, FileMode mode, int record_length) {
  operation([&] { files_.open(number, name, mode, record_length); });
}
void Console::close(int number) {
  operation([&] { files_.close(number); });
}
void Console::close_all() {
  operation([&] { files_.close_all(); });
}
void Console::write(int number, std::string_view text) {
  operation([&] { files_.write(number, text); });
}
void Console::write_line(int number, std::string_view text) {
  operation([&] { files_.write_line(number, text); });
}
void Console::write_number(int number, float value) {
  operation([&] { files_.write_number(number, value); });
}
float Console::read_number(int number) {
  return operation([&] { return files_.read_number(number); });
}
std::string Console::read_field(int number) {
  return operation([&] { return files_.read_field(number); });
}
std::string Console::read_line(int number) {
  return operation([&] { return files_.read_line(number); });
}
bool Console::at_end(int number) {
  return operation([&] { return files_.at_end(number); });
}
void Console::get_record(int number, long record) {
  operation([&] { files_.get_record(number, record); });
}
std::string Console::read_bytes(int number, int count) {
  return operation([&] { return files_.read_bytes(number, count); });
}
void Console::rename_file(std::string_view from, std::string_view to) {
  operation([&] { files_.rename(from, to); });
}
void Console::remove_file(std::string_view name) {
  operation([&] { files_.remove(name); });
}
std::vector<std::uint8_t> Console::read_data_file(std::string_view name) {
  return operation([&] { return files_.read_data_file(name); });
}

// --- Program flow ------------------------------------------------------------------

void Console::chain(std::string_view program) {
  // Files left open are closed; a failure to flush one cannot stop the chain.
  try {
    files_.close_all();
  } catch (const RuntimeError&) {
  }
  // What the program showed after the user last answered it (a farewell, "loading the
  // menu") stays a moment before the next program's screen replaces it.
  if (generation() != generation_at_key_wait_) backend_.hold_picture(chain_hold_ms, keys_);
  throw ChainRequest{std::string(program)};
}

// --- Showing the console -----------------------------------------------------------

std::uint64_t Console::generation() const { return screen_.generation() + picture_generation_; }

std::string Console::screen_text() const {
  std::string text;
  for (int row = 1; row <= TextScreen::rows; ++row) {
    text += cp437_to_utf8(screen_.row_text(row));
    text += '\n';
  }
  return text;
}

void Console::compose(Frame& frame, bool blink_visible) const {
  if (graphics_) {
    graphics_->compose(frame);
    return;
  }
  compose_text_frame(screen_, frame, blink_visible);
}

Image Console::native_picture() const {
  Frame frame;
  compose(frame, /*blink_visible=*/true);
  return std::move(frame.active);
}

}  // namespace console
