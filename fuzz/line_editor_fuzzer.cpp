// The input line's editor fed random keys: lines edited one after another from a place
// the input picks (any row, the last one too, 40 or 80 columns), with every editing key,
// code page 437 characters and Enter now and then. A line holds at most 254 characters,
// none of them a control character, and stands on the screen as returned, from the column
// where it started; the cursor stays on the screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/text_screen.h"
#include "support/fuzz_support.h"

using namespace console;
using septet::fuzz::fault;

namespace {

struct EndOfKeys {};

Key key_from(std::uint8_t byte) {
  static constexpr std::uint8_t extended_keys[] = {
      keys::scan_left, keys::scan_right, keys::scan_home,   keys::scan_end,     keys::scan_delete,
      keys::scan_up,   keys::scan_down,  keys::scan_insert, keys::scan_page_up, keys::scan_f1};
  static constexpr std::uint8_t editing_keys[] = {keys::enter, keys::backspace, keys::escape, keys::tab, 0, 7, 10, 127};
  if (byte < std::size(extended_keys)) return keys::extended(extended_keys[byte]);
  if (byte < std::size(extended_keys) + std::size(editing_keys)) {
    return keys::character(editing_keys[byte - std::size(extended_keys)]);
  }
  return keys::character(byte);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  TextScreen screen;
  screen.set_width(input.ConsumeBool() ? 40 : 80);
  const int columns = screen.columns();
  screen.move_cursor(input.ConsumeIntegralInRange(1, TextScreen::rows), input.ConsumeIntegralInRange(1, columns));
  if (input.ConsumeBool()) screen.print_item(input.ConsumeRandomLengthString(120));

  LineEditor editor(screen, [&input] {
    if (input.remaining_bytes() == 0) throw EndOfKeys{};
    return key_from(input.ConsumeIntegral<std::uint8_t>());
  });
  for (;;) {
    screen.resolve_pending_wrap();
    const int start_column = screen.cursor_column();
    std::string line;
    try {
      line = editor.edit();
    } catch (const EndOfKeys&) {
      break;
    }
    if (line.size() > LineEditor::longest_line) fault("line editor: a line of " + std::to_string(line.size()));
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 32 || c == 127) fault("line editor: a control character in the line");
    }
    if (screen.cursor_row() < 1 || screen.cursor_row() > TextScreen::rows || screen.cursor_column() < 1 ||
        screen.cursor_column() > columns) {
      fault("line editor: the cursor left the screen");
    }
    // The line as it stands on the screen: somewhere in the cells read row by row,
    // starting in the column where the input started.
    std::string cells;
    for (int row = 1; row <= TextScreen::rows; ++row) cells += screen.row_text(row);
    bool shown = line.empty();
    for (std::size_t at = cells.find(line); !shown && at != std::string::npos; at = cells.find(line, at + 1)) {
      shown = static_cast<int>(at % static_cast<std::size_t>(columns)) == start_column - 1;
    }
    if (!shown) fault("line editor: \"" + line + "\" is not on the screen where it was typed");
  }
  return 0;
}
