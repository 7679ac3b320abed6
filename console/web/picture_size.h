// The size of the page's picture, in device pixels, for the area the page gives it: the
// largest 4:3 rectangle in the area, as in the window, but never smaller than the
// smallest 4:3 picture in which render_shown shows every pixel of the largest screen
// (640x350): below that the picture keeps that size and the page scrolls, so no source
// pixel is dropped and every pixel stays sharp.
#pragma once

namespace console::web {

struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

PictureSize smallest_whole_picture();
PictureSize picture_size(int area_width, int area_height);

}  // namespace console::web
