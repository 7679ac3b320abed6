// An animated GIF written frame by frame through giflib: one screen size, a global
// colour table, and frames that each cover a rectangle of the screen, stay in place
// under the next one and have their own delay. The animation loops for ever.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>

#include "console/image.h"

namespace console {

struct GifError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class GifWriter {
 public:
  // The longest delay one frame can have, in hundredths of a second.
  static constexpr int max_delay_cs = 65535;

  // Creates the file and writes the screen description. `global_colours` (1 to 256)
  // are what the frames' indexes mean unless a frame brings colours of its own.
  GifWriter(const std::string& path, int width, int height, std::span<const Rgb> global_colours);
  ~GifWriter();  // closes the file if close() was not called; errors are dropped then
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // A frame covering (left, top) to (left + width, top + height) on the screen, inside
  // it; `indexes` holds width x height colour indexes, row by row, into
  // `local_colours`, or into the global table when that is empty. The frame shows
  // for `delay_cs` hundredths of a second (0 to max_delay_cs) before the next.
  void add_frame(int left, int top, int width, int height, std::span<const std::uint8_t> indexes, int delay_cs,
                 std::span<const Rgb> local_colours = {});

  // Writes the trailer and closes the file.
  void close();

 private:
  std::string path_;
  std::FILE* out_ = nullptr;
  void* file_ = nullptr;  // GifFileType*, giflib's own
  int width_ = 0;
  int height_ = 0;
};

}  // namespace console
