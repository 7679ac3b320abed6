// The scaling step from a composed frame to the picture as shown: the 4:3 area inside
// its border, at any output size. Files and the window at a whole scale use nearest-
// neighbour sampling; the window at any other size uses a sharp linear filter.
//
// Each output column of the area is made from one source column, or from two blended
// (and each row the same way), so a frame is rendered one separable pass at a time and
// a part of the output can be rendered alone, pixel for pixel as the whole would be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/image.h"

namespace console {

struct Rectangle {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

// Where the 4:3 area lies in a shown picture of width x height: at N times the shown
// size (shown_width x shown_height) exactly N times the area of scale 1, centred, with
// the border around it.
Rectangle shown_area(int width, int height);

// The smallest rectangle that holds every pixel where two pictures of one size differ;
// empty when they are the same.
Rectangle changed_part(const Image& now, const Image& before);

enum class Sampling {
  // Each output pixel shows the source pixel under it: with an area at least as large
  // as the source, every source column and row covers a whole number of output columns
  // and rows, and no two differ by more than one.
  nearest,
  // At a whole multiple of the shown size, nearest. At any other size each axis is
  // first scaled by the largest whole factor that fits (nearest), then by a linear
  // filter to the output: every source pixel looks the same size and keeps sharp
  // edges, softened by at most one output pixel.
  sharp,
};

class PictureScaler {
 public:
  // Lays out a source of source_width x source_height in an output of width x height.
  // Cheap when the layout is the one already made.
  void lay_out(int source_width, int source_height, int width, int height, Sampling sampling);

  // The part of the output that shows the source pixels of `changed` (source
  // coordinates); empty when none of them shows.
  Rectangle output_of(const Rectangle& changed) const;

  // Renders the part `part` of the output: `target` is where output pixel (part.x,
  // part.y) goes, and its rows are `pitch` pixels apart. The frame must have the size
  // the scaler was laid out for.
  void render(const Frame& frame, const Rectangle& part, Rgb* target, std::size_t pitch);

 private:
  // An output column (or row) of the area: `first`, or `first` and `second` blended with
  // `weight` (0-256) of `second`. A weight of 0 has second == first.
  struct Tap {
    int first = 0;
    int second = 0;
    std::uint32_t weight = 0;
  };
  static std::vector<Tap> taps(int source, int output, bool linear);
  static bool same_rows(const Image& source, int first, int second);
  // The source row `row` scaled across the area's columns [from, to), in render's
  // current part: one made already, or made now into `into` (an output row that shows
  // it as it is) or, when that is null, into a buffer of the scaler's.
  const Rgb* scaled_row(const Image& source, int row, int from, int to, Rgb* into);

  int source_width_ = 0;
  int source_height_ = 0;
  int width_ = 0;
  int height_ = 0;
  Sampling sampling_ = Sampling::nearest;
  Rectangle area_;
  // The area's columns, apart for the row loops: the two source columns of each, and
  // the weight of the second, once for each byte of a pixel.
  std::vector<int> column_first_;
  std::vector<int> column_second_;
  std::vector<std::uint16_t> column_weights_;
  bool columns_blend_ = false;
  std::vector<Tap> rows_;
  // The columns before the first that shows the source's last column, and a row's
  // pairs of source pixels, gathered.
  int paired_columns_ = 0;
  std::vector<std::uint64_t> pairs_;
  // The last two source rows scaled within a render: an output row needs one or two of
  // them, and consecutive output rows mostly the same ones.
  struct ScaledRow {
    int row = -1;
    const Rgb* pixels = nullptr;  // in `buffer` or in the output
    std::vector<Rgb> buffer;
  };
  ScaledRow scaled_[2];
  int next_slot_ = 0;
};

}  // namespace console
