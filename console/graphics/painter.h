// The drawing primitives of the graphics screen, working on a Bitmap and carrying the
// state that the primitives share:
// - the viewport: the clip rectangle in pixels; every primitive is clipped to it and
//   nothing is ever written outside the bitmap;
// - the logical window: when set, its corners are mapped onto the viewport's corners
//   (y downward), and all coordinates given to the primitives are logical ones;
// - the last point: where a line continued from the last point starts, kept in device
//   pixels; lines leave it at their end, circles at their centre;
// - the mode's pixel depth and default ("top") colour;
// - a listener told of every rectangle whose pixels an operation set whole, whatever was
//   there before (see on_pixels_replaced).
//
// Coordinates are single-precision values as programs compute them; a real coordinate
// goes to the nearest pixel (halves away from zero), one far off or infinite is held
// within +-2^40 (and clipped), and one that is not a number is an overflow. Colours are
// the mode's attributes; a colour number 0-255 is reduced to the mode's bits (colour AND 3
// in the four-colour mode), anything else is an illegal function call.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "console/graphics/bitmap.h"
#include "console/graphics/block_image.h"
#include "console/graphics/screen_mode.h"

namespace console::graphics {

// A position in device pixels. Wide so that far-off points (clipped away) still keep
// their place; the painter keeps every coordinate within +-2^40.
struct PixelPoint {
  long long x = 0;
  long long y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// A rectangle of device pixels, both corners included.
struct PixelRectangle {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const PixelRectangle&, const PixelRectangle&) = default;
};

enum class LineShape { line, box, filled_box };

struct LineOptions {
  std::optional<int> colour = std::nullopt;  // default: the top colour
  LineShape shape = LineShape::line;
  // Each pixel of a line or box outline is drawn when its bit of the mask is set, from
  // bit 15 down, repeating every 16 pixels; the pattern runs on round a box's corners.
  // A filled box ignores it.
  std::uint16_t style = 0xFFFF;
};

struct CircleOptions {
  std::optional<int> colour = std::nullopt;  // default: the top colour
  // An arc runs anticlockwise from the start to the end angle, radians, 0 to the right,
  // each within -2 pi to 2 pi; a missing start is 0, a missing end 2 pi. A negative
  // angle also draws a line from the centre to that end of the arc.
  std::optional<float> start_radians = std::nullopt;
  std::optional<float> end_radians = std::nullopt;
  // y-radius / x-radius as seen in pixels; default: the mode's, which looks round. Below 1
  // the radius is the x-radius; above 1 it is the y-radius.
  std::optional<float> aspect = std::nullopt;
};

enum class PutAction { pset, preset, bitwise_and, bitwise_or, bitwise_xor };

class Painter {
 public:
  // A painter over `bitmap` in a graphics mode. The bitmap is the screen: its size is the
  // screen size, whatever the mode's nominal size. Viewport: the whole bitmap; no
  // window; last point: the centre.
  Painter(Bitmap& bitmap, ScreenMode mode);

  ScreenMode mode() const { return mode_; }
  int bits_per_pixel() const { return bits_per_pixel_; }
  int top_colour() const { return top_colour_; }
  Bitmap& bitmap() { return *bitmap_; }
  const Bitmap& bitmap() const { return *bitmap_; }

  // --- viewport and window ---

  // Clips all drawing to the rectangle (corners in any order, on the screen). Fills it
  // first when a fill colour is given; draws a border one pixel outside it when a border
  // colour is given. With `relative_coordinates`, coordinates without a window count
  // from the viewport's top-left corner; otherwise they stay screen coordinates.
  void set_viewport(PixelRectangle corners, std::optional<int> fill_colour = {}, std::optional<int> border_colour = {},
                    bool relative_coordinates = false);
  void reset_viewport();
  PixelRectangle viewport() const { return viewport_; }
  // Fills the viewport with a colour (clearing the graphics screen).
  void clear_viewport(int colour = 0);

  // Logical coordinates from now on: (x0, y0)-(x1, y1) (any order) cover the viewport,
  // the smaller y at the top. Equal x or equal y corners, corners that are not finite and
  // windows whose width, height or scale overflow single precision (corners 3E38 and
  // -3E38, or a denormal apart): illegal function call.
  void set_window(float x0, float y0, float x1, float y1);
  void reset_window();
  bool has_window() const { return window_.has_value(); }

  // The device pixel that a logical (or, without a window, screen) point goes to.
  PixelPoint to_device(float x, float y) const;
  // A point in screen coordinates (no window), offset by the viewport when coordinates
  // are viewport-relative; drawing strings place absolute moves with it.
  PixelPoint physical_to_device(long long x, long long y) const;

  PixelPoint last_point() const { return last_point_; }
  void set_last_point(PixelPoint point);

  // Takes over another painter's viewport, window and last point (the stereo board's
  // second plane continues where the first left off).
  void take_coordinates_from(const Painter& other);

  // Called with the device pixels, after clipping, that an operation set to values of
  // its own whatever they held before: a filled box, a block put with PSET or PRESET, a
  // viewport fill, a viewport clear. Points, lines, circles, paint and the mixing puts
  // (AND, OR, XOR) are not reported: what was there still shows through or around them.
  using ReplacedListener = std::function<void(const PixelRectangle&)>;
  void on_pixels_replaced(ReplacedListener listener) { replaced_listener_ = std::move(listener); }

  // --- points ---

  void point_set(float x, float y, std::optional<int> colour = {});    // default: top
  void point_reset(float x, float y, std::optional<int> colour = {});  // default: 0
  // The colour at the point; -1 outside the viewport. Does not move the last point.
  int point_read(float x, float y) const;

  // --- lines, circles, paint ---

  void line(float x0, float y0, float x1, float y1, const LineOptions& options = {});
  void line_to(float x1, float y1, const LineOptions& options = {});  // from the last point
  // The radius must be a finite number >= 0, at most 2^17 pixels once mapped onto the
  // screen; else illegal function call.
  void circle(float x, float y, float radius, const CircleOptions& options = {});
  // Fills the area around the point up to pixels of the border colour (default: the
  // fill colour; fill default: top). A seed outside the viewport or on the border
  // colour fills nothing. The point becomes the last point.
  void paint(float x, float y, std::optional<int> fill_colour = {}, std::optional<int> border_colour = {});

  // --- blocks ---

  // The pixels of the rectangle (corners in any order), which must lie on the screen.
  BlockImage get_block(float x0, float y0, float x1, float y1) const;
  // Combines the block with the screen, its top-left corner at the point. The whole block
  // must lie on the screen (else illegal function call, nothing drawn); the part outside
  // the viewport is left out. The block's bytes are read with this mode's pixel depth.
  void put_block(float x, float y, const BlockImage& block, PutAction action = PutAction::bitwise_xor);

  // --- device-pixel operations (the drawing-string interpreter works in pixels) ---

  // A line between two device pixels, both ends drawn, clipped to the viewport, the
  // first pixel on bit 15 of the style. Does not move the last point.
  void draw_line_pixels(PixelPoint from, PixelPoint to, int colour, std::uint16_t style = 0xFFFF);
  void paint_pixels(PixelPoint seed, int fill_colour, int border_colour);

  // The colour number as stored in a pixel: 0-255 reduced to the mode's bits; anything
  // else is an illegal function call.
  std::uint8_t pixel_value(int colour) const;

 private:
  struct Window {
    float left, top, right, bottom;
  };
  struct DevicePosition {
    double x, y;
  };

  // Where a logical (or screen) point lies in device pixels, not yet held to the
  // coordinate limit; a coordinate that is not a number is an overflow.
  DevicePosition device_position(float x, float y) const;

  void draw_shape(PixelPoint from, PixelPoint to, const LineOptions& options);
  void raster_line(PixelPoint from, PixelPoint to, std::uint8_t value, std::uint16_t style, long long& style_index);
  void plot(long long x, long long y, std::uint8_t value);
  bool in_viewport(long long x, long long y) const {
    return x >= viewport_.left && x <= viewport_.right && y >= viewport_.top && y <= viewport_.bottom;
  }
  PixelRectangle screen_rectangle() const;
  void report_replaced(long long left, long long top, long long right, long long bottom) const;

  Bitmap* bitmap_;
  ScreenMode mode_;
  int bits_per_pixel_;
  int top_colour_;
  float default_aspect_;
  PixelRectangle viewport_;
  bool relative_coordinates_ = false;
  std::optional<Window> window_;
  PixelPoint last_point_;
  ReplacedListener replaced_listener_;
};

}  // namespace console::graphics
