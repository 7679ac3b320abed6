// Sequential input from a file of any bytes: numbers split by blanks, commas and line
// ends, text fields (quoted or not), whole lines and pieces of bytes, in an order the
// input picks, then a random-access read of its records. Every read either gives its
// value or stops with a RuntimeError "input past end"; a number read is never infinite
// or "not a number"; a line holds no line end; and a loop reading numbers up to
// the end of the file ends, since every number read takes at least one byte.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "console/files.h"
#include "console/runtime_error.h"
#include "support/fuzz_support.h"

using console::ErrorCode;
using console::FileMode;
using septet::fuzz::fault;

namespace {

bool has_line_end(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto reads = input.ConsumeIntegralInRange<std::size_t>(0, 64);
  const std::string operations = input.ConsumeBytesAsString(reads);
  const int record_length = input.ConsumeIntegralInRange(1, 300);
  const std::string contents = input.ConsumeRemainingBytesAsString();

  septet::fuzz::MemoryFileSystem file_system;
  file_system.set("DATA.TXT", contents);
  console::Files files(file_system);

  files.open(1, "DATA.TXT", FileMode::input);
  for (const char operation : operations) {
    try {
      switch (static_cast<unsigned char>(operation) % 5) {
        case 0: {
          const float number = files.read_number(1);
          if (!std::isfinite(number)) fault("input: a number read as " + std::to_string(number));
          break;
        }
        case 1: files.read_field(1); break;
        case 2:
          if (has_line_end(files.read_line(1))) fault("input: a line with a line end");
          break;
        case 3: files.read_bytes(1, static_cast<unsigned char>(operation) % 7); break;
        default: files.at_end(1); break;
      }
    } catch (const console::RuntimeError& error) {
      if (error.code() != ErrorCode::input_past_end) fault(std::string("input: ") + error.what());
    }
  }
  files.close(1);

  files.open(2, "DATA.TXT", FileMode::input);
  std::size_t numbers = 0;
  try {
    while (!files.at_end(2)) {
      files.read_number(2);
      if (++numbers > contents.size()) fault("input: more numbers read than the file has bytes");
    }
  } catch (const console::RuntimeError& error) {
    // Blanks after the last number leave nothing to read: input past end.
    if (error.code() != ErrorCode::input_past_end) fault(std::string("input: ") + error.what());
  }
  files.close(2);

  files.open(3, "DATA.TXT", FileMode::random, record_length);
  const long records = static_cast<long>(contents.size()) / record_length + 2;
  for (long record = 1; record <= records && record <= 4; ++record) {
    files.get_record(3, record);
    std::string bytes;
    for (int piece = 1; bytes.size() + static_cast<std::size_t>(piece) <= static_cast<std::size_t>(record_length);
         ++piece) {
      bytes += files.read_bytes(3, piece);
    }
    const std::size_t offset = static_cast<std::size_t>(record - 1) * static_cast<std::size_t>(record_length);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char expected = offset + i < contents.size() ? contents[offset + i] : '\0';
      if (bytes[i] != expected) fault("input: record " + std::to_string(record) + " byte " + std::to_string(i));
    }
  }
  files.close(3);
  return 0;
}
