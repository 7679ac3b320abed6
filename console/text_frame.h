// The text screen as a picture: 25 rows of 8x14 cells in the 16 classic colours, 640 x
// 350 pixels at 80 columns (40-column cells are drawn twice as wide), the cursor as the
// cell's two bottom lines, blinking characters hidden in the blink's off phase.
#pragma once

#include "console/image.h"
#include "console/text_screen.h"

namespace console {

inline constexpr int text_cell_height = 14;
inline constexpr int text_frame_width = 640;
inline constexpr int text_frame_height = TextScreen::rows * text_cell_height;

void compose_text_frame(const TextScreen& screen, Frame& frame, bool blink_visible);

}  // namespace console
