/*
 * Runs a program's console calls by passing them to the part that holds the state: text screen,
 * key queue, BIOS bytes, files, sound, or the graphics screen, which exists only while a graphics
 * mode is set. The bodies run inside operation(), and some call other public operations, so gates
 * nest and the innermost one sees an error first. Text and graphics are linked both ways in
 * set_screen_mode(), which replaces the graphics screen as a whole. The change counts of all
 * screens add up to generation(), which decides when the back-end is told of a new picture and
 * whether chain() holds the last one.
 */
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
// Gives the console's own argument errors the type that operation() catches, so they reach the
// error trap like those raised by its parts.
RuntimeError illegal(const std::string& what) { return illegal_function_call(what); }
}  // namespace

// A rate of zero, below zero or NaN fails the test and becomes 1.0, so pause_counts() can divide
// by it without a check.
Console::Console(Backend& backend, ConsoleSettings settings)
    : backend_(backend),
      random_(settings.random_seed),
      counts_per_ms_(settings.counts_per_ms > 0 ? settings.counts_per_ms : 1.0),
      chained_from_(std::move(settings.chained_from)),
      files_(settings.file_system ? *settings.file_system : real_file_system(), settings.working_directory) {
  bios_.set_monochrome(settings.display == DisplayKind::monochrome);
  files_.set_data_directories(std::move(settings.data_directories));
  // The callback keeps a pointer to this console, which stays valid because a Console can be
  // neither copied nor moved. The bell goes through beep() and so through a gate of its own.
  screen_.on_bell([this] { beep(); });
  backend_.attach(this);
  // The starting picture counts as already seen: a program that chains at once, having shown
  // nothing, causes no hold.
  generation_at_key_wait_ = generation();
}

// Runs before the members are destroyed, so the back-end lets go of this frame source while its
// screens still exist.
Console::~Console() { backend_.attach(nullptr); }

void Console::report_error(const RuntimeError& error) {
  // The handler runs with the trap off: an error inside it is not trapped again.
  auto handler = std::move(error_handler_);
  // A moved-from std::function may hold anything, so it is emptied explicitly; operation() tests
  // it to tell whether the trap is on.
  error_handler_ = nullptr;
  // A destructor does the restoring because a handler normally leaves by throwing. If the handler
  // has set another one meanwhile, that one stays and the old one is dropped.
  struct Restore {
    Console& console;
    std::function<void(const RuntimeError&)>& handler;
    ~Restore() {
      if (!console.error_handler_) console.error_handler_ = std::move(handler);
    }
  } restore{*this, handler};
  // The handler is called from the local variable, which is declared before the restorer and
  // therefore outlives it.
  handler(error);
}

std::uint8_t Console::peek(std::uint32_t address) {
  return operation([&] { return bios_.peek(address); });
}

void Console::poke(std::uint32_t address, std::uint8_t value) {
  operation([&] { bios_.poke(address, value); });
}

void Console::caps_lock(bool on) {
  operation([&] {
    // Read, change and write back, so that the other keyboard flags in the same byte keep their
    // state.
    const std::uint8_t flags = bios_.peek(bios::keyboard_flags_address);
    bios_.poke(bios::keyboard_flags_address,
               static_cast<std::uint8_t>(on ? flags | bios::caps_lock_bit : flags & ~bios::caps_lock_bit));
  });
}

// --- Text screen -------------------------------------------------------------------

void Console::width(int columns) {
  operation([&] {
    // No graphics screen means the text mode; there is no separate mode variable to keep in step.
    const graphics::ScreenMode mode = graphics_ ? graphics_->mode() : graphics::ScreenMode::text;
    // A width can imply another mode, so the answer is a mode; an empty one means that the width
    // cannot be had from the present mode.
    const std::optional<graphics::ScreenMode> next = graphics::mode_for_width(mode, columns);
    if (!next) {
      throw illegal("width " + std::to_string(columns) +
                    (mode == graphics::ScreenMode::ega_640x350 ? " in mode 9" : ""));
    }
    // Only a real change of mode rebuilds the graphics screen; otherwise the text screen alone
    // takes the new width.
    if (*next != mode) {
      set_screen_mode(*next);
    } else {
      screen_.set_width(columns);
    }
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
      graphics_colour(foreground.value_or(graphics_->background_colour()),
                      background.value_or(graphics_->colour_set()));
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
    // The border is checked first and set last: if it is out of range, or set_colours() throws,
    // the border and the colours before it are not left half changed.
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
    // Parts left out are filled in with the cursor's present place. The cursor's visibility
    // changes only once the move has succeeded.
    screen_.move_cursor(row.value_or(screen_.cursor_row()), column.value_or(screen_.cursor_column()));
    if (cursor_shown) screen_.show_cursor(*cursor_shown);
  });
}

void Console::print(std::string_view item) {
  operation([&] { screen_.print_item(item); });
}

void Console::print_line(std::string_view item) {
  operation([&] {
    // An empty item is not passed on, so print_line() alone does nothing but end the line.
    if (!item.empty()) screen_.print_item(item);
    screen_.line_end();
  });
}

void Console::print_number(float value) {
  // The number and its blank are joined into one item, so print_item() places them together.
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
// Turns small letters into capitals by subtracting 32 ('a' 97 becomes 'A' 65); capitals and other
// keys stay as they are. It is applied when a key is taken, not when it is typed, so a change of
// the flag also affects keys already waiting.
Key apply_caps_lock(Key key, bool caps_lock) {
  if (caps_lock && key.character >= 'a' && key.character <= 'z') {
    key.character = static_cast<std::uint8_t>(key.character - 32);
  }
  return key;
}
}  // namespace

void Console::beep_for_lost_keys() {
  // However many keys were lost since the last check, one beep sounds.
  if (keys_.take_lost() == 0) return;
  // The beep sounds while the program goes on, as the keyboard's own beep did.
  sound_.beep_in_background();
}

std::string Console::key_poll() {
  return operation([&] {
    // The back-end is asked only when the queue is empty, so keys typed ahead are handed out
    // first.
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
  // Recorded even when a key was already waiting and nothing was waited for; chain() compares
  // against it. On return the queue holds at least one key, which is why callers use pop() without
  // testing it.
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
    // An extended key adds two characters at once, so the result can be one longer than asked: a
    // count of 1 answered by such a key gives two. A count of zero or less returns "" without
    // waiting; the cast to int keeps a negative count from comparing as a huge unsigned one.
    std::string text;
    while (static_cast<int>(text.size()) < count) text += read_key().text();
    return text;
  });
}

std::string Console::input_line(std::string_view prompt, bool question_mark) {
  return operation([&] {
    screen_.print_item(prompt);
    if (question_mark) screen_.put_text("? ");
    // The editor gets its keys through this function, so waiting, lost-key beeps and caps lock
    // work as in read_key(). It does not call read_key() itself: an error while waiting then
    // abandons the whole input line instead of handing the editor an empty key.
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
    // Repeats until a line parses, showing the full prompt again each time.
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
  return operation([&] {
    if (start < 1) throw illegal("search from " + std::to_string(start));
    // With start 1 this is reached only for an empty text, where an empty pattern still counts as
    // found at 1. Any other start past the end gives 0, even for an empty pattern.
    if (start > static_cast<int>(text.size())) return pattern.empty() && start == 1 ? 1 : 0;
    if (pattern.empty()) return start;
    // Positions count from 1 outside and from 0 in find(): "BC" in "ABCABC" from 3 searches from
    // index 2, finds index 4 and returns 5.
    const auto found = text.find(pattern, static_cast<std::size_t>(start - 1));
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
  });
}

double Console::seconds_since_midnight() {
  return operation([&] { return backend_.time_of_day_seconds(); });
}

std::string Console::clock_text() {
  return operation([&] {
    // Negative times become 0 and a full day wraps round, so 86400 shows as 00:00:00 and the hours
    // stay within 0-23.
    const double seconds_of_day = std::fmod(std::max(0.0, backend_.time_of_day_seconds()), 86400.0);
    const long seconds = static_cast<long>(seconds_of_day);
    char text[40];
    // For 3725.9 the fraction has been cut off: 3725 / 3600 is 1, 62 % 60 is 2 and 3725 % 60 is 5,
    // giving "01:02:05".
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return std::string(text);
  });
}

void Console::randomize(double seed) {
  operation([&] { random_.seed(seed); });
}

float Console::random() {
  return operation([&] { return random_.next(); });
}

void Console::flush_keys() {
  operation([&] { keys_.clear(); });
}

void Console::pause_ms(double duration_ms) {
  operation([&] {
    // Written as a negated test so that NaN returns at once too, along with zero and negative
    // lengths.
    if (!(duration_ms > 0)) return;
    // The back-end gets a point in time rather than a length, and the queue to put keys into that
    // arrive meanwhile.
    backend_.wait_until(backend_.now_ms() + duration_ms, keys_);
    beep_for_lost_keys();
  });
}

// At 2.5 counts per millisecond, 5000 counts make a pause of 2000 ms.
void Console::pause_counts(double counts) { pause_ms(counts / counts_per_ms_); }

// --- Sound -------------------------------------------------------------------------

void Console::beep() {
  operation([&] { sound_.beep(); });
}

void Console::tone(double frequency_hz, double ticks) {
  operation([&] { sound_.tone(frequency_hz, ticks); });
}

void Console::play(std::string_view music, std::span<const StringVariable> variables) {
  operation([&] { sound_.play(music, variables); });
}

int Console::music_queue_length() {
  return operation([&] { return sound_.queue_length(); });
}

// --- Graphics ----------------------------------------------------------------------

GraphicsScreen& Console::graphics(const char* operation) {
  // Callers use this inside their operation() body, so a drawing call in the text mode raises a
  // trappable error that names the call. The reference holds only until the next mode change,
  // which destroys the screen behind it.
  if (!graphics_) throw illegal(std::string(operation) + " needs a graphics screen mode");
  return *graphics_;
}

void Console::screen(int mode) {
  operation([&] {
    // An unknown number fails before anything is touched. The current mode's own number is not
    // singled out: setting it again builds a fresh screen.
    const auto screen_mode = graphics::screen_mode_from_number(mode);
    if (!screen_mode) throw illegal("screen mode " + std::to_string(mode));
    // A back-end that shows only text ends the run here, before anything has changed.
    if (*screen_mode != graphics::ScreenMode::text) backend_.entering_graphics();
    set_screen_mode(*screen_mode);
  });
}

void Console::set_screen_mode(graphics::ScreenMode mode) {
  // The text screen must let go of its observer before the graphics screen is destroyed, or it
  // would keep a dangling pointer.
  screen_.set_observer(nullptr);
  // The old screen's count is saved before the screen goes, and one is added for the change
  // itself. If it stood at 7, the sum keeps the 7 and gains 1, so the total rises even if the new
  // screen starts at 0.
  if (graphics_) retired_picture_generations_ += graphics_->generation();
  graphics_.reset();
  ++retired_picture_generations_;
  // Text starts in the mode's own colours, and the border (overscan) black, whatever the
  // last mode left (mode 1's background is its border too); a program that wants others
  // sets them after.
  screen_.set_colours(graphics::default_text_colour(mode), 0);
  screen_.set_border(0);
  if (mode == graphics::ScreenMode::text) {
    // The text mode takes over the present number of columns, so a program coming from 40-column
    // mode 1 stays at 40 until it calls width().
    screen_.set_width(screen_.columns());
    return;
  }
  graphics_ = std::make_unique<GraphicsScreen>(mode);
  // The way back from pixels to text: when drawing replaces character cells, the text screen
  // forgets what stood there, so screen_text() does not report it.
  graphics_->on_cells_replaced([this](const GraphicsScreen::CellBlock& block) {
    screen_.forget_characters(block.first_row, block.first_column, block.last_row, block.last_column);
  });
  // Connected before the width is set, so whatever set_width() tells its observer already reaches
  // the new graphics screen.
  screen_.set_observer(graphics_.get());
  screen_.set_width(graphics_->text_columns());
}

int Console::screen_mode() {
  // Relies on the enumerators having the screen mode numbers as their values.
  return operation([&] { return graphics_ ? static_cast<int>(graphics_->mode()) : 0; });
}

void Console::graphics_colour(int background, int palette) {
  operation([&] {
    graphics("graphics colour").select_graphics_colour(background, palette);
    // The background colour is the border's too.
    screen_.set_border(background & 15);
  });
}

void Console::palette(int attribute, int colour) {
  // Also used by colour() in 640x350, for the colour shown for attribute 0.
  operation([&] { graphics("palette").set_attribute_colour(attribute, colour); });
}

void Console::viewport(int x0, int y0, int x1, int y1, std::optional<int> fill, std::optional<int> border,
                       bool relative) {
  operation([&] {
    graphics("viewport").set_viewport(graphics::PixelRectangle{x0, y0, x1, y1}, fill, border, relative);
  });
}

void Console::viewport_reset() {
  operation([&] { graphics("viewport").reset_viewport(); });
}

void Console::window(float x0, float y0, float x1, float y1) {
  operation([&] { graphics("window").set_window(x0, y0, x1, y1); });
}

void Console::window_reset() {
  operation([&] { graphics("window").reset_window(); });
}

void Console::point_set(float x, float y, std::optional<int> colour) {
  operation([&] { graphics("point set").point_set(x, y, colour); });
}

void Console::point_reset(float x, float y, std::optional<int> colour) {
  operation([&] { graphics("point reset").point_reset(x, y, colour); });
}

int Console::point(float x, float y) {
  return operation([&] { return graphics("point").point(x, y); });
}

void Console::line(float x0, float y0, float x1, float y1, const graphics::LineOptions& options) {
  operation([&] { graphics("line").line(x0, y0, x1, y1, options); });
}

void Console::line_to(float x1, float y1, const graphics::LineOptions& options) {
  operation([&] { graphics("line").line_to(x1, y1, options); });
}

void Console::circle(float x, float y, float radius, const graphics::CircleOptions& options) {
  operation([&] { graphics("circle").circle(x, y, radius, options); });
}

void Console::paint(float x, float y, std::optional<int> fill, std::optional<int> border) {
  operation([&] { graphics("paint").paint(x, y, fill, border); });
}

graphics::BlockImage Console::get_block(float x0, float y0, float x1, float y1) {
  return operation([&] { return graphics("block get").get_block(x0, y0, x1, y1); });
}

void Console::put_block(float x, float y, const graphics::BlockImage& block, graphics::PutAction action) {
  operation([&] { graphics("block put").put_block(x, y, block, action); });
}

void Console::draw(std::string_view commands, std::span<const StringVariable> variables) {
  operation([&] { graphics("draw").draw(commands, variables); });
}

void Console::port_out(int port, int value) {
  operation([&] {
    // In the text mode no board is listening; the write goes nowhere.
    if (graphics_) graphics_->write_port(port, value);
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
  // If the error trap's handler returns after an error here, the result is false, which reads as
  // "not at the end".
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
void Console::open_data_file(int number, std::string_view name, int record_length) {
  operation([&] { files_.open_data_file(number, name, record_length); });
}
long long Console::file_length(int number) {
  return operation([&] { return files_.length(number); });
}

// --- Program flow ------------------------------------------------------------------

void Console::chain(std::string_view program) {
  operation([&] {
    // Files left open are closed; a failure to flush one cannot stop the chain.
    try {
      // Calls the file table directly rather than close_all(), whose gate would hand the failure
      // to the program's error trap before it could be dropped here.
      files_.close_all();
    } catch (const RuntimeError&) {
    }
    // What the program showed after the user last answered it (a farewell, "loading the
    // menu") stays a moment before the next program's screen replaces it.
    if (generation() != generation_at_key_wait_) backend_.hold_picture(chain_hold_ms, keys_);
    // Not a RuntimeError, so the gate's catch does not take it and the trap is not told. The name
    // is copied into a string because the view may refer to text of the program that is ending.
    throw ChainRequest{std::string(program)};
  });
  // operation() lets the chain through; this line is never reached.
  throw ChainRequest{std::string(program)};
}

// --- Showing the console -----------------------------------------------------------

std::uint64_t Console::generation() const {
  // Each count only grows: the text's, the pixels' of the graphics screen shown, and those
  // of the screens set before it.
  return screen_.generation() + retired_picture_generations_ + (graphics_ ? graphics_->generation() : 0);
}

std::string Console::screen_text() const {
  std::string text;
  // Rows count from 1, and each is ended by a newline, the last one too. The text model is read in
  // graphics modes as well.
  for (int row = 1; row <= TextScreen::rows; ++row) {
    text += cp437_to_utf8(screen_.row_text(row));
    text += '\n';
  }
  return text;
}

void Console::compose(Frame& frame, bool blink_visible) const {
  // In a graphics mode the pixels are the whole picture, text included, and the blink state has no
  // effect.
  if (graphics_) {
    graphics_->compose(frame);
    return;
  }
  compose_text_frame(screen_, frame, blink_visible);
}

Image Console::native_picture() const {
  Frame frame;
  compose(frame, /*blink_visible=*/true);
  // The frame is local, so its picture is moved out rather than copied.
  return std::move(frame.active);
}

}  // namespace console
