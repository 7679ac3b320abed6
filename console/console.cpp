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
#include "console/palette.h"

namespace console {

namespace {
constexpr double clock_ticks_per_second = 1193180.0 / 65536.0;
constexpr double beep_frequency_hz = 800;
constexpr double beep_duration_ms = 250;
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

void Console::width(int columns) { screen_.set_width(columns); }

void Console::key_line(bool shown) { screen_.set_key_line(shown); }

void Console::key_text(int key, std::string_view text) { screen_.set_key_text(key, text); }

void Console::colour(std::optional<int> foreground, std::optional<int> background,
                     std::optional<int> border) {
  if (border && (*border < 0 || *border > 15)) throw illegal("border colour " + std::to_string(*border));
  screen_.set_colours(foreground.value_or(screen_.foreground()),
                      background.value_or(screen_.background()));
  if (border) screen_.set_border(*border);
}

void Console::clear() { screen_.clear(); }

void Console::locate(std::optional<int> row, std::optional<int> column,
                     std::optional<bool> cursor_shown) {
  screen_.move_cursor(row.value_or(screen_.cursor_row()),
                      column.value_or(screen_.pending_wrap() ? screen_.columns() : screen_.cursor_column()));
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
    // A number beyond single precision's range is refused like one that does not parse.
    if (auto value = parse_input_number(line); value && std::abs(*value) <= FLT_MAX) {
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

void Console::sound_tone(double frequency_hz, double duration_ms) {
  const double start_ms = std::max(backend_.now_ms(), sound_end_ms_);
  backend_.play_tone(Tone{start_ms, frequency_hz, duration_ms});
  sound_end_ms_ = start_ms + duration_ms;
  backend_.wait_until(sound_end_ms_, keys_);
}

void Console::beep() { sound_tone(beep_frequency_hz, beep_duration_ms); }

void Console::tone(double frequency_hz, double ticks) {
  if (ticks < 0 || ticks > 65535) throw illegal("tone duration " + number_text(static_cast<float>(ticks)));
  if (ticks == 0) {
    backend_.stop_sound();
    sound_end_ms_ = backend_.now_ms();
    return;
  }
  if (frequency_hz < 37 || frequency_hz > 32767) {
    throw illegal("tone frequency " + number_text(static_cast<float>(frequency_hz)));
  }
  sound_tone(frequency_hz, ticks * 1000.0 / clock_ticks_per_second);
}

// --- Program flow ------------------------------------------------------------------

void Console::chain(std::string_view program) {
  files_.close_all();
  throw ChainRequest{std::string(program)};
}

// --- Showing the console -----------------------------------------------------------

std::uint64_t Console::generation() const { return screen_.generation(); }

std::string Console::screen_text() const {
  std::string text;
  for (int row = 1; row <= TextScreen::rows; ++row) {
    text += cp437_to_utf8(screen_.row_text(row));
    text += '\n';
  }
  return text;
}

void Console::compose(Frame& frame, bool blink_visible) const {
  Image& image = frame.active;
  if (image.width != text_frame_width || image.height != text_frame_height) {
    image.resize(text_frame_width, text_frame_height);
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
