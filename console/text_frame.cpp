/*
 * Every call paints the whole picture again from the screen's cells, with no record of the frame
 * before. The palette is fetched once, then each cell's attribute picks two colours from it and
 * the font's bits choose between them pixel by pixel. The caller supplies the blink phase, which
 * governs characters and cursor alike.
 */
#include "console/text_frame.h"

#include <array>

#include "console/font.h"
#include "console/graphics/palette.h"

namespace console {

void compose_text_frame(const TextScreen& screen, Frame& frame, bool blink_visible) {
  Image& image = frame.active;
  if (image.width != text_frame_width || image.height != text_frame_height) {
    image.resize(text_frame_width, text_frame_height);
  }
  std::array<Rgb, 16> text_palette{};
  for (int colour = 0; colour < 16; ++colour) {
    text_palette[static_cast<std::size_t>(colour)] = graphics::classic_colour(colour).packed();
  }
  frame.border = text_palette[static_cast<std::size_t>(screen.border() & 15)];
  const int columns = screen.columns();
  const int cell_width = text_frame_width / columns;  // 8 pixels, or 16 at 40 columns
  // Each font pixel is written this many times side by side, which widens 40-column cells without
  // a second font.
  const int pixel_repeat = cell_width / 8;
  const bool cursor_here = screen.cursor_shown() && blink_visible;
  for (int row = 1; row <= TextScreen::rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = screen.cell(row, column);
      const Rgb foreground = text_palette[cell.attribute & 15];
      const Rgb background = text_palette[(cell.attribute >> 4) & 7];
      // Only the glyph's bits are suppressed, so the cell's background is still painted.
      const bool hidden = (cell.attribute & 0x80) != 0 && !blink_visible;
      const auto& glyph = font_8x14[cell.character];
      const bool cursor_cell = cursor_here && row == screen.cursor_row() && column == screen.cursor_column();
      for (int y = 0; y < text_cell_height; ++y) {
        std::uint8_t bits = hidden ? 0 : glyph[static_cast<std::size_t>(y)];
        if (cursor_cell && y >= text_cell_height - 2) bits = 0xFF;
        Rgb* out = &image.at((column - 1) * cell_width, (row - 1) * text_cell_height + y);
        for (int x = 0; x < 8; ++x) {
          // The highest bit is the leftmost pixel.
          const Rgb colour = (bits & (0x80 >> x)) ? foreground : background;
          for (int r = 0; r < pixel_repeat; ++r) *out++ = colour;
        }
      }
    }
  }
}

}  // namespace console
