#include "console/picture_scaler.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace console {

namespace {

// The row loops below are most of a filtered frame's time. On x86 they are built twice,
// for the baseline and for AVX2, and the processor's best is taken when the program
// loads. They mix pixels byte by byte, (a x (256 - w) + b x w) / 256 for each channel,
// in 16-bit arithmetic (at most 255 x 256), which the compiler turns into vector
// instructions.
#if defined(__x86_64__) || defined(__i386__)
#define SEPTET_ALSO_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define SEPTET_ALSO_FOR_AVX2
#endif

// Two rows mixed with `weight` (1-255) of the second.
SEPTET_ALSO_FOR_AVX2 void blend_rows(const Rgb* __restrict a, const Rgb* __restrict b, std::uint16_t weight,
                                     Rgb* __restrict out, int pixels) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(a);
  const auto* second = reinterpret_cast<const std::uint8_t*>(b);
  auto* result = reinterpret_cast<std::uint8_t*>(out);
  const auto keep = static_cast<std::uint16_t>(256 - weight);
  const int bytes = pixels * 4;
  for (int i = 0; i < bytes; ++i) {
    result[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(first[i] * keep + second[i] * weight) >> 8);
  }
}

// A row scaled across: output pixel x from the source pixel first[x] and the one after
// it (which must be in the row), with weights[4x] (one for each byte of the pixel) of
// the second. The pairs are gathered into `pairs` first, one 8-byte load each, then
// mixed.
SEPTET_ALSO_FOR_AVX2 void scale_row(const Rgb* __restrict in, const int* __restrict first,
                                    const std::uint16_t* __restrict weights, std::uint64_t* __restrict pairs,
                                    Rgb* __restrict out, int pixels) {
  for (int x = 0; x < pixels; ++x) std::memcpy(&pairs[x], &in[first[x]], sizeof(std::uint64_t));
  const auto* pair_bytes = reinterpret_cast<const std::uint8_t*>(pairs);
  auto* result = reinterpret_cast<std::uint8_t*>(out);
  for (int x = 0; x < pixels; ++x) {
    for (int c = 0; c < 4; ++c) {
      const std::uint16_t weight = weights[4 * x + c];
      result[4 * x + c] = static_cast<std::uint8_t>(
          static_cast<std::uint16_t>(pair_bytes[8 * x + c] * static_cast<std::uint16_t>(256 - weight) +
                                     pair_bytes[8 * x + 4 + c] * weight) >>
          8);
    }
  }
}

// A row scaled across by nearest sampling: output pixel x is the source pixel first[x].
SEPTET_ALSO_FOR_AVX2 void gather_row(const Rgb* __restrict in, const int* __restrict first, Rgb* __restrict out,
                                     int pixels) {
  for (int x = 0; x < pixels; ++x) out[x] = in[first[x]];
}

// The share `part` / `whole` of the shown picture, for an output `size` long, rounded.
int share(int size, int part, int whole) { return static_cast<int>((2LL * size * part + whole) / (2LL * whole)); }

}  // namespace

Rectangle changed_part(const Image& now, const Image& before) {
  int first_x = now.width;
  int last_x = -1;
  int first_y = now.height;
  int last_y = -1;
  const auto width = static_cast<std::size_t>(now.width);
  for (int y = 0; y < now.height; ++y) {
    const Rgb* row_now = &now.pixels[static_cast<std::size_t>(y) * width];
    const Rgb* row_before = &before.pixels[static_cast<std::size_t>(y) * width];
    if (std::equal(row_now, row_now + now.width, row_before)) continue;
    first_y = std::min(first_y, y);
    last_y = y;
    int x = 0;
    while (row_now[x] == row_before[x]) ++x;
    first_x = std::min(first_x, x);
    x = now.width - 1;
    while (row_now[x] == row_before[x]) --x;
    last_x = std::max(last_x, x);
  }
  if (last_y < 0) return {};
  return {first_x, first_y, last_x - first_x + 1, last_y - first_y + 1};
}

Rectangle shown_area(int width, int height) {
  Rectangle area;
  area.width = share(width, area_width, shown_width);
  area.height = share(height, area_height, shown_height);
  area.x = (width - area.width) / 2;
  area.y = (height - area.height) / 2;
  return area;
}

std::vector<PictureScaler::Tap> PictureScaler::taps(int source, int output, bool linear) {
  std::vector<Tap> result(static_cast<std::size_t>(std::max(0, output)));
  if (source <= 0) return result;
  if (!linear) {
    for (int i = 0; i < output; ++i) {
      const int from = static_cast<int>(static_cast<long long>(i) * source / output);
      result[static_cast<std::size_t>(i)] = Tap{from, from, 0};
    }
    return result;
  }
  // The source scaled by a whole factor first: `prescaled` pixels, each `factor` copies
  // of one source pixel. Output pixel i's centre lies at prescaled coordinate
  // u = (i + 1/2) x prescaled / output - 1/2 (pixel centres at whole numbers); it is
  // the pixels on each side of u, mixed by how near u is to each.
  const long long factor = std::max(1, output / source);
  const long long prescaled = factor * source;
  const long long denominator = 2LL * output;
  for (int i = 0; i < output; ++i) {
    const long long numerator = (2LL * i + 1) * prescaled - output;
    long long left = 0;
    long long weight = 0;
    if (numerator > 0) {
      left = numerator / denominator;
      weight = (numerator % denominator * 256 + denominator / 2) / denominator;
    }
    if (weight == 256) {
      ++left;
      weight = 0;
    }
    if (left >= prescaled - 1) {
      left = prescaled - 1;
      weight = 0;
    }
    const int first = static_cast<int>(left / factor);
    const int second = static_cast<int>((left + 1) / factor);
    result[static_cast<std::size_t>(i)] =
        weight == 0 || first == second ? Tap{first, first, 0} : Tap{first, second, static_cast<std::uint32_t>(weight)};
  }
  return result;
}

void PictureScaler::lay_out(int source_width, int source_height, int width, int height, Sampling sampling) {
  if (source_width == source_width_ && source_height == source_height_ && width == width_ && height == height_ &&
      sampling == sampling_) {
    return;
  }
  source_width_ = source_width;
  source_height_ = source_height;
  width_ = width;
  height_ = height;
  sampling_ = sampling;
  area_ = shown_area(width, height);
  const bool whole_scale = width % shown_width == 0 && height % shown_height == 0 &&
                           width / shown_width == height / shown_height && width > 0;
  const bool linear = sampling == Sampling::sharp && !whole_scale;
  const std::vector<Tap> columns = taps(source_width, area_.width, linear);
  column_first_.resize(columns.size());
  column_second_.resize(columns.size());
  column_weights_.resize(columns.size() * 4);
  columns_blend_ = false;
  for (std::size_t x = 0; x < columns.size(); ++x) {
    column_first_[x] = columns[x].first;
    column_second_[x] = columns[x].second;
    std::fill_n(&column_weights_[x * 4], 4, static_cast<std::uint16_t>(columns[x].weight));
    columns_blend_ = columns_blend_ || columns[x].weight != 0;
  }
  paired_columns_ = static_cast<int>(
      std::find_if(columns.begin(), columns.end(), [&](const Tap& tap) { return tap.first >= source_width - 1; }) -
      columns.begin());
  rows_ = taps(source_height, area_.height, linear);
}

bool PictureScaler::same_rows(const Image& source, int first, int second) {
  const auto width = static_cast<std::size_t>(source.width);
  const Rgb* a = &source.pixels[static_cast<std::size_t>(first) * width];
  const Rgb* b = &source.pixels[static_cast<std::size_t>(second) * width];
  return std::equal(a, a + width, b);
}

Rectangle PictureScaler::output_of(const Rectangle& changed) const {
  // The first and last output pixels of one axis made from a source pixel in [from, to).
  const auto span = [](int count, const auto& first_of, const auto& second_of, int from, int to) {
    std::pair<int, int> result{-1, -1};
    for (int i = 0; i < count; ++i) {
      const int first = first_of(i);
      const int second = second_of(i);
      if ((first < from || first >= to) && (second < from || second >= to)) continue;
      if (result.first < 0) result.first = i;
      result.second = i;
    }
    return result;
  };
  const auto column = [](const std::vector<int>& of) {
    return [&of](int x) { return of[static_cast<std::size_t>(x)]; };
  };
  const auto [first_x, last_x] = span(static_cast<int>(column_first_.size()), column(column_first_),
                                      column(column_second_), changed.x, changed.x + changed.width);
  const auto [first_y, last_y] = span(
      static_cast<int>(rows_.size()), [this](int y) { return rows_[static_cast<std::size_t>(y)].first; },
      [this](int y) { return rows_[static_cast<std::size_t>(y)].second; }, changed.y, changed.y + changed.height);
  if (first_x < 0 || first_y < 0) return Rectangle{};
  return Rectangle{area_.x + first_x, area_.y + first_y, last_x - first_x + 1, last_y - first_y + 1};
}

const Rgb* PictureScaler::scaled_row(const Image& source, int row, int from, int to, Rgb* into) {
  for (int slot = 0; slot < 2; ++slot) {
    if (scaled_[slot].row == row) {
      next_slot_ = 1 - slot;  // the other one is the older
      return scaled_[slot].pixels;
    }
  }
  ScaledRow& scaled = scaled_[next_slot_];
  const ScaledRow& other = scaled_[1 - next_slot_];
  next_slot_ = 1 - next_slot_;
  const int count = to - from;
  if (into == nullptr) {
    scaled.buffer.resize(static_cast<std::size_t>(count));
    into = scaled.buffer.data();
  }
  scaled.row = row;
  scaled.pixels = into;
  // Rows of one colour, or the blank rows between lines of text, come again and again.
  if (other.row >= 0 && same_rows(source, row, other.row)) {
    std::copy(other.pixels, other.pixels + count, into);
    return into;
  }
  const Rgb* in = &source.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(source.width)];
  const int* first = &column_first_[static_cast<std::size_t>(from)];
  if (!columns_blend_) {
    gather_row(in, first, into, count);
    return into;
  }
  // The columns of the source's last pixel have no pair to read within the row.
  const int paired = std::clamp(paired_columns_ - from, 0, count);
  pairs_.resize(static_cast<std::size_t>(paired));
  scale_row(in, first, &column_weights_[static_cast<std::size_t>(from) * 4], pairs_.data(), into, paired);
  gather_row(in, first + paired, into + paired, count - paired);
  return into;
}

void PictureScaler::render(const Frame& frame, const Rectangle& part, Rgb* target, std::size_t pitch) {
  const Image& source = frame.active;
  for (ScaledRow& row : scaled_) row.row = -1;  // nothing made for another call is kept
  const bool has_source = source.width == source_width_ && source.height == source_height_ && source.width > 0 &&
                          source.height > 0 && !area_.empty();
  const int part_end = part.x + part.width;
  // The area's columns within the part, [from, to), counted from the area's left edge.
  const int from = std::clamp(part.x, area_.x, area_.x + area_.width) - area_.x;
  const int to = std::clamp(part_end, area_.x, area_.x + area_.width) - area_.x;
  for (int y = part.y; y < part.y + part.height; ++y) {
    Rgb* out = target + static_cast<std::size_t>(y - part.y) * pitch;
    const int row = y - area_.y;
    if (!has_source || row < 0 || row >= area_.height || from >= to) {
      std::fill(out, out + part.width, frame.border);
      continue;
    }
    const int left_border = area_.x + from - part.x;
    std::fill(out, out + left_border, frame.border);
    Rgb* inside = out + left_border;
    const Tap& tap = rows_[static_cast<std::size_t>(row)];
    if (tap.weight == 0 || same_rows(source, tap.first, tap.second)) {
      // A row made here stays here: the next output rows copy it from this one.
      const Rgb* scaled = scaled_row(source, tap.first, from, to, inside);
      if (scaled != inside) std::copy(scaled, scaled + (to - from), inside);
    } else {
      const Rgb* upper = scaled_row(source, tap.first, from, to, nullptr);
      const Rgb* lower = scaled_row(source, tap.second, from, to, nullptr);
      blend_rows(upper, lower, static_cast<std::uint16_t>(tap.weight), inside, to - from);
    }
    std::fill(inside + (to - from), out + part.width, frame.border);
  }
}

}  // namespace console
