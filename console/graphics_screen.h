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
#pragma once

#include <array>
#include <functional>
#include <memory>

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
  int text_columns() const;

  graphics::Painter& painter() { return *painters_[selected_plane_]; }
  graphics::DrawState& draw_state() { return draw_state_; }
  graphics::PaletteState& palette() { return palette_; }
  const graphics::Bitmap& plane(int index) const { return planes_[static_cast<std::size_t>(index)]; }

  // A colour as the drawing operations take it. On the stereo board every colour but 0
  // sets the selected plane's pixel.
  std::optional<int> drawing_colour(std::optional<int> colour) const;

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
  int cell_height() const { return mode_ == graphics::ScreenMode::ega_640x350 ? 14 : 8; }
  std::uint8_t text_colour(const Cell& cell) const;
  void pixels_replaced(int plane, const graphics::PixelRectangle& area);

  graphics::ScreenMode mode_;
  std::array<graphics::Bitmap, 2> planes_;
  std::array<std::unique_ptr<graphics::Painter>, 2> painters_;
  int selected_plane_ = 0;
  graphics::DrawState draw_state_;
  graphics::PaletteState palette_;
  std::function<void(const CellBlock&)> cells_replaced_;
};

}  // namespace console
