// Build-time font converter: reads PC screen fonts (PSF1 or PSF2, gzip-compressed or
// plain) with their Unicode tables and writes a C++ source that defines the console's
// code page 437 font arrays (console/font.h).
//
//   psf_to_cpp OUTPUT.cpp [--may-lack U+20A7,U+2310] [--expect-checksum HEX]
//              font_8x14=FIRST.psf.gz,SECOND.psf.gz ...
//
// Each array name gives the cell size its fonts must have. Every code page 437 byte is
// looked up by the code point cp437_to_unicode gives it, in the first of the fonts that
// has it; bytes 0 and 32 are blank. (No one system font has the whole code page with
// its own double box lines: some draw the double lines as single ones, others lack a
// few accented letters; the first font listed is the one whose double lines are real.)
// A code point no font has a glyph for is an error that names it, so fonts that
// cannot show the code page never make it into a build. The only exceptions are the
// code points listed with --may-lack: they are drawn blank when a font lacks them (the
// VGA fonts of console-setup have no glyph for a few mathematical signs that no
// program prints). The output is written to a temporary file and renamed, so a failed
// run leaves no half-written source.
//
// The glyphs come from the system, so another version of its font package could change
// pixels without a word. With --expect-checksum the converter checks a checksum of every
// glyph row it wrote (FNV-1a, 64 bits, in array order) and fails, naming both values,
// when the fonts give other glyphs than the ones the build was pinned to.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace {

struct ConversionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A font as read from the file: glyph bitmaps, and for each single code point of the
// Unicode table the glyph that shows it.
struct PsfFont {
  int width = 0;
  int height = 0;
  int bytes_per_row = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, std::size_t> glyph_of_code_point;
};

std::vector<std::uint8_t> read_whole_file(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files unchanged
  if (file == nullptr) throw ConversionError("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[65536];
  for (;;) {
    const int count = gzread(file, buffer, sizeof buffer);
    if (count < 0) {
      gzclose(file);
      throw ConversionError("cannot read " + path);
    }
    if (count == 0) break;
    data.insert(data.end(), buffer, buffer + count);
  }
  gzclose(file);
  return data;
}

std::uint32_t little_endian_32(const std::vector<std::uint8_t>& data, std::size_t offset) {
  return static_cast<std::uint32_t>(data[offset]) | static_cast<std::uint32_t>(data[offset + 1]) << 8 |
         static_cast<std::uint32_t>(data[offset + 2]) << 16 | static_cast<std::uint32_t>(data[offset + 3]) << 24;
}

void read_glyphs(const std::vector<std::uint8_t>& data, std::size_t offset, std::size_t count, std::size_t glyph_size,
                 PsfFont& font, const std::string& path) {
  if (offset + count * glyph_size > data.size()) throw ConversionError(path + ": glyph data is cut short");
  for (std::size_t i = 0; i < count; ++i) {
    const auto start = data.begin() + static_cast<std::ptrdiff_t>(offset + i * glyph_size);
    font.glyphs.emplace_back(start, start + static_cast<std::ptrdiff_t>(glyph_size));
  }
}

// A code point listed for several glyphs keeps the first. Code point sequences
// (a base and combining marks) are never passed here: a screen cell holds one.
void map_code_point(PsfFont& font, char32_t code_point, std::size_t glyph) {
  font.glyph_of_code_point.emplace(code_point, glyph);
}

// PSF1: 2-byte magic, mode, glyph height; 8 pixels wide; a table of 16-bit code points,
// 0xFFFE starting a sequence and 0xFFFF ending each glyph's entry.
PsfFont read_psf1(const std::vector<std::uint8_t>& data, const std::string& path) {
  if (data.size() < 4) throw ConversionError(path + ": header is cut short");
  const std::uint8_t mode = data[2];
  PsfFont font;
  font.width = 8;
  font.height = data[3];
  font.bytes_per_row = 1;
  const std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
  read_glyphs(data, 4, count, static_cast<std::size_t>(font.height), font, path);
  if ((mode & 0x02) == 0) throw ConversionError(path + ": the font has no Unicode table");
  std::size_t position = 4 + count * static_cast<std::size_t>(font.height);
  for (std::size_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (position + 2 > data.size()) throw ConversionError(path + ": Unicode table is cut short");
      const std::uint16_t value = static_cast<std::uint16_t>(data[position] | data[position + 1] << 8);
      position += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) {
        in_sequence = true;
        continue;
      }
      if (!in_sequence) map_code_point(font, value, glyph);
    }
  }
  return font;
}

// Decodes one UTF-8 code point at `position`; nullopt for a malformed byte.
std::optional<char32_t> decode_utf8(const std::vector<std::uint8_t>& data, std::size_t& position) {
  const std::uint8_t lead = data[position];
  int length = 0;
  char32_t code_point = 0;
  if (lead < 0x80) {
    length = 1;
    code_point = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code_point = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (position + static_cast<std::size_t>(length) > data.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const std::uint8_t next = data[position + static_cast<std::size_t>(i)];
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = code_point << 6 | (next & 0x3F);
  }
  position += static_cast<std::size_t>(length);
  return code_point;
}

// PSF2: 32-byte little-endian header (magic, version, header size, flags, glyph count,
// bytes per glyph, height, width); a UTF-8 table, 0xFE starting a sequence and 0xFF
// ending each glyph's entry.
PsfFont read_psf2(const std::vector<std::uint8_t>& data, const std::string& path) {
  if (data.size() < 32) throw ConversionError(path + ": header is cut short");
  const std::uint32_t header_size = little_endian_32(data, 8);
  const std::uint32_t flags = little_endian_32(data, 12);
  const std::uint32_t count = little_endian_32(data, 16);
  const std::uint32_t glyph_size = little_endian_32(data, 20);
  PsfFont font;
  font.height = static_cast<int>(little_endian_32(data, 24));
  font.width = static_cast<int>(little_endian_32(data, 28));
  font.bytes_per_row = (font.width + 7) / 8;
  if (font.height <= 0 || font.width <= 0 || count > 65536 ||
      glyph_size != static_cast<std::uint32_t>(font.bytes_per_row * font.height)) {
    throw ConversionError(path + ": implausible header");
  }
  read_glyphs(data, header_size, count, glyph_size, font, path);
  if ((flags & 0x01) == 0) throw ConversionError(path + ": the font has no Unicode table");
  std::size_t position = header_size + static_cast<std::size_t>(count) * glyph_size;
  for (std::size_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (position >= data.size()) throw ConversionError(path + ": Unicode table is cut short");
      const std::uint8_t byte = data[position];
      if (byte == 0xFF) {
        ++position;
        break;
      }
      if (byte == 0xFE) {
        ++position;
        in_sequence = true;
        continue;
      }
      const std::optional<char32_t> code_point = decode_utf8(data, position);
      if (!code_point) throw ConversionError(path + ": malformed UTF-8 in the Unicode table");
      if (!in_sequence) map_code_point(font, *code_point, glyph);
    }
  }
  return font;
}

PsfFont read_font(const std::string& path) {
  const std::vector<std::uint8_t> data = read_whole_file(path);
  if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86) {
    return read_psf2(data, path);
  }
  if (data.size() >= 2 && data[0] == 0x36 && data[1] == 0x04) return read_psf1(data, path);
  throw ConversionError(path + ": not a PSF font");
}

std::string hex_code_point(char32_t code_point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
  return text;
}

// "U+20A7,U+2310" -> the code points.
std::set<char32_t> parse_code_points(const std::string& list) {
  std::set<char32_t> code_points;
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    unsigned value = 0;
    char extra = 0;
    if (std::sscanf(item.c_str(), "U+%x%c", &value, &extra) != 1) {
      throw ConversionError("expected a code point like U+20A7, got " + item);
    }
    code_points.insert(static_cast<char32_t>(value));
  }
  return code_points;
}

// Appends the definition of one font array: `name` is font_WxH, the cell size.
// FNV-1a over the glyph rows, in the order they are written.
struct Checksum {
  std::uint64_t value = 14695981039346656037ull;
  void add(std::uint8_t byte) {
    value ^= byte;
    value *= 1099511628211ull;
  }
};

void write_array(std::ostringstream& out, const std::string& name, const std::string& paths,
                 const std::set<char32_t>& may_lack, Checksum& checksum) {
  int cell_width = 0;
  int cell_height = 0;
  if (std::sscanf(name.c_str(), "font_%dx%d", &cell_width, &cell_height) != 2 || cell_width != 8) {
    throw ConversionError("array name " + name + " is not of the form font_8xHEIGHT");
  }
  std::vector<PsfFont> fonts;
  std::string names;
  for (std::size_t start = 0; start <= paths.size();) {
    const std::size_t end = std::min(paths.find(',', start), paths.size());
    const std::string path = paths.substr(start, end - start);
    start = end + 1;
    PsfFont font = read_font(path);
    if (font.width != cell_width || font.height != cell_height) {
      throw ConversionError(path + ": cells are " + std::to_string(font.width) + "x" + std::to_string(font.height) +
                            ", " + name + " needs " + std::to_string(cell_width) + "x" + std::to_string(cell_height));
    }
    fonts.push_back(std::move(font));
    names += (names.empty() ? "" : ", ") + std::filesystem::path(path).filename().string();
  }
  const std::string path = paths;
  out << "\n// From " << names << ".\n";
  out << "const std::array<std::array<std::uint8_t, " << cell_height << ">, 256> " << name << " = {{\n";
  for (int byte = 0; byte < 256; ++byte) {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(cell_height), 0);
    const char32_t code_point = console::cp437_to_unicode(static_cast<std::uint8_t>(byte));
    const PsfFont* source = nullptr;
    std::size_t glyph_index = 0;
    for (const PsfFont& font : fonts) {
      auto found = font.glyph_of_code_point.find(code_point);
      if (found == font.glyph_of_code_point.end()) {
        // Fonts that draw the pointers 16 and 17 as the wider triangles list them so.
        if (code_point == 0x25BA) found = font.glyph_of_code_point.find(0x25B6);
        if (code_point == 0x25C4) found = font.glyph_of_code_point.find(0x25C0);
      }
      if (found != font.glyph_of_code_point.end()) {
        source = &font;
        glyph_index = found->second;
        break;
      }
    }
    const bool lacking = source == nullptr;
    if (byte != 0 && byte != 32 && lacking && may_lack.count(code_point) == 0) {
      throw ConversionError(path + " has no glyph for " + hex_code_point(code_point) + " (code page 437 byte " +
                            std::to_string(byte) + ")");
    }
    if (byte != 0 && byte != 32 && !lacking) {
      const std::vector<std::uint8_t>& glyph = source->glyphs[glyph_index];
      for (int row = 0; row < cell_height; ++row) {
        rows[static_cast<std::size_t>(row)] = glyph[static_cast<std::size_t>(row * source->bytes_per_row)];
      }
    }
    out << "    {{";
    for (int row = 0; row < cell_height; ++row) {
      checksum.add(rows[static_cast<std::size_t>(row)]);
      char text[8];
      std::snprintf(text, sizeof text, "%s0x%02X", row == 0 ? "" : ", ", rows[static_cast<std::size_t>(row)]);
      out << text;
    }
    out << "}},  // " << byte << " " << hex_code_point(code_point)
        << (byte != 0 && byte != 32 && lacking ? " (not in the font: blank)" : "") << "\n";
  }
  out << "}};\n";
}

void write_output(const std::string& output_path, const std::string& text) {
  const std::string temporary = output_path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw ConversionError("cannot write " + temporary);
  }
  std::error_code error;
  std::filesystem::rename(temporary, output_path, error);
  if (error) throw ConversionError("cannot write " + output_path + ": " + error.message());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: psf_to_cpp OUTPUT.cpp [--may-lack U+XXXX,...] [--expect-checksum HEX] "
                 "font_8xH=FONT.psf[.gz]...\n");
    return 2;
  }
  try {
    std::set<char32_t> may_lack;
    std::optional<std::uint64_t> expected_checksum;
    Checksum checksum;
    std::ostringstream out;
    out << "// Generated by psf_to_cpp at build time from the system's console fonts.\n"
           "#include \"console/font.h\"\n\nnamespace console {\n";
    for (int i = 2; i < argc; ++i) {
      const std::string argument = argv[i];
      if (argument == "--may-lack" && i + 1 < argc) {
        may_lack = parse_code_points(argv[++i]);
        continue;
      }
      if (argument == "--expect-checksum" && i + 1 < argc) {
        expected_checksum = std::stoull(argv[++i], nullptr, 16);
        continue;
      }
      const std::size_t equals = argument.find('=');
      if (equals == std::string::npos) throw ConversionError("expected NAME=FONT, got " + argument);
      write_array(out, argument.substr(0, equals), argument.substr(equals + 1), may_lack, checksum);
    }
    if (expected_checksum && *expected_checksum != checksum.value) {
      char message[256];
      std::snprintf(message, sizeof message,
                    "the converted glyphs' checksum is %016llx, the build expects %016llx: the system's console "
                    "fonts differ from the ones the pictures were made with; check them, then update the "
                    "checksum in console/CMakeLists.txt",
                    static_cast<unsigned long long>(checksum.value),
                    static_cast<unsigned long long>(*expected_checksum));
      throw ConversionError(message);
    }
    out << "\n}  // namespace console\n";
    write_output(argv[1], out.str());
  } catch (const ConversionError& error) {
    std::fprintf(stderr, "psf_to_cpp: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {  // a checksum that is no hexadecimal number
    std::fprintf(stderr, "psf_to_cpp: %s\n", error.what());
    return 1;
  }
  return 0;
}
