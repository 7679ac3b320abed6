#include "console/gif_writer.h"

#include <gif_lib.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace console {

namespace {

GifFileType* as_gif(void* file) { return static_cast<GifFileType*>(file); }

// giflib writes through this into the writer's own stdio file, which gets the usual
// permissions (giflib's own file opening makes files only their owner can read).
int write_bytes(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(count), out));
}

std::string gif_message(int code) {
  const char* text = GifErrorString(code);
  return text ? text : "GIF error " + std::to_string(code);
}

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// giflib's tables have a power of two entries, at least two; the ones past the given
// colours are black.
ColourMap make_map(std::span<const Rgb> colours) {
  const int count = static_cast<int>(std::bit_ceil(std::max<std::size_t>(colours.size(), 2)));
  std::vector<GifColorType> entries(static_cast<std::size_t>(count), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colours.size(); ++i) {
    entries[i] = GifColorType{static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
                              static_cast<GifByteType>(colours[i])};
  }
  ColourMap map(GifMakeMapObject(count, entries.data()));
  if (!map) throw GifError("out of memory for a GIF colour table");
  return map;
}

}  // namespace

GifWriter::GifWriter(const std::string& path, int width, int height, std::span<const Rgb> global_colours)
    : path_(path), width_(width), height_(height) {
  if (global_colours.empty() || global_colours.size() > 256) throw GifError("a GIF has 1 to 256 colours");
  out_ = std::fopen(path.c_str(), "wb");
  if (!out_) throw GifError("cannot write " + path + ": " + std::strerror(errno));
  int code = 0;
  GifFileType* gif = EGifOpen(out_, write_bytes, &code);
  if (!gif) {
    std::fclose(std::exchange(out_, nullptr));
    throw GifError("cannot write " + path + ": " + gif_message(code));
  }
  file_ = gif;
  EGifSetGifVersion(gif, true);  // the delays and the loop are GIF89a extensions
  const ColourMap map = make_map(global_colours);
  bool written = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK;
  // The application extension that makes viewers loop the animation for ever.
  static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType loop_for_ever[] = {1, 0, 0};
  written = written && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
            EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_OK &&
            EGifPutExtensionBlock(gif, sizeof loop_for_ever, loop_for_ever) == GIF_OK &&
            EGifPutExtensionTrailer(gif) == GIF_OK;
  if (!written) {
    const std::string message = "cannot write " + path + ": " + gif_message(gif->Error);
    EGifCloseFile(gif, &code);
    file_ = nullptr;
    std::fclose(std::exchange(out_, nullptr));
    throw GifError(message);
  }
}

GifWriter::~GifWriter() {
  if (file_) {
    int code = 0;
    EGifCloseFile(as_gif(file_), &code);
  }
  if (out_) std::fclose(out_);
}

void GifWriter::add_frame(int left, int top, int width, int height, std::span<const std::uint8_t> indexes, int delay_cs,
                          std::span<const Rgb> local_colours) {
  GifFileType* gif = as_gif(file_);
  if (!gif) throw GifError("cannot write " + path_ + ": the file is closed");
  if (left < 0 || top < 0 || width < 1 || height < 1 || left + width > width_ || top + height > height_ ||
      indexes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) || delay_cs < 0 ||
      delay_cs > max_delay_cs || local_colours.size() > 256) {
    throw GifError("a GIF frame outside the screen or with a bad delay");
  }
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay_cs;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const auto extension_size = EGifGCBToExtension(&control, extension);
  ColourMap map;
  if (!local_colours.empty()) map = make_map(local_colours);
  // giflib keeps a copy of the last frame's own colours and, when a frame without
  // colours of its own follows, forgets that copy without freeing it: it is freed here.
  if (!map && gif->Image.ColorMap) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  // giflib masks the pixels in place as it writes them, so it gets a copy.
  std::vector<GifPixelType> pixels(indexes.begin(), indexes.end());
  const bool written =
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension_size), extension) == GIF_OK &&
      EGifPutImageDesc(gif, left, top, width, height, false, map.get()) == GIF_OK &&
      EGifPutLine(gif, pixels.data(), static_cast<int>(pixels.size())) == GIF_OK;
  if (!written) throw GifError("cannot write " + path_ + ": " + gif_message(gif->Error));
}

void GifWriter::close() {
  GifFileType* gif = as_gif(std::exchange(file_, nullptr));
  if (!gif) return;
  int code = 0;
  const bool trailer_written = EGifCloseFile(gif, &code) == GIF_OK;
  std::FILE* out = std::exchange(out_, nullptr);
  const bool written = std::ferror(out) == 0;
  errno = 0;
  const bool closed = std::fclose(out) == 0;  // flushes what is left
  if (!written || !closed) {
    throw GifError("cannot write " + path_ + (errno ? std::string(": ") + std::strerror(errno) : std::string()));
  }
  if (!trailer_written) throw GifError("cannot write " + path_ + ": " + gif_message(code));
}

}  // namespace console
