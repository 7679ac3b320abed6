// Music strings: several strings in a row through one parser (its settings carry over),
// with "=name;" variables of awkward values. A bad string is a RuntimeError; whatever
// the strings, the settings stay in their ranges and every entry is a tone of the
// speaker's range, or silence, of a finite length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "console/runtime_error.h"
#include "console/sound/music_string.h"
#include "console/sound/sound_queue.h"
#include "support/fuzz_support.h"

using console::sound::SoundEntry;
using septet::fuzz::fault;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const console::StringVariable variables[] = {{"note", septet::fuzz::awkward_double(input)},
                                               {"n", septet::fuzz::awkward_double(input)},
                                               {"LEN", input.ConsumeIntegralInRange(-100, 100)}};
  console::sound::MusicStringParser parser;
  std::vector<SoundEntry> entries;
  for (int string = 0; string < 4 && input.remaining_bytes() > 0; ++string) {
    const std::string text = input.ConsumeRandomLengthString(512);
    const std::size_t before = entries.size();
    try {
      parser.parse(text, entries, variables);
    } catch (const console::RuntimeError& error) {
      if (error.code() != console::ErrorCode::illegal_function_call) fault(std::string("music: ") + error.what());
    }
    const console::sound::MusicState& state = parser.state();
    if (state.tempo < 32 || state.tempo > 255 || state.length < 1 || state.length > 64 || state.octave < 0 ||
        state.octave > 6) {
      fault("music: settings out of range after \"" + text + "\"");
    }
    for (std::size_t i = before; i < entries.size(); ++i) {
      const SoundEntry& entry = entries[i];
      const bool tone = entry.frequency_hz >= 30 && entry.frequency_hz <= 32767;
      if ((!tone && entry.frequency_hz != 0) || !std::isfinite(entry.duration_ms) || entry.duration_ms < 0) {
        fault("music: entry " + std::to_string(entry.frequency_hz) + " Hz, " + std::to_string(entry.duration_ms) +
              " ms from \"" + text + "\"");
      }
    }
  }
  return 0;
}
