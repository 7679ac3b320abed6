#include "console/console.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "console/cp437.h"
#include "console/font.h"
#include "console/graphics/palette.h"
#include "console/graphics_screen.h"

namespace console {

namespace {
constexpr std::size_t longest_input_line = 254;
constexpr int text_cell_height = 14;
constexpr int text_frame_width = 640;
constexpr int text_frame_height = TextScreen::rows * text_cell_height;

RuntimeError illegal(const std::string& what) {
  return RuntimeError(ErrorCode::illegal_function_call, "Illegal function call: " + what);
}
}  // namespace

Console::Console(Backend& backend, ConsoleSettings settings)
    : backend_(backend), random_(settings.random_seed) {
  bios_.set_monochrome(settings.display == DisplayKind::monochrome);
  // Data files are looked up after the current directory in the directory named by
  // SEPTET_DATA_DIR, when set, and then where they were installed.
  std::vector<std::filesystem::path> data_directories;
  if (const char* directory = std::getenv("SEPTET_DATA_DIR"); directory && *directory) {
    data_directories.emplace_back(directory);
  }
  data_directories.emplace_back(SEPTET_DATA_DIR);
  files_.set_data_directories(std::move(data_directories));
  screen_.on_bell([this] { beep(); });
  backend_.attach(this);
}

Console::~Console() { backend_.attach(nullptr); }

void Console::caps_lock(bool on) {
  const std::uint8_t flags = bios_.peek(bios::keyboard_flags_address);
  bios_.poke(bios::keyboard_flags_address,
             static_cast<std::uint8_t>(on ? flags | bios::caps_lock_bit : flags & ~bios::caps_lock_bit));
}

// --- Text screen -------------------------------------------------------------------

void Console::width(int columns) {
  if (graphics_ && graphics_->mode() != graphics::ScreenMode::ega_640x350) {
    // In the two CGA modes the width picks the mode: 40 columns is 320x200, 80 is 640x200.
    if (columns != 40 && columns != 80) throw illegal("width " + std::to_string(columns));
    screen(columns == 40 ? 1 : 2);
    return;
  }
  if (graphics_ && columns != 80) throw illegal("width " + std::to_string(columns) + " in mode 9");
  screen_.set_width(columns);
}

void Console::key_line(bool shown) { screen_.set_key_line(shown); }

void Console::key_text(int key, std::string_view text) { screen_.set_key_text(key, text); }

void Console::colour(std::optional<int> foreground, std::optional<int> background,
                     std::optional<int> border) {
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
  screen_.set_colours(foreground.value_or(screen_.foreground()),
                      background.value_or(screen_.background()));
  if (border) screen_.set_border(*border);
}

void Console::clear() { screen_.clear(); }

void Console::locate(std::optional<int> row, std::optional<int> column,
                     std::optional<bool> cursor_shown) {
  screen_.move_cursor(row.value_or(screen_.cursor_row()), column.value_or(screen_.cursor_column()));
  if (cursor_shown) screen_.show_cursor(*cursor_shown);
}

void Console::print(std::string_view item) { screen_.print_item(item); }

void Console::print_line(std::string_view item) {
  if (!item.empty()) screen_.print_item(item);
  screen_.line_end();
}

void Console::print_number(float value) { screen_.print_item(number_text(value) + " "); }

void Console::tab(int column) { screen_.tab(column); }

void Console::blanks(int count) { screen_.blanks(count); }

// --- Keyboard ----------------------------------------------------------------------

namespace {
Key apply_caps_lock(Key key, bool caps_lock) {
  if (caps_lock && key.character >= 'a' && key.character <= 'z') {
    key.character = static_cast<std::uint8_t>(key.character - 32);
  }
  return key;
}
}  // namespace

std::string Console::key_poll() {
  if (keys_.empty()) backend_.poll_keys(keys_);
  auto key = keys_.pop();
  return key ? apply_caps_lock(*key, bios_.caps_lock()).text() : std::string{};
}

void Console::wait_for_keys() {
  while (keys_.empty()) backend_.wait_for_key(keys_);
}

Key Console::read_key() {
  wait_for_keys();
  return apply_caps_lock(*keys_.pop(), bios_.caps_lock());
}

std::string Console::read_keys(int count) {
  std::string text;
  while (static_cast<int>(text.size()) < count) text += read_key().text();
  return text;
}

std::string Console::input_line(std::string_view prompt, bool question_mark) {
  screen_.print_item(prompt);
  if (question_mark) screen_.put_text("? ");
  return edit_line();
}

float Console::input_number(std::string_view prompt, bool question_mark) {
  for (;;) {
    const std::string line = input_line(prompt, question_mark);
    // A number beyond single precision's range comes back held at the largest value.
    if (auto value = parse_input_number(line)) {
      return static_cast<float>(*value);
    }
    print_line("?Redo from start");
  }
}

// The line editor: the typed text is kept in a buffer and redrawn from where the input
// started, wrapping over rows and scrolling the screen when it grows past row 24.
std::string Console::edit_line() {
  screen_.resolve_pending_wrap();
  const int columns = screen_.columns();
  int start_row = screen_.cursor_row();
  const int start_column = screen_.cursor_column();
  const bool on_last_row = start_row == TextScreen::rows;
  const std::size_t room = on_last_row ? static_cast<std::size_t>(columns - start_column)
                                       : longest_input_line;
  std::string buffer;
  std::size_t position = 0;
  std::size_t drawn_length = 0;
  const bool cursor_was_shown = screen_.cursor_shown();
  screen_.show_cursor(true);

  auto cell_of = [&](std::size_t index) {
    const int linear = (start_row - 1) * columns + (start_column - 1) + static_cast<int>(index);
    return std::pair{linear / columns + 1, linear % columns + 1};
  };
  auto redraw = [&] {
    // Make room below for the whole text and the cursor after it.
    while (!on_last_row && cell_of(buffer.size()).first > TextScreen::scroll_bottom) {
      screen_.scroll_up();
      --start_row;
    }
    const Cell blank{' ', screen_.attribute()};
    for (std::size_t i = 0; i < std::max(buffer.size(), drawn_length); ++i) {
      auto [row, column] = cell_of(i);
      if (row < 1 || row > TextScreen::rows) continue;
      screen_.set_cell(row, column,
                       i < buffer.size() ? Cell{static_cast<std::uint8_t>(buffer[i]), screen_.attribute()} : blank);
    }
    drawn_length = buffer.size();
    auto [row, column] = cell_of(position);
    if (row >= 1 && row <= TextScreen::rows) screen_.move_cursor(row, column);
  };

  for (;;) {
    const Key key = read_key();
    if (key.extended()) {
      switch (key.scan_code) {
        case keys::scan_left: if (position > 0) --position; break;
        case keys::scan_right: if (position < buffer.size()) ++position; break;
        case keys::scan_home: position = 0; break;
        case keys::scan_end: position = buffer.size(); break;
        case keys::scan_delete:
          if (position < buffer.size()) buffer.erase(position, 1);
          break;
        default: break;
      }
    } else if (key.character == keys::enter) {
      position = buffer.size();
      redraw();
      screen_.show_cursor(cursor_was_shown);
      screen_.line_end();
      return buffer;
    } else if (key.character == keys::backspace) {
      if (position > 0) buffer.erase(--position, 1);
    } else if (key.character == keys::escape) {
      buffer.clear();
      position = 0;
    } else if (key.character >= 32 && key.character != 127) {
      if (buffer.size() < room) buffer.insert(position++, 1, static_cast<char>(key.character));
    }
    redraw();
  }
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
  const long seconds = static_cast<long>(backend_.time_of_day_seconds()) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

void Console::pause_ms(double duration_ms) {
  if (duration_ms <= 0) return;
  backend_.wait_until(backend_.now_ms() + duration_ms, keys_);
}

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

void Console::beep() { backend_.wait_until(queue_sound(sound::beep_entry()), keys_); }

void Console::tone(double frequency_hz, double ticks) {
  const sound::SoundEntry entry = sound::tone_entry(frequency_hz, ticks);
  if (ticks == 0) {
    sound_queue_.clear();
    backend_.stop_sound();
    return;
  }
  const double end_ms = queue_sound(entry);
  if (!music_.state().background) backend_.wait_until(end_ms, keys_);
}

void Console::play(std::string_view music, std::span<const StringVariable> variables) {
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
}

int Console::music_queue_length() {
  return static_cast<int>(sound_queue_.pending_count(backend_.now_ms()));
}

// --- Graphics ----------------------------------------------------------------------

GraphicsScreen& Console::graphics(const char* operation) {
  if (!graphics_) throw illegal(std::string(operation) + " needs a graphics screen mode");
  return *graphics_;
}

void Console::screen(int mode) {
  const auto screen_mode = graphics::screen_mode_from_number(mode);
  if (!screen_mode) throw illegal("screen mode " + std::to_string(mode));
  screen_.set_observer(nullptr);
  graphics_.reset();
  if (*screen_mode == graphics::ScreenMode::text) {
    screen_.set_width(screen_.columns());
    return;
  }
  graphics_ = std::make_unique<GraphicsScreen>(*screen_mode);
  screen_.set_observer(graphics_.get());
  screen_.set_width(graphics_->text_columns());
}

int Console::screen_mode() const { return graphics_ ? static_cast<int>(graphics_->mode()) : 0; }

void Console::graphics_colour(int background, int palette) {
  GraphicsScreen& screen = graphics("graphics colour");
  if (screen.mode() != graphics::ScreenMode::colour_320x200) throw illegal("graphics colour outside mode 1");
  if (background < 0 || background > 255 || palette < 0 || palette > 255) {
    throw illegal("graphics colour " + std::to_string(background) + "," + std::to_string(palette));
  }
  screen.palette().select_graphics_colour(background, palette);
  screen_.set_border(background & 15);
}

void Console::palette(int attribute, int colour) {
  GraphicsScreen& screen = graphics("palette");
  if (screen.mode() != graphics::ScreenMode::ega_640x350) throw illegal("palette outside mode 9");
  if (attribute < 0 || attribute > 15 || colour < 0 || colour > 63) {
    throw illegal("palette " + std::to_string(attribute) + "," + std::to_string(colour));
  }
  screen.palette().attribute_colours[static_cast<std::size_t>(attribute)] = static_cast<std::uint8_t>(colour);
  ++picture_generation_;
}

void Console::viewport(int x0, int y0, int x1, int y1, std::optional<int> fill, std::optional<int> border,
                       bool relative) {
  GraphicsScreen& screen = graphics("viewport");
  screen.painter().set_viewport(graphics::PixelRectangle{x0, y0, x1, y1}, screen.drawing_colour(fill),
                                screen.drawing_colour(border), relative);
  ++picture_generation_;
}

void Console::viewport_reset() { graphics("viewport").painter().reset_viewport(); }


void Console::window(float x0, float y0, float x1, float y1) { graphics("window").painter().set_window(x0, y0, x1, y1); }

void Console::window_reset() { graphics("window").painter().reset_window(); }

void Console::point_set(float x, float y, std::optional<int> colour) {
  GraphicsScreen& screen = graphics("point set");
  screen.painter().point_set(x, y, screen.drawing_colour(colour));
  ++picture_generation_;
}

void Console::point_reset(float x, float y, std::optional<int> colour) {
  GraphicsScreen& screen = graphics("point reset");
  screen.painter().point_reset(x, y, screen.drawing_colour(colour));
  ++picture_generation_;
}

int Console::point(float x, float y) { return graphics("point").painter().point_read(x, y); }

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
  GraphicsScreen& screen = graphics("line");
  screen.painter().line(x0, y0, x1, y1, with_colour(options, screen.drawing_colour(options.colour)));
  ++picture_generation_;
}

void Console::line_to(float x1, float y1, const graphics::LineOptions& options) {
  GraphicsScreen& screen = graphics("line");
  screen.painter().line_to(x1, y1, with_colour(options, screen.drawing_colour(options.colour)));
  ++picture_generation_;
}

void Console::circle(float x, float y, float radius, const graphics::CircleOptions& options) {
  GraphicsScreen& screen = graphics("circle");
  screen.painter().circle(x, y, radius, with_colour(options, screen.drawing_colour(options.colour)));
  ++picture_generation_;
}

void Console::paint(float x, float y, std::optional<int> fill, std::optional<int> border) {
  GraphicsScreen& screen = graphics("paint");
  screen.painter().paint(x, y, screen.drawing_colour(fill), screen.drawing_colour(border));
  ++picture_generation_;
}

graphics::BlockImage Console::get_block(float x0, float y0, float x1, float y1) {
  return graphics("block get").painter().get_block(x0, y0, x1, y1);
}

void Console::put_block(float x, float y, const graphics::BlockImage& block, graphics::PutAction action) {
  graphics("block put").painter().put_block(x, y, block, action);
  ++picture_generation_;
}

void Console::draw(std::string_view commands, std::span<const StringVariable> variables) {
  GraphicsScreen& screen = graphics("draw");
  // The picture changes even when the string stops at a fault.
  ++picture_generation_;
  graphics::DrawState& state = screen.draw_state();
  state.colour = screen.drawing_colour(state.colour);
  graphics::draw_string(screen.painter(), state, commands, variables);
}

void Console::port_out(int port, int value) {
  if (graphics_) {
    graphics_->write_port(port, value);
    ++picture_generation_;
  }
  // In the text mode no board is listening; the write goes nowhere.
}

// --- Program flow ------------------------------------------------------------------

void Console::chain(std::string_view program) {
  files_.close_all();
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
  Image& image = frame.active;
  if (image.width != text_frame_width || image.height != text_frame_height) {
    image.resize(text_frame_width, text_frame_height);
  }
  std::array<Rgb, 16> text_palette{};
  for (int colour = 0; colour < 16; ++colour) {
    text_palette[static_cast<std::size_t>(colour)] = graphics::classic_colour(colour).packed();
  }
  frame.border = text_palette[static_cast<std::size_t>(screen_.border() & 15)];
  const int columns = screen_.columns();
  const int cell_width = text_frame_width / columns;  // 8 pixels, or 16 at 40 columns
  const int pixel_repeat = cell_width / 8;
  const bool cursor_here = screen_.cursor_shown() && blink_visible;
  for (int row = 1; row <= TextScreen::rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = screen_.cell(row, column);
      const Rgb foreground = text_palette[cell.attribute & 15];
      const Rgb background = text_palette[(cell.attribute >> 4) & 7];
      const bool hidden = (cell.attribute & 0x80) != 0 && !blink_visible;
      const auto& glyph = font_8x14[cell.character];
      const bool cursor_cell = cursor_here && row == screen_.cursor_row() && column == screen_.cursor_column();
      for (int y = 0; y < text_cell_height; ++y) {
        std::uint8_t bits = hidden ? 0 : glyph[static_cast<std::size_t>(y)];
        if (cursor_cell && y >= text_cell_height - 2) bits = 0xFF;
        Rgb* out = &image.at((column - 1) * cell_width, (row - 1) * text_cell_height + y);
        for (int x = 0; x < 8; ++x) {
          const Rgb colour = (bits & (0x80 >> x)) ? foreground : background;
          for (int r = 0; r < pixel_repeat; ++r) *out++ = colour;
        }
      }
    }
  }
}

}  // namespace console
