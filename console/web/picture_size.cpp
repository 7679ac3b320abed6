#include "console/web/picture_size.h"

#include <algorithm>

#include "console/image.h"
#include "console/picture_scaler.h"
#include "console/text_frame.h"

namespace console::web {

namespace {

// Whether the 4:3 area inside the border of a picture this size, as render_shown lays it
// out, has a pixel for every pixel of the largest screen.
bool shows_every_pixel(PictureSize size) {
  const Rectangle area = shown_area(size.width, size.height);
  return area.width >= text_frame_width && area.height >= text_frame_height;
}

PictureSize four_by_three(int width) { return {width, width * 3 / 4}; }

}  // namespace

PictureSize smallest_whole_picture() {
  PictureSize size = four_by_three(text_frame_width);
  while (!shows_every_pixel(size)) {
    size = four_by_three(size.width + 1);
  }
  return size;
}

PictureSize picture_size(int area_width, int area_height) {
  const PictureSize smallest = smallest_whole_picture();
  // The largest 4:3 rectangle in the area.
  PictureSize fitted{area_width, area_height};
  if (static_cast<long long>(area_width) * 3 >= static_cast<long long>(area_height) * 4) {
    fitted.width = area_height * 4 / 3;
  } else {
    fitted.height = area_width * 3 / 4;
  }
  if (fitted.width < smallest.width || fitted.height < smallest.height) return smallest;
  return fitted;
}

}  // namespace console::web
