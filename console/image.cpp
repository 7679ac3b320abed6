/*
 * Sizes the output and fills it with the border colour, then has a scaler, laid out before it
 * renders, write the pixels.
 */
#include "console/image.h"

#include <vector>

#include "console/picture_scaler.h"

namespace console {

void render_shown(const Frame& frame, Image& out, int width, int height) {
  out.resize(width, height, frame.border);
  PictureScaler scaler;
  scaler.lay_out(frame.active.width, frame.active.height, width, height, Sampling::nearest);
  scaler.render(frame, Rectangle{0, 0, width, height}, out.pixels.data(), static_cast<std::size_t>(width));
}

}  // namespace console
