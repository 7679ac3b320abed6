/*
 * Decodes a GIF in one go with giflib, then paints its frames in order onto one canvas, so each
 * stored frame holds a copy of everything drawn up to it. A failed open or decode returns early
 * with `read` false, giflib's message in `error` and no frames.
 */
#include "gif_reading.h"

#include <gif_lib.h>

#include <numeric>

namespace septet::testing {

int GifFile::total_delay_cs() const {
  return std::accumulate(frames.begin(), frames.end(), 0, [](int sum, const GifFrame& f) { return sum + f.delay_cs; });
}

GifFile read_gif(const std::filesystem::path& path) {
  GifFile file;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) {
    file.error = GifErrorString(error);
    return file;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    // The message is taken before the close, which frees `gif`.
    file.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return file;
  }
  file.read = true;
  file.width = gif->SWidth;
  file.height = gif->SHeight;
  file.global_colours = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
  console::Image screen;
  screen.resize(gif->SWidth, gif->SHeight);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& place = image.ImageDesc;
    const ColorMapObject* colours = place.ColorMap ? place.ColorMap : gif->SColorMap;
    for (int y = 0; y < place.Height; ++y) {
      for (int x = 0; x < place.Width; ++x) {
        // Pixels lie row by row at the frame's own width: x 3, y 2 of a frame 10 wide is index 23.
        const GifColorType c = colours->Colors[image.RasterBits[y * place.Width + x]];
        screen.at(place.Left + x, place.Top + y) = console::Rgb{c.Red} << 16 | console::Rgb{c.Green} << 8 | c.Blue;
      }
    }
    // A frame with no control block ends up with delay 0 and `stays` false.
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    file.frames.push_back(GifFrame{place.Left, place.Top, place.Width, place.Height, control.DelayTime,
                                   place.ColorMap != nullptr, control.DisposalMode == DISPOSE_DO_NOT, screen});
  }
  DGifCloseFile(gif, &error);
  return file;
}

}  // namespace septet::testing
