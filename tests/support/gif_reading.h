// Reads an animated GIF back with giflib, for tests of recordings: each frame's place,
// delay and colour table, and the whole screen as it stands after the frame (frames
// stay in place under the next).
#pragma once

#include <filesystem>
#include <vector>

#include "console/image.h"

namespace septet::testing {

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  int delay_cs = 0;
  bool own_colours = false;  // a local colour table
  bool stays = false;        // disposal: left in place
  console::Image screen;
};

struct GifFile {
  bool read = false;  // false: no GIF could be read (the message is in `error`)
  std::string error;
  int width = 0, height = 0;
  int global_colours = 0;
  std::vector<GifFrame> frames;

  int total_delay_cs() const;
};

GifFile read_gif(const std::filesystem::path& path);

}  // namespace septet::testing
