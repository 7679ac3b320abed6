// The pixels behind the graphics modes, as the console shows them: one bitmap (two on
// the emulated stereo board), the painter that draws on the selected one, the palette
// state, and the text that the text screen prints, drawn into the pixels with the 8x8
// font (8x14 in the 640x350 mode) in the mode's text colour.
//
// The text screen's cells are what the screen text reads, so they follow the pixels: an
// operation that sets every pixel of a cell (a filled box, a PSET or PRESET put, a
// viewport fill or clear) replaces whatever character was drawn there, and the cells it
// covers whole are reported (on_cells_replaced) so their characters are forgotten. A
// cell covered in part keeps its character, as do cells under points, lines, circles,
// paint and the mixing puts, which leave the text readable.
//
// The drawing operations go through this class, which applies the mode's colour rules
// (on the stereo board every colour but 0 sets the selected plane's pixel) and counts
// every operation that may change the pixels or their colours (generation()).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "console/graphics/bitmap.h"
#include "console/graphics/draw_string.h"
#include "console/graphics/painter.h"
#include "console/graphics/palette.h"
#include "console/graphics/screen_mode.h"
#include "console/image.h"
#include "console/text_screen.h"

namespace console {

class GraphicsScreen final : public TextScreenObserver {
 public:
  explicit GraphicsScreen(graphics::ScreenMode mode);
  GraphicsScreen(const GraphicsScreen&) = delete;
  GraphicsScreen& operator=(const GraphicsScreen&) = delete;

  graphics::ScreenMode mode() const { return mode_; }
  // Text columns of the mode: 40 in 320x200, 80 otherwise.
  int text_columns() const { return graphics::text_columns(mode_); }

  const graphics::Painter& painter() const { return *painters_[selected_plane_]; }
  const graphics::PaletteState& palette() const { return palette_; }
  const graphics::Bitmap& plane(int index) const { return planes_[static_cast<std::size_t>(index)]; }
  // Changes whenever the pixels or their colours may have changed.
  std::uint64_t generation() const { return generation_; }

  // --- Drawing on the selected plane (colours: the mode's attributes; none given is the
  // top colour, or 0 for a reset) ---------------------------------------------------
  void point_set(float x, float y, std::optional<int> colour);
  void point_reset(float x, float y, std::optional<int> colour);
  int point(float x, float y) const;
  void line(float x0, float y0, float x1, float y1, graphics::LineOptions options);
  void line_to(float x1, float y1, graphics::LineOptions options);
  void circle(float x, float y, float radius, graphics::CircleOptions options);
  void paint(float x, float y, std::optional<int> fill, std::optional<int> border);
  graphics::BlockImage get_block(float x0, float y0, float x1, float y1) const;
  void put_block(float x, float y, const graphics::BlockImage& block, graphics::PutAction action);
  // A drawing string from the last point, in the drawing strings' own colour state.
  void draw(std::string_view commands, std::span<const StringVariable> variables);
  void set_viewport(const graphics::PixelRectangle& area, std::optional<int> fill, std::optional<int> border,
                    bool relative);
  void reset_viewport();
  void set_window(float x0, float y0, float x1, float y1);
  void reset_window();

  // --- Colours ------------------------------------------------------------------------
  // 320x200: the background colour (0-15) and the colour set (odd: cyan, magenta, white).
  // Elsewhere, or out of range: RuntimeError.
  void select_graphics_colour(int background, int colour_set);
  int background_colour() const { return palette_.background_colour; }
  int colour_set() const { return palette_.colour_set; }
  // 640x350: an attribute (0-15) shown in one of the 64 colours (0-63).
  void set_attribute_colour(int attribute, int colour);

  // Returns false when the port is not the board's.
  bool write_port(int port, int value);

  // The frame: the pixels through the palette, the border in the background colour.
  void compose(Frame& frame) const;

  // Cells (1-based rows and columns, both ends included) whose every pixel an operation
  // on the selected plane has just replaced.
  struct CellBlock {
    int first_row, first_column, last_row, last_column;
  };
  void on_cells_replaced(std::function<void(const CellBlock&)> listener) { cells_replaced_ = std::move(listener); }

  // Text drawn into the pixels of the selected plane.
  void cell_written(int row, int column, const Cell& cell) override;
  void rows_scrolled() override;
  void row_cleared(int row) override;

 private:
  int cell_height() const { return graphics::cell_height(mode_); }
  graphics::Painter& selected() { return *painters_[selected_plane_]; }
  // On the stereo board every colour but 0 sets the selected plane's pixel.
  std::optional<int> drawing_colour(std::optional<int> colour) const;
  std::uint8_t text_colour(const Cell& cell) const;
  void pixels_replaced(int plane, const graphics::PixelRectangle& area);

  graphics::ScreenMode mode_;
  std::array<graphics::Bitmap, 2> planes_;
  std::array<std::unique_ptr<graphics::Painter>, 2> painters_;
  int selected_plane_ = 0;
  graphics::DrawState draw_state_;
  graphics::PaletteState palette_;
  std::function<void(const CellBlock&)> cells_replaced_;
  std::uint64_t generation_ = 0;
};

}  // namespace console
