#include "console/image.h"

#include <vector>

namespace console {

void render_shown(const Frame& frame, Image& out, int width, int height) {
  out.resize(width, height, frame.border);
  const Image& source = frame.active;
  if (source.width == 0 || source.height == 0) return;
  const int margin_x = width / 20;
  const int margin_y = height / 20;
  const int area_width = width - 2 * margin_x;
  const int area_height = height - 2 * margin_y;
  // Column lookup once per frame keeps the inner loop to a copy.
  std::vector<int> source_x(static_cast<std::size_t>(area_width));
  for (int x = 0; x < area_width; ++x) {
    source_x[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long long>(x) * source.width / area_width);
  }
  for (int y = 0; y < area_height; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y) * source.height / area_height);
    const Rgb* source_row = &source.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(source.width)];
    Rgb* out_row = &out.at(margin_x, margin_y + y);
    for (int x = 0; x < area_width; ++x) out_row[x] = source_row[source_x[static_cast<std::size_t>(x)]];
  }
}

}  // namespace console
