// Drawing strings on a small screen of each graphics mode: the same strings, with the
// same awkward variables, drawn in turn on a 320x200-mode, a 640x200-mode and a
// 640x350-mode painter over a bitmap of a few dozen pixels, whose viewport may be set.
// A bad string is a RuntimeError (illegal function call); every pixel keeps a value of
// its mode's depth, and the sanitizers watch every write.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "console/graphics/bitmap.h"
#include "console/graphics/draw_string.h"
#include "console/graphics/painter.h"
#include "console/runtime_error.h"
#include "support/fuzz_support.h"

using namespace console::graphics;
using septet::fuzz::fault;

namespace {

// The target's own pixel loop goes without coverage: it is no code under test.
__attribute__((no_sanitize("coverage"))) void check_depth(const Bitmap& bitmap, int bits_per_pixel) {
  const int top = (1 << bits_per_pixel) - 1;
  const std::span<const std::uint8_t> all = bitmap.pixels();
  const std::uint8_t* pixels = all.data();
  const std::size_t count = all.size();
  for (std::size_t i = 0; i < count; ++i) {
    const int pixel = pixels[i];
    if (pixel > top) {
      fault("draw: a pixel of value " + std::to_string(pixel) + " in a mode of depth " +
            std::to_string(bits_per_pixel));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int width = input.ConsumeIntegralInRange(1, 48);
  const int height = input.ConsumeIntegralInRange(1, 40);
  const bool viewport = input.ConsumeBool();
  const PixelRectangle corners{input.ConsumeIntegralInRange(0, width - 1), input.ConsumeIntegralInRange(0, height - 1),
                               input.ConsumeIntegralInRange(0, width - 1), input.ConsumeIntegralInRange(0, height - 1)};
  const bool relative = input.ConsumeBool();
  const console::StringVariable variables[] = {{"x", septet::fuzz::awkward_double(input)},
                                               {"y", septet::fuzz::awkward_double(input)},
                                               {"ink", input.ConsumeIntegralInRange(-2, 300)}};
  std::vector<std::string> strings;
  while (strings.size() < 3 && input.remaining_bytes() > 0) strings.push_back(input.ConsumeRandomLengthString(256));

  for (const ScreenMode mode : {ScreenMode::colour_320x200, ScreenMode::mono_640x200, ScreenMode::ega_640x350}) {
    Bitmap bitmap(width, height);
    Painter painter(bitmap, mode);
    if (viewport) painter.set_viewport(corners, std::nullopt, std::nullopt, relative);
    DrawState state;
    for (const std::string& commands : strings) {
      try {
        draw_string(painter, state, commands, variables);
      } catch (const console::RuntimeError& error) {
        if (error.code() != console::ErrorCode::illegal_function_call) fault(std::string("draw: ") + error.what());
      }
    }
    check_depth(bitmap, painter.bits_per_pixel());
  }
  return 0;
}
