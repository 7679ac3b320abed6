// Build-time writer of the collection's letter-picture file GLYPHS.RAN from its text
// source (tools/glyphs/letters.txt):
//
//   make_glyphs letters.txt GLYPHS.RAN
//
// The source holds 64 letters, characters 33 ("!") to 96 (the grave accent) in code
// order, each a "letter C" line and 14 rows of 16 pixels ("#" colour 3, "." colour 0).
// The file is 8 records of 512 bytes; record r holds eight 64-byte slots, slot k the
// letter of code 32 + 8(r - 1) + k + 1. A slot is the letter's block image as the
// 320x200 four-colour screen's block get makes it (width in bits 32 and height 14 as
// little-endian words, then 14 rows of 4 bytes, four pixels a byte, the leftmost in the
// high bits) followed by 4 unused zero bytes.
//
// Any fault in the source (a missing or extra letter, a letter out of order, a row of
// the wrong length or with another character) stops the tool with a message naming the
// line, so a broken source never makes a file. The output is written to a temporary
// file and renamed.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int first_code = 33;
constexpr int letter_count = 64;
constexpr int width = 16;
constexpr int height = 14;
constexpr int slot_bytes = 64;
constexpr int slots_per_record = 8;
constexpr int bytes_per_row = width / 4;

struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Picture = std::array<std::string, height>;

std::vector<Picture> read_source(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw SourceError("cannot open " + path);
  std::vector<Picture> letters;
  int rows_read = height;  // rows of the current letter; none open yet
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (rows_read < height) {
      if (line.size() != width || line.find_first_not_of(".#") != std::string::npos) {
        throw SourceError(where + "expected a row of 16 '.' or '#'");
      }
      letters.back()[static_cast<std::size_t>(rows_read++)] = line;
      continue;
    }
    if (line.empty() || line[0] == ';') continue;
    const int expected = first_code + static_cast<int>(letters.size());
    if (line.rfind("letter ", 0) != 0 || line.size() != 8) throw SourceError(where + "expected \"letter C\"");
    if (expected >= first_code + letter_count) throw SourceError(where + "more than 64 letters");
    if (static_cast<unsigned char>(line[7]) != expected) {
      throw SourceError(where + "expected the letter of code " + std::to_string(expected));
    }
    letters.emplace_back();
    rows_read = 0;
  }
  if (rows_read < height) throw SourceError(path + ": the last letter has fewer than 14 rows");
  if (letters.size() != letter_count) {
    throw SourceError(path + ": " + std::to_string(letters.size()) + " letters, expected 64");
  }
  return letters;
}

std::array<std::uint8_t, slot_bytes> slot_of(const Picture& picture) {
  std::array<std::uint8_t, slot_bytes> slot{};
  slot[0] = width * 2;  // width in bits: two bits a pixel
  slot[2] = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '#') continue;
      const std::size_t byte = 4 + static_cast<std::size_t>(y * bytes_per_row + x / 4);
      slot[byte] = static_cast<std::uint8_t>(slot[byte] | (3 << (6 - 2 * (x % 4))));
    }
  }
  return slot;
}

void write_file(const std::vector<Picture>& letters, const std::filesystem::path& output) {
  const std::filesystem::path temporary = output.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw SourceError("cannot write " + temporary.string());
    // The letters in code order fill the records' slots in order: slot k of record r is
    // letter 8(r - 1) + k.
    static_assert(letter_count % slots_per_record == 0);
    for (const Picture& picture : letters) {
      const auto slot = slot_of(picture);
      out.write(reinterpret_cast<const char*>(slot.data()), slot_bytes);
    }
    if (!out.flush()) throw SourceError("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, output);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_glyphs letters.txt GLYPHS.RAN\n");
    return 2;
  }
  try {
    write_file(read_source(argv[1]), argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_glyphs: %s\n", error.what());
    return 1;
  }
  return 0;
}
