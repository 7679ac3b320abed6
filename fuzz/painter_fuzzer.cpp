// The painter and the console's graphics and text operations: random sequences of every
// primitive (points, lines, boxes, styled and filled; circles, arcs and ellipses; paint;
// block get and put with every action; viewports, windows, drawing strings) with huge,
// negative, fractional, NaN and infinite coordinates, blocks of every size and any bytes,
// on the console (every screen mode, the stereo board's ports, the palettes, text,
// tones) or on a painter over a small bitmap of each mode.
//
// An operation may refuse its arguments with a RuntimeError (illegal function call, or
// an overflow for a coordinate that is not a number) and nothing else; every pixel keeps
// a value of its mode's depth. The build's float-cast-overflow check catches a
// coordinate converted to an integer it does not fit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "console/console.h"
#include "console/graphics/bitmap.h"
#include "console/graphics/block_image.h"
#include "console/graphics/draw_string.h"
#include "console/graphics/painter.h"
#include "console/graphics_screen.h"
#include "support/fuzz_support.h"
#include "support/watched_backend.h"

using namespace console::graphics;
using septet::fuzz::awkward_float;
using septet::fuzz::awkward_int;
using septet::fuzz::fault;

namespace {

std::optional<int> maybe_colour(FuzzedDataProvider& input) {
  if (input.ConsumeBool()) return std::nullopt;
  return input.ConsumeBool() ? input.ConsumeIntegralInRange(-1, 16) : awkward_int(input);
}

std::optional<float> maybe_float(FuzzedDataProvider& input) {
  if (input.ConsumeBool()) return std::nullopt;
  return awkward_float(input);
}

LineOptions line_options(FuzzedDataProvider& input) {
  static constexpr LineShape shapes[] = {LineShape::line, LineShape::box, LineShape::filled_box};
  return {maybe_colour(input), input.PickValueInArray(shapes), input.ConsumeIntegral<std::uint16_t>()};
}

CircleOptions circle_options(FuzzedDataProvider& input) {
  return {maybe_colour(input), maybe_float(input), maybe_float(input), maybe_float(input)};
}

PutAction put_action(FuzzedDataProvider& input) {
  static constexpr PutAction actions[] = {PutAction::pset, PutAction::preset, PutAction::bitwise_and,
                                          PutAction::bitwise_or, PutAction::bitwise_xor};
  return input.PickValueInArray(actions);
}

// A block to put: one got before, one of any size, or one made of any bytes.
BlockImage some_block(FuzzedDataProvider& input, const std::vector<BlockImage>& got, int bits_per_pixel) {
  static constexpr int depths[] = {1, 2, 4};
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      if (!got.empty()) return got[input.ConsumeIntegralInRange<std::size_t>(0, got.size() - 1)];
      return {};
    case 1:
      return BlockImage(input.ConsumeIntegralInRange(0, 700), input.ConsumeIntegralInRange(0, 400),
                        input.PickValueInArray(depths));
    case 2: {
      const auto bytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 200));
      return BlockImage::from_bytes(bytes, bits_per_pixel);
    }
    default:
      if (!got.empty()) return got.back().reinterpreted(input.PickValueInArray(depths));
      return {};
  }
}

// The primitives both a painter and the console have, on either.
template <typename Surface>
void primitive(Surface& surface, FuzzedDataProvider& input, std::vector<BlockImage>& blocks, int bits_per_pixel) {
  switch (input.ConsumeIntegralInRange(0, 11)) {
    case 0: surface.point_set(awkward_float(input), awkward_float(input), maybe_colour(input)); break;
    case 1: surface.point_reset(awkward_float(input), awkward_float(input), maybe_colour(input)); break;
    case 2: {
      const float x0 = awkward_float(input);
      const float y0 = awkward_float(input);
      const float x1 = awkward_float(input);
      const float y1 = awkward_float(input);
      surface.line(x0, y0, x1, y1, line_options(input));
      break;
    }
    case 3: {
      const float x = awkward_float(input);
      const float y = awkward_float(input);
      surface.line_to(x, y, line_options(input));
      break;
    }
    case 4: {
      const float x = awkward_float(input);
      const float y = awkward_float(input);
      const float radius = awkward_float(input);
      surface.circle(x, y, radius, circle_options(input));
      break;
    }
    case 5: {
      const float x = awkward_float(input);
      const float y = awkward_float(input);
      surface.paint(x, y, maybe_colour(input), maybe_colour(input));
      break;
    }
    case 6:
    case 7: {
      const float x0 = awkward_float(input);
      const float y0 = awkward_float(input);
      const float x1 = input.ConsumeBool() ? awkward_float(input) : x0 + input.ConsumeIntegralInRange(0, 64);
      const float y1 = input.ConsumeBool() ? awkward_float(input) : y0 + input.ConsumeIntegralInRange(0, 64);
      BlockImage block = surface.get_block(x0, y0, x1, y1);
      if (blocks.size() < 4) blocks.push_back(std::move(block));
      break;
    }
    case 8: {
      const float x = awkward_float(input);
      const float y = awkward_float(input);
      const BlockImage block = some_block(input, blocks, bits_per_pixel);
      surface.put_block(x, y, block, put_action(input));
      break;
    }
    case 9: {
      const float x0 = awkward_float(input);
      const float y0 = awkward_float(input);
      const float x1 = awkward_float(input);
      const float y1 = awkward_float(input);
      surface.window(x0, y0, x1, y1);
      break;
    }
    case 10: surface.window_reset(); break;
    default: surface.point(awkward_float(input), awkward_float(input)); break;
  }
}

// Pixel loops of the target's own go without coverage: they are no code under test.
__attribute__((no_sanitize("coverage"))) void check_depth(const Bitmap& bitmap, int bits_per_pixel) {
  const int top = (1 << bits_per_pixel) - 1;
  const std::span<const std::uint8_t> all = bitmap.pixels();
  const std::uint8_t* pixels = all.data();
  const std::size_t count = all.size();
  for (std::size_t i = 0; i < count; ++i) {
    const int pixel = pixels[i];
    if (pixel > top) {
      fault("painter: a pixel of value " + std::to_string(pixel) + " at depth " + std::to_string(bits_per_pixel));
    }
  }
}

bool same_pixels(const Bitmap& one, const Bitmap& other) {
  return one.width() == other.width() && one.height() == other.height() &&
         std::memcmp(one.pixels().data(), other.pixels().data(), one.pixels().size()) == 0;
}

// A painter made to look like the console for the primitives above, checking as it goes
// that a point set reads back as its colour and that a block got and put back with pset
// at its own place changes nothing.
struct PainterSurface {
  Painter& painter;
  void point_set(float x, float y, std::optional<int> colour) {
    painter.point_set(x, y, colour);
    check_point(x, y, colour ? painter.pixel_value(*colour) : painter.pixel_value(painter.top_colour()));
  }
  void point_reset(float x, float y, std::optional<int> colour) {
    painter.point_reset(x, y, colour);
    check_point(x, y, colour ? painter.pixel_value(*colour) : 0);
  }
  void line(float x0, float y0, float x1, float y1, const LineOptions& options) {
    painter.line(x0, y0, x1, y1, options);
  }
  void line_to(float x, float y, const LineOptions& options) { painter.line_to(x, y, options); }
  void circle(float x, float y, float radius, const CircleOptions& options) { painter.circle(x, y, radius, options); }
  void paint(float x, float y, std::optional<int> fill, std::optional<int> border) {
    painter.paint(x, y, fill, border);
  }
  BlockImage get_block(float x0, float y0, float x1, float y1) {
    BlockImage block = painter.get_block(x0, y0, x1, y1);
    if (!painter.has_window()) {
      const Bitmap before = painter.bitmap();
      painter.put_block(std::min(x0, x1), std::min(y0, y1), block, PutAction::pset);
      if (!same_pixels(painter.bitmap(), before))
        fault("painter: a block put back where it was got changed the picture");
    }
    return block;
  }
  void put_block(float x, float y, const BlockImage& block, PutAction action) {
    painter.put_block(x, y, block, action);
  }
  void window(float x0, float y0, float x1, float y1) { painter.set_window(x0, y0, x1, y1); }
  void window_reset() { painter.reset_window(); }
  void point(float x, float y) { painter.point_read(x, y); }

  void check_point(float x, float y, int expected) const {
    const int read = painter.point_read(x, y);
    if (read != -1 && read != expected) {
      fault("painter: a point set to " + std::to_string(expected) + " reads " + std::to_string(read));
    }
  }
};

void refused(const console::RuntimeError& error) {
  if (error.code() != console::ErrorCode::illegal_function_call && error.code() != console::ErrorCode::overflow) {
    fault(std::string("painter: ") + error.what());
  }
}

void on_a_small_bitmap(FuzzedDataProvider& input) {
  static constexpr ScreenMode modes[] = {ScreenMode::colour_320x200, ScreenMode::mono_640x200, ScreenMode::ega_640x350};
  const ScreenMode mode = input.PickValueInArray(modes);
  Bitmap bitmap(input.ConsumeIntegralInRange(1, 48), input.ConsumeIntegralInRange(1, 40));
  Painter painter(bitmap, mode);
  PainterSurface surface{painter};
  std::vector<BlockImage> blocks;
  for (int operation = 0; operation < 64 && input.remaining_bytes() > 0; ++operation) {
    try {
      if (input.ConsumeIntegralInRange(0, 9) == 0) {
        painter.set_viewport({awkward_int(input), awkward_int(input), awkward_int(input), awkward_int(input)},
                             maybe_colour(input), maybe_colour(input), input.ConsumeBool());
      } else {
        primitive(surface, input, blocks, painter.bits_per_pixel());
      }
    } catch (const console::RuntimeError& error) {
      refused(error);
    }
  }
  check_depth(bitmap, painter.bits_per_pixel());
}

void on_the_console(FuzzedDataProvider& input) {
  static const std::string no_keys;
  // Long tones take virtual hours: nothing here looks at the keyboard.
  septet::fuzz::WatchedBackend backend(console::KeyScript{}, no_keys, std::numeric_limits<double>::infinity());
  console::Console console(backend);
  std::vector<BlockImage> blocks;
  bool colours_set = false;
  for (int operation = 0; operation < 64 && input.remaining_bytes() > 0; ++operation) {
    try {
      const int bits_per_pixel = mode_geometry(static_cast<ScreenMode>(console.screen_mode())).bits_per_pixel;
      switch (input.ConsumeIntegralInRange(0, 19)) {
        case 0: {
          static constexpr int modes[] = {0, 1, 2, 9};
          console.screen(input.ConsumeBool() ? input.PickValueInArray(modes) : awkward_int(input));
          break;
        }
        case 1: {
          const int x0 = awkward_int(input);
          const int y0 = awkward_int(input);
          const int x1 = awkward_int(input);
          const int y1 = awkward_int(input);
          console.viewport(x0, y0, x1, y1, maybe_colour(input), maybe_colour(input), input.ConsumeBool());
          break;
        }
        case 2: console.viewport_reset(); break;
        case 3: {
          colours_set = true;
          const int background = awkward_int(input);
          console.graphics_colour(background, awkward_int(input));
          break;
        }
        case 4: {
          colours_set = true;
          const int attribute = input.ConsumeIntegralInRange(-1, 16);
          console.palette(attribute, input.ConsumeBool() ? input.ConsumeIntegralInRange(-1, 64) : awkward_int(input));
          break;
        }
        case 5: {
          colours_set = true;
          // The stereo board's ports, and others.
          static constexpr int ports[] = {0x3D8, 0x3D9, 0x3DD, 0x3DA, 0};
          const int port = input.PickValueInArray(ports);
          console.port_out(port, input.ConsumeBool() ? input.ConsumeIntegral<std::uint8_t>() : awkward_int(input));
          break;
        }
        case 6: console.draw(input.ConsumeRandomLengthString(64), {{"n", septet::fuzz::awkward_double(input)}}); break;
        case 7: {
          const int row = input.ConsumeIntegralInRange(0, 26);
          console.locate(row, input.ConsumeIntegralInRange(0, 81));
          break;
        }
        case 8: console.print(input.ConsumeRandomLengthString(100)); break;
        case 9: {
          const int foreground = awkward_int(input);
          console.colour(foreground, maybe_colour(input), maybe_colour(input));
          break;
        }
        case 10: console.width(input.ConsumeBool() ? 40 : awkward_int(input)); break;
        case 11: console.clear(); break;
        case 12: {
          const double frequency = septet::fuzz::awkward_double(input);
          console.tone(frequency, input.ConsumeBool() ? input.ConsumeIntegralInRange(0, 3) : awkward_float(input));
          break;
        }
        default: primitive(console, input, blocks, bits_per_pixel == 0 ? 2 : bits_per_pixel); break;
      }
    } catch (const console::RuntimeError& error) {
      refused(error);
    }
  }
  if (const console::GraphicsScreen* graphics = console.graphics_screen()) {
    const int bits_per_pixel = mode_geometry(graphics->mode()).bits_per_pixel;
    check_depth(graphics->plane(0), bits_per_pixel);
    check_depth(graphics->plane(1), bits_per_pixel);
    // The pixels through the palette state the operations left (the text screen's
    // picture is no concern of the painter's, and costs the most to compose).
    if (colours_set) console.native_picture();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    on_a_small_bitmap(input);
  } else {
    on_the_console(input);
  }
  return 0;
}
