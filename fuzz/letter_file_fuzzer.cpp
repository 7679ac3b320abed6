// The letter-picture file's loader on any bytes, then every letter of it drawn. The
// input gives the records to load (sometimes a range that is refused), the file's
// bytes (any length, any slot headers) and a text of any characters, drawn in two colour
// modes at a place on the 320x200 screen, sounding or not. A slot whose header
// asks for more than it holds stays blank; a letter put partly off the screen is an
// illegal function call; nothing else may go wrong.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "blockletters/block_letters.h"
#include "console/console.h"
#include "support/fuzz_support.h"
#include "support/watched_backend.h"

using septet::fuzz::fault;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The settings come from the input's end, then the file's bytes and the text in that
  // order: an input of a whole letter file with nothing after it loads records 1 to 8.
  FuzzedDataProvider input(data, size);
  const int first_record = input.ConsumeIntegralInRange(1, 9);
  const int last_record = blockletters::record_count - input.ConsumeIntegralInRange(0, 8);
  // On the screen mostly; past its right or bottom edge, or up to 20 pixels off its left
  // or top edge, now and then.
  auto place = [&input](int edge) {
    const int value = input.ConsumeIntegralInRange(0, edge + 20);
    return value <= edge ? value : edge - value;
  };
  const int x = place(320);
  const int y = place(200);
  const int step = 16 - input.ConsumeIntegralInRange(0, 32);
  const int sound_flag = input.ConsumeIntegralInRange(0, 2);
  // Two of the colour modes, and sometimes one outside 1-12 (drawn as mode 1).
  const int modes[] = {1 + input.ConsumeIntegralInRange(0, blockletters::highest_mode),
                       1 + input.ConsumeIntegralInRange(-1, blockletters::highest_mode)};
  const std::size_t text_length = input.ConsumeIntegralInRange<std::size_t>(0, 90);
  septet::fuzz::MemoryFileSystem file_system;
  const std::size_t file_length = input.remaining_bytes() - std::min(text_length, input.remaining_bytes());
  file_system.set(blockletters::glyph_file_name, input.ConsumeBytesAsString(file_length));
  std::string text = input.ConsumeRemainingBytesAsString();
  if (text.empty()) text = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abc";

  static const std::string no_keys;
  septet::fuzz::WatchedBackend backend(console::KeyScript{}, no_keys);
  console::Console console(backend, {.file_system = &file_system});
  console.screen(1);
  blockletters::LetterBlocks letters;
  try {
    letters = blockletters::load_letter_blocks(console, first_record, last_record);
  } catch (const std::invalid_argument&) {
    if (first_record >= 1 && last_record <= blockletters::record_count && first_record <= last_record) {
      fault("letters: records " + std::to_string(first_record) + " to " + std::to_string(last_record) + " refused");
    }
    return 0;
  }
  blockletters::capture_blank_letter(console, letters);
  for (const int mode : modes) {
    try {
      blockletters::draw_block_text(console, letters, {text, x, y, step, mode, sound_flag});
    } catch (const console::RuntimeError& error) {
      if (error.code() != console::ErrorCode::illegal_function_call) fault(std::string("letters: ") + error.what());
    }
  }
  return 0;
}
