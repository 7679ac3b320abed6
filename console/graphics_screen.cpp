/*
 * Keeps the pixels of a graphics mode and turns them into the frame. Drawing calls adjust their
 * colour, advance the generation count and go to the painter of the selected plane; text callbacks
 * write glyphs straight into that same plane's bitmap. In the other direction, a painter reports
 * areas it has overwritten, and these are passed on as whole text cells. Port writes choose the
 * selected plane and change the palette state, which compose reads afresh each time to colour the
 * stored attributes.
 */
#include "console/graphics_screen.h"

#include <algorithm>
#include <cstring>

#include "console/font.h"
#include "console/runtime_error.h"

namespace console {

using graphics::ScreenMode;

// Each bitmap gets its final size before its painter is made, because the painter keeps a pointer
// to it and takes its first viewport from its size. The listener captures `this`, so the object
// must stay where it was built.
GraphicsScreen::GraphicsScreen(ScreenMode mode) : mode_(mode) {
  const graphics::ModeGeometry geometry = graphics::mode_geometry(mode);
  for (std::size_t i = 0; i < planes_.size(); ++i) {
    planes_[i] = graphics::Bitmap(geometry.width_pixels, geometry.height_pixels);
    painters_[i] = std::make_unique<graphics::Painter>(planes_[i], mode);
    painters_[i]->on_pixels_replaced(
        [this, plane = static_cast<int>(i)](const graphics::PixelRectangle& area) { pixels_replaced(plane, area); });
  }
}

// Converts a pixel rectangle to the 1-based cells it covers completely. With 8-pixel cells, left 3
// and right 20 give first column (3 + 7) / 8 + 1 = 2 and last column 21 / 8 = 2, the cell at
// pixels 8-15.
void GraphicsScreen::pixels_replaced(int plane, const graphics::PixelRectangle& area) {
  // Text is drawn into the selected plane, so only that plane's pixels can hide it.
  if (plane != selected_plane_ || !cells_replaced_) return;
  const int height = cell_height();
  // The cells that lie wholly inside the area: the first that starts at or after its
  // left (top) edge to the last that ends at or before its right (bottom) edge.
  const CellBlock block{(area.top + height - 1) / height + 1, (area.left + 7) / 8 + 1, (area.bottom + 1) / height,
                        (area.right + 1) / 8};
  // An area that covers no whole cell gives a last below its first: left 3 and right 10 give
  // columns 2 to 1, and nothing is reported.
  if (block.first_row <= block.last_row && block.first_column <= block.last_column) cells_replaced_(block);
}

// The board's planes hold one bit per pixel, so colour 2 would be reduced to 0 and draw nothing
// visible; any non-zero colour becomes 1 instead. A missing colour stays missing, leaving the
// painter to apply the default of the operation.
std::optional<int> GraphicsScreen::drawing_colour(std::optional<int> colour) const {
  if (colour && palette_.stereo_board.four_colour_mode && *colour != 0) return 1;
  return colour;
}

// Each drawing operation counts as a change before it starts: one that stops at a fault
// (a bad drawing string) may have drawn part of its work.

void GraphicsScreen::point_set(float x, float y, std::optional<int> colour) {
  ++generation_;
  selected().point_set(x, y, drawing_colour(colour));
}

void GraphicsScreen::point_reset(float x, float y, std::optional<int> colour) {
  ++generation_;
  selected().point_reset(x, y, drawing_colour(colour));
}

int GraphicsScreen::point(float x, float y) const { return painter().point_read(x, y); }

void GraphicsScreen::line(float x0, float y0, float x1, float y1, graphics::LineOptions options) {
  ++generation_;
  options.colour = drawing_colour(options.colour);
  selected().line(x0, y0, x1, y1, options);
}

void GraphicsScreen::line_to(float x1, float y1, graphics::LineOptions options) {
  ++generation_;
  options.colour = drawing_colour(options.colour);
  selected().line_to(x1, y1, options);
}

void GraphicsScreen::circle(float x, float y, float radius, graphics::CircleOptions options) {
  ++generation_;
  options.colour = drawing_colour(options.colour);
  selected().circle(x, y, radius, options);
}

void GraphicsScreen::paint(float x, float y, std::optional<int> fill, std::optional<int> border) {
  ++generation_;
  selected().paint(x, y, drawing_colour(fill), drawing_colour(border));
}

graphics::BlockImage GraphicsScreen::get_block(float x0, float y0, float x1, float y1) const {
  return painter().get_block(x0, y0, x1, y1);
}

void GraphicsScreen::put_block(float x, float y, const graphics::BlockImage& block, graphics::PutAction action) {
  ++generation_;
  selected().put_block(x, y, block, action);
}

void GraphicsScreen::draw(std::string_view commands, std::span<const StringVariable> variables) {
  ++generation_;
  // The draw state outlives the call, so a colour kept from an earlier string is mapped again here
  // in case the board's four-colour mode has been turned on since.
  draw_state_.colour = drawing_colour(draw_state_.colour);
  graphics::draw_string(selected(), draw_state_, commands, variables);
}

void GraphicsScreen::set_viewport(const graphics::PixelRectangle& area, std::optional<int> fill,
                                  std::optional<int> border, bool relative) {
  // Counted because the fill and the border draw pixels. The viewport reset and the window calls
  // below only affect where later drawing goes, so they leave the count alone.
  ++generation_;
  selected().set_viewport(area, drawing_colour(fill), drawing_colour(border), relative);
}

void GraphicsScreen::reset_viewport() { selected().reset_viewport(); }

void GraphicsScreen::set_window(float x0, float y0, float x1, float y1) { selected().set_window(x0, y0, x1, y1); }

void GraphicsScreen::reset_window() { selected().reset_window(); }

void GraphicsScreen::select_graphics_colour(int background, int colour_set) {
  if (mode_ != ScreenMode::colour_320x200) throw illegal_function_call("graphics colour outside mode 1");
  // Both numbers may be up to 255 but are reduced afterwards: background 17 becomes 1, and only
  // the lowest bit of colour_set counts. A refused call throws before the count or the palette
  // changes.
  if (background < 0 || background > 255 || colour_set < 0 || colour_set > 255) {
    throw illegal_function_call("graphics colour " + std::to_string(background) + "," + std::to_string(colour_set));
  }
  ++generation_;
  palette_.select_graphics_colour(background, colour_set);
}

void GraphicsScreen::set_attribute_colour(int attribute, int colour) {
  if (mode_ != ScreenMode::ega_640x350) throw illegal_function_call("palette outside mode 9");
  // Guards the array index below as well as the 64-colour range; a refused call leaves the palette
  // and the count as they were.
  if (attribute < 0 || attribute > 15 || colour < 0 || colour > 63) {
    throw illegal_function_call("palette " + std::to_string(attribute) + "," + std::to_string(colour));
  }
  ++generation_;
  palette_.attribute_colours[static_cast<std::size_t>(attribute)] = static_cast<std::uint8_t>(colour);
}

// Counts every write, even one that turns out not to be handled. In 320x200 the colour-select port
// changes the palette fields directly and the board's own state is not touched: 35h gives
// background 5, bright colours and set 1.
bool GraphicsScreen::write_port(int port, int value) {
  ++generation_;
  if (mode_ == ScreenMode::colour_320x200 && port == graphics::StereoBoard::colour_select_port) {
    // The colour-select register of the 320x200 mode: background in bits 0-3, the
    // bright colours in bit 4, the cyan, magenta, white set in bit 5.
    palette_.background_colour = value & 15;
    palette_.bright_colours = (value & 0x10) != 0;
    palette_.colour_set = (value >> 5) & 1;
    return true;
  }
  if (mode_ != ScreenMode::mono_640x200) {
    // The board's ports mean nothing in the other modes, but a program may still write
    // them.
    return false;
  }
  // Comparing the selection before and after the write means that only a real change of plane
  // copies coordinates; a second 60h in a row does nothing here.
  const bool was_second = palette_.stereo_board.second_plane_selected;
  const bool handled = palette_.stereo_board.write_port(port, value);
  const bool now_second = palette_.stereo_board.second_plane_selected;
  if (was_second != now_second) {
    // The other plane's painter takes over where this one left off.
    graphics::Painter& from = *painters_[selected_plane_];
    // `from` is bound before the index moves; taken afterwards, it would be the new plane's own
    // painter and the viewport, window and last point would not carry over.
    selected_plane_ = now_second ? 1 : 0;
    painters_[selected_plane_]->take_coordinates_from(from);
  }
  return handled;
}

// Only the 640x350 mode uses the cell's own colour, the low four bits of its attribute: 1Fh gives
// 15. The other modes print in their top colour.
std::uint8_t GraphicsScreen::text_colour(const Cell& cell) const {
  if (mode_ == ScreenMode::ega_640x350) return static_cast<std::uint8_t>(cell.attribute & 15);
  return static_cast<std::uint8_t>(graphics::mode_geometry(mode_).top_colour);
}

// Draws all pixels of the cell, background ones as 0, so the glyph that was there is erased. Rows
// and columns count from 1.
void GraphicsScreen::cell_written(int row, int column, const Cell& cell) {
  graphics::Bitmap& bitmap = planes_[static_cast<std::size_t>(selected_plane_)];
  const int height = cell_height();
  const int left = (column - 1) * 8;
  const int top = (row - 1) * height;
  // A cell that would stick out at the right or bottom is skipped whole, which keeps the writes
  // below inside the bitmap: in 640x200, row 26 would start at pixel row 200.
  if (left + 8 > bitmap.width() || top + height > bitmap.height()) return;
  const std::uint8_t foreground = text_colour(cell);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t bits = height == 14 ? font_8x14[cell.character][static_cast<std::size_t>(y)]
                                           : font_8x8[cell.character][static_cast<std::size_t>(y)];
    std::uint8_t* out = bitmap.row(top + y) + left;
    for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : 0;
  }
}

// Moves the pixels up by one text row, working from the top down so that each pixel row is read
// before it is overwritten. The lowest text row of the region keeps its old pixels; row_cleared is
// what blanks a row.
void GraphicsScreen::rows_scrolled() {
  graphics::Bitmap& bitmap = planes_[static_cast<std::size_t>(selected_plane_)];
  const int height = cell_height();
  const int last_pixel_row = std::min(bitmap.height(), TextScreen::scroll_bottom * height);
  for (int y = 0; y + height < last_pixel_row; ++y) {
    std::memcpy(bitmap.row(y), bitmap.row(y + height), static_cast<std::size_t>(bitmap.width()));
  }
}

void GraphicsScreen::row_cleared(int row) {
  graphics::Bitmap& bitmap = planes_[static_cast<std::size_t>(selected_plane_)];
  const int height = cell_height();
  // Row 3 with 8-pixel cells is pixel rows 16-23. The limit at the bitmap's height makes a row
  // below the picture clear nothing.
  for (int y = (row - 1) * height; y < std::min(bitmap.height(), row * height); ++y) {
    std::memset(bitmap.row(y), 0, static_cast<std::size_t>(bitmap.width()));
  }
}

// Colours are looked up at this point rather than stored with the pixels, so a palette change
// recolours what is already drawn.
void GraphicsScreen::compose(Frame& frame) const {
  const bool board_on = mode_ == ScreenMode::mono_640x200 && palette_.stereo_board.four_colour_mode;
  const graphics::Bitmap& first = planes_[0];
  Image& image = frame.active;
  if (image.width != first.width() || image.height != first.height()) image.resize(first.width(), first.height());
  // Each attribute's colour once, then a lookup per pixel.
  std::array<Rgb, 256> colours{};
  // Sixteen entries are enough because the pixel loop masks every attribute to 0-15, or to 0-3
  // with the board on.
  for (int attribute = 0; attribute < 16; ++attribute) {
    colours[static_cast<std::size_t>(attribute)] = graphics::attribute_rgb(mode_, attribute, palette_).packed();
  }
  for (int y = 0; y < first.height(); ++y) {
    const std::uint8_t* row = first.row(y);
    const std::uint8_t* second = board_on ? planes_[1].row(y) : nullptr;
    Rgb* out = &image.at(0, y);
    for (int x = 0; x < first.width(); ++x) {
      // Uses the same bit order as stereo_board_picture: first plane in bit 0, second in bit 1.
      // Swapping them would exchange the two planes' colours.
      const int attribute = board_on ? ((row[x] & 1) | ((second[x] & 1) << 1)) : row[x] & 15;
      out[x] = colours[static_cast<std::size_t>(attribute)];
    }
  }
  // In 320x200, attribute 0 is the background colour, so the border follows it; in the other modes
  // the border is black.
  frame.border = mode_ == ScreenMode::colour_320x200 ? colours[0] : 0;
}

}  // namespace console
