// The console a program runs on: the operations the programs call for the text screen,
// the keyboard, numbers and text, the clock, random numbers, files, sound and chaining.
//
// A Console belongs to one run of one program: the session makes a new one for every
// program a chain starts, and destroys the old one first. It keeps the screen model
// and the key queue and talks to a Backend (window or headless) for everything that
// waits: key reads, pauses and sound. The programs never see which back-end runs them.
//
// Every operation goes through one gate (operation()): a run-time error it raises
// goes to the program's error trap while the trap is on, and a changed picture is
// announced to the back-end, so a drawing is shown while it is drawn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/backend.h"
#include "console/bios.h"
#include "console/files.h"
#include "console/graphics/block_image.h"
#include "console/graphics/painter.h"
#include "console/keyboard.h"
#include "console/number_text.h"
#include "console/random.h"
#include "console/runtime_error.h"
#include "console/sound/music_string.h"
#include "console/sound/sound_channel.h"
#include "console/text_screen.h"

namespace console {

// Thrown by chain(): the running program ends and the host starts the named one.
struct ChainRequest {
  std::string program;
};

// The kind of display the emulated machine has: it sets the BIOS equipment byte.
enum class DisplayKind { colour, monochrome };

class GraphicsScreen;

struct ConsoleSettings {
  DisplayKind display = DisplayKind::colour;
  // Seed of the random generator before the program reseeds it.
  std::uint32_t random_seed = 0;
  // The speed of counting-loop pauses (pause_counts), from the program's descriptor.
  double counts_per_ms = 1.0;
  // Where the program's files are: relative names count from the working directory
  // (empty: the process's current one); data files not found there are looked up in
  // the data directories, in order. The host fills these in; tests give their own.
  std::filesystem::path working_directory{};
  std::vector<std::filesystem::path> data_directories{};
  // The file operations' seam; null is the real file system.
  FileSystem* file_system = nullptr;
  // The program whose chain started this one (empty for the first program of a run).
  std::string chained_from{};
};

class Console final : public FrameSource {
 public:
  Console(Backend& backend, ConsoleSettings settings = {});
  ~Console() override;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- BIOS data area -------------------------------------------------------------
  std::uint8_t peek(std::uint32_t address);
  void poke(std::uint32_t address, std::uint8_t value);
  // The equipment byte's display bits: 0x00, 0x10 or 0x20 colour, 0x30 monochrome.
  int display_kind() const { return bios_.peek(bios::equipment_address) & 0x30; }
  void caps_lock(bool on);

  // --- Text screen ----------------------------------------------------------------
  void width(int columns);
  void key_line(bool shown);
  void key_text(int key, std::string_view text);
  // Any argument left out keeps its value. Foreground 0-31, background 0-7, border 0-15.
  void colour(std::optional<int> foreground, std::optional<int> background = std::nullopt,
              std::optional<int> border = std::nullopt);
  void clear();
  // Row 1-25, column 1-40/80, cursor shown (true) or hidden; any left out is kept.
  void locate(std::optional<int> row, std::optional<int> column = std::nullopt,
              std::optional<bool> cursor_shown = std::nullopt);
  int cursor_row() const { return screen_.cursor_row(); }
  int cursor_column() const { return screen_.cursor_column(); }
  // The columns of the text screen (40 or 80).
  int text_columns() const { return screen_.columns(); }
  // True right after a character filled the last column: the cursor stays on that row
  // until the next character takes it to the next one.
  bool cursor_past_row_end() const { return screen_.pending_wrap(); }

  // One item, the cursor stays after it (a print ended by ";").
  void print(std::string_view item);
  // An item and a line end; print_line() alone ends the line.
  void print_line(std::string_view item = {});
  // A number as printed: its number text and one blank, kept on the row.
  void print_number(float value);
  void tab(int column);
  void blanks(int count);

  // --- Keyboard -------------------------------------------------------------------
  // "" when no key is waiting; one character; or character 0 and the scan code.
  std::string key_poll();
  // Waits for the next key and returns it, not shown.
  Key read_key();
  // The next `count` key characters, not shown (extended keys count as two).
  std::string read_keys(int count);
  // Throws away the keys typed ahead.
  void flush_keys();
  // An input line with echoed editing; the prompt is followed by "? " when asked.
  std::string input_line(std::string_view prompt, bool question_mark = false);
  // An input line read as one number; one that does not parse is asked again after
  // "?Redo from start".
  float input_number(std::string_view prompt, bool question_mark = true);

  // --- Numbers, text, time ----------------------------------------------------------
  // First position of `pattern` in `text` from `start` (1-based); 0 if absent; `start`
  // if the pattern is empty.
  int text_search(std::string_view text, std::string_view pattern, int start = 1);
  std::string clock_text();
  double seconds_since_midnight();
  void randomize(double seed);
  float random();
  // A pause of the given length on the console's clock; keys typed meanwhile are kept.
  void pause_ms(double duration_ms);
  // A pause as the programs' empty counting loops make one: `counts` counts at the
  // program's rate (ConsoleSettings::counts_per_ms).
  void pause_counts(double counts);
  double counts_per_ms() const { return counts_per_ms_; }
  // The program whose chain started this one; empty for the first program of a run.
  const std::string& chained_from() const { return chained_from_; }
  double now_ms() { return backend_.now_ms(); }

  // --- Graphics -------------------------------------------------------------------
  // Screen mode: 0 text, 1 320x200 in 4 colours, 2 640x200 in 2, 9 640x350 in 16. Setting
  // it clears the screen and resets the text colours to the mode's own and the border to
  // black; in graphics modes text uses 8x8 cells (8x14 in mode 9), 40
  // columns in mode 1 and 80 otherwise, and the last point is the screen's centre.
  void screen(int mode);
  int screen_mode();
  // Whether the graphics modes can be shown: not in the terminal, which shows only the
  // text screen and ends the run at a switch to a graphics mode. The menu asks, to mark
  // the programs that need the window.
  bool shows_graphics() const { return backend_.shows_graphics(); }
  // Mode 1: the background colour (0-15) and the colour set (odd: cyan, magenta, white;
  // even: green, red, brown).
  void graphics_colour(int background, int palette);
  // Mode 9: an attribute (0-15) shown in one of the 64 colours (0-63).
  void palette(int attribute, int colour);
  // Clipping to a rectangle of device pixels, optionally filled and bordered; with
  // `relative`, coordinates count from its corner. viewport_reset() clips to the screen.
  void viewport(int x0, int y0, int x1, int y1, std::optional<int> fill = std::nullopt,
                std::optional<int> border = std::nullopt, bool relative = false);
  void viewport_reset();
  // Logical coordinates: the corners map onto the viewport, y downward.
  void window(float x0, float y0, float x1, float y1);
  void window_reset();
  void point_set(float x, float y, std::optional<int> colour = std::nullopt);
  void point_reset(float x, float y, std::optional<int> colour = std::nullopt);
  int point(float x, float y);
  void line(float x0, float y0, float x1, float y1, const graphics::LineOptions& options = {});
  void line_to(float x1, float y1, const graphics::LineOptions& options = {});
  void circle(float x, float y, float radius, const graphics::CircleOptions& options = {});
  void paint(float x, float y, std::optional<int> fill = std::nullopt, std::optional<int> border = std::nullopt);
  graphics::BlockImage get_block(float x0, float y0, float x1, float y1);
  void put_block(float x, float y, const graphics::BlockImage& block,
                 graphics::PutAction action = graphics::PutAction::bitwise_xor);
  // A drawing string from the last point; "=name;" takes a number from `variables`.
  void draw(std::string_view commands, std::span<const StringVariable> variables = {});
  void draw(std::string_view commands, std::initializer_list<StringVariable> variables) {
    draw(commands, std::span<const StringVariable>(variables.begin(), variables.size()));
  }
  // A write to a display port; the emulated stereo board answers 3D8h, 3D9h and 3DDh,
  // any other port is ignored.
  void port_out(int port, int value);

  // --- Sound ----------------------------------------------------------------------
  void beep();
  // A tone of `frequency_hz` for `ticks` clock ticks (18.2 a second). In the foreground
  // music mode (the default) the call waits until it has sounded; in the background mode
  // (MB) it only waits for room in the queue. Zero ticks stops all sound.
  void tone(double frequency_hz, double ticks);
  // A music string; see console/sound/music_string.h. MB queues the notes (waiting only
  // while the queue of 32 is full), MF waits until the music has ended. "=name;" takes a
  // number from `variables`: play("MFL32P8N=note;P64", {{"note", 37}}).
  void play(std::string_view music, std::span<const StringVariable> variables = {});
  void play(std::string_view music, std::initializer_list<StringVariable> variables) {
    play(music, std::span<const StringVariable>(variables.begin(), variables.size()));
  }
  // Notes still waiting in the background queue.
  int music_queue_length();

  // --- Files ----------------------------------------------------------------------
  // By file number, as files.h describes them; errors reach the trap like any other.
  void open(int number, std::string_view name, FileMode mode, int record_length = 128);
  void close(int number);
  void close_all();
  void write(int number, std::string_view text);
  void write_line(int number, std::string_view text = {});
  void write_number(int number, float value);
  float read_number(int number);
  std::string read_field(int number);
  std::string read_line(int number);
  bool at_end(int number);
  void get_record(int number, long record);
  std::string read_bytes(int number, int count);
  // The length of an open file in bytes.
  long long file_length(int number);
  void rename_file(std::string_view from, std::string_view to);
  void remove_file(std::string_view name);
  // The bytes of a read-only data file (the collection's pictures), in the type block
  // images are made from.
  std::vector<std::uint8_t> read_data_file(std::string_view name);
  // A read-only data file opened by records (get_record, read_bytes), so a large one is
  // read only where it is needed.
  void open_data_file(int number, std::string_view name, int record_length);

  // --- Program flow ---------------------------------------------------------------
  // Ends this program and starts the named one; does not return. When the picture has
  // changed since the program last had a key (read, or found by a poll), the back-end
  // keeps it shown for chain_hold_ms first (Backend::hold_picture).
  [[noreturn]] void chain(std::string_view program);
  static constexpr double chain_hold_ms = 1000;
  // While a handler is set, every run-time error of a console operation goes to it. A
  // handler normally leaves by throwing (to its end screen); if it returns, the
  // operation is abandoned (an operation that gives a value gives its empty value) and
  // the program goes on. While the handler runs the trap is off, so an error inside it
  // ends the program.
  void error_trap(std::function<void(const RuntimeError&)> handler) { error_handler_ = std::move(handler); }
  void error_trap_off() { error_handler_ = nullptr; }
  bool error_trap_on() const { return static_cast<bool>(error_handler_); }

  // --- For the host and tests -----------------------------------------------------
  const TextScreen& text_screen() const { return screen_; }
  // The graphics screen's pixels (null in the text mode), read-only.
  const GraphicsScreen* graphics_screen() const { return graphics_.get(); }
  // The picture as composed, at the screen's own resolution (320x200, 640x200,
  // 640x350; the text screen as 640x350), with blinking text shown.
  Image native_picture() const;
  void compose(Frame& frame, bool blink_visible) const override;
  std::uint64_t generation() const override;
  std::string screen_text() const override;
  const TextScreen* text_cells() const override { return &screen_; }

 private:
  // The gate every public operation goes through: see the overview.
  template <typename Operation>
  auto operation(Operation&& body) -> decltype(body());
  void report_error(const RuntimeError& error);
  // Beeps for keys that were typed into a full queue and lost.
  void beep_for_lost_keys();
  void wait_for_keys();
  GraphicsScreen& graphics(const char* operation);
  // Sets the mode, clearing the screen: the graphics screen of the mode (none in the
  // text mode), the mode's text colours and width, a black border.
  void set_screen_mode(graphics::ScreenMode mode);

  Backend& backend_;
  TextScreen screen_;
  KeyQueue keys_;
  Bios bios_;
  Random random_;
  double counts_per_ms_;
  std::string chained_from_;
  Files files_;
  std::function<void(const RuntimeError&)> error_handler_;
  std::unique_ptr<GraphicsScreen> graphics_;
  // The change counts of the graphics screens set before this one, and one for each mode
  // change, so the picture's generation only grows.
  std::uint64_t retired_picture_generations_ = 0;
  // The picture's generation when the program last had a key.
  std::uint64_t generation_at_key_wait_ = 0;
  sound::SoundChannel sound_{backend_, keys_};
};

template <typename Operation>
auto Console::operation(Operation&& body) -> decltype(body()) {
  using Result = decltype(body());
  // Announces a changed picture however the operation ends.
  struct PictureWatch {
    Console& console;
    std::uint64_t before;
    ~PictureWatch() {
      if (console.generation() != before) console.backend_.picture_changed();
    }
  } watch{*this, generation()};
  try {
    return body();
  } catch (const RuntimeError& error) {
    if (!error_handler_) throw;
    report_error(error);
    if constexpr (!std::is_void_v<Result>) return Result{};
  }
}

}  // namespace console
