// The letter file as the build makes it, the loading of its records (whole, short,
// empty, missing, unreadable, huge), and the writer's twelve colour modes, position,
// step and notes, on the headless console's 320x200 screen.
#include "blockletters/block_letters.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "console/graphics_screen.h"
#include "console/headless/headless_backend.h"
#include "support/failing_file_system.h"

namespace blockletters {
namespace {

namespace fs = std::filesystem;
using console::graphics::BlockImage;

const fs::path build_glyphs = fs::path(SEPTET_BUILD_DATA_DIR) / "GLYPHS.RAN";

std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path make_directory() {
  std::string pattern = (fs::temp_directory_path() / "septet-letters-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// A slot's picture as rows of '#' (colour 3), '.' (colour 0) or the colour digit.
std::vector<std::string> picture_rows(const BlockImage& block) {
  std::vector<std::string> rows;
  for (int y = 0; y < block.height(); ++y) {
    std::string row;
    for (int x = 0; x < block.width_pixels(); ++x) {
      const int v = block.pixel(x, y);
      row += v == 3 ? '#' : v == 0 ? '.' : static_cast<char>('0' + v);
    }
    rows.push_back(row);
  }
  return rows;
}

BlockImage slot_picture(const std::vector<std::uint8_t>& file, int code) {
  const std::size_t offset = static_cast<std::size_t>(code - 33) * slot_bytes;
  return BlockImage::from_bytes(std::span(file).subspan(offset, slot_bytes), 2);
}

TEST(GlyphFile, EightRecordsOfEightSlotsFromExclamationMarkToGraveAccent) {
  const auto file = file_bytes(build_glyphs);
  ASSERT_EQ(file.size(), 8u * record_bytes);
  // Record 1, slot 0 and record 8, slot 7.
  EXPECT_EQ(picture_rows(slot_picture(file, '!')),
            (std::vector<std::string>{".......###......", ".......###......", ".......###......", ".......###......",
                                      ".......###......", ".......###......", ".......###......", ".......###......",
                                      ".......###......", ".......###......", "................", "................",
                                      ".......###......", ".......###......"}));
  EXPECT_EQ(picture_rows(slot_picture(file, '`')),
            (std::vector<std::string>{".....###........", ".....###........", ".......###......", ".......###......",
                                      ".........###....", ".........###....", "................", "................",
                                      "................", "................", "................", "................",
                                      "................", "................"}));
  // Every slot is a 16 x 14 picture in colours 3 and 0 with its 4 spare bytes zero, and
  // none is empty.
  for (int code = 33; code <= 96; ++code) {
    SCOPED_TRACE(static_cast<char>(code));
    const std::size_t offset = static_cast<std::size_t>(code - 33) * slot_bytes;
    EXPECT_EQ(file[offset], 32);
    EXPECT_EQ(file[offset + 1], 0);
    EXPECT_EQ(file[offset + 2], 14);
    EXPECT_EQ(file[offset + 3], 0);
    int lit = 0;
    for (std::size_t i = 4; i < 60; ++i) {
      for (int shift = 0; shift < 8; shift += 2) {
        const int v = (file[offset + i] >> shift) & 3;
        EXPECT_TRUE(v == 0 || v == 3);
        lit += v == 3;
      }
    }
    EXPECT_GT(lit, 0);
    for (std::size_t i = 60; i < 64; ++i) EXPECT_EQ(file[offset + i], 0);
  }
}

TEST(GlyphFile, TheMinusSignsSlotByteByByte) {
  // "-" is code 45: record 2, slot 4, at byte 512 + 4 x 64. Its bar covers columns 3 to
  // 13 of rows 6 and 7: pixel 3 is the low bits of byte 0, pixels 12-13 the high half of
  // byte 3.
  const auto file = file_bytes(build_glyphs);
  ASSERT_GE(file.size(), 8u * record_bytes);
  std::vector<std::uint8_t> expected(64, 0);
  expected[0] = 32;
  expected[2] = 14;
  for (int row : {6, 7}) {
    const std::size_t at = 4 + static_cast<std::size_t>(row) * 4;
    expected[at] = 0x03;
    expected[at + 1] = 0xFF;
    expected[at + 2] = 0xFF;
    expected[at + 3] = 0xF0;
  }
  const std::vector<std::uint8_t> slot(file.begin() + 512 + 4 * 64, file.begin() + 512 + 5 * 64);
  EXPECT_EQ(slot, expected);
}

// A console whose working directory is a fresh empty directory; the letter file is
// looked up in `data` (the build's data directory unless a test gives its own).
class BlockLetters : public ::testing::Test {
 protected:
  explicit BlockLetters(fs::path data = SEPTET_BUILD_DATA_DIR)
      : working_(make_directory()),
        data_(std::move(data)),
        backend_({}),
        console_(backend_, console::ConsoleSettings{.working_directory = working_, .data_directories = {data_}}) {
    backend_.keep_tones(true);
  }
  ~BlockLetters() override { fs::remove_all(working_); }

  void graphics_screen() {
    console_.screen(1);
    console_.clear();
  }
  int pixel(int x, int y) const { return console_.graphics_screen()->plane(0).at(x, y); }

  fs::path working_;
  fs::path data_;
  console::HeadlessBackend backend_;
  console::Console console_;
};

TEST_F(BlockLetters, LoadsTheRecordsAskedForIntoTheirEntries) {
  const LetterBlocks letters = load_letter_blocks(console_, 5, 8);
  const auto file = file_bytes(build_glyphs);
  for (int g = 1; g <= 64; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(letters.loaded(g), g >= 33);
    if (g < 33) continue;
    const std::vector<std::uint8_t> slot(file.begin() + (g - 1) * 64, file.begin() + g * 64);
    EXPECT_EQ(std::vector<std::uint8_t>(letters.slot(g).begin(), letters.slot(g).end()), slot);
  }
  // Entries 33 and 64 are "A" and the grave accent.
  EXPECT_EQ(letters.entry(33), slot_picture(file, 'A'));
  EXPECT_EQ(letters.entry(64), slot_picture(file, '`'));
  // Not loaded, or outside the table: the blank letter.
  const BlockImage blank(16, 14, 2);
  for (int g : {-1, 0, 1, 32, 65, 200}) EXPECT_EQ(letters.entry(g), blank) << g;
  // The solid blocks.
  EXPECT_EQ(letters.solid_block1().bytes().size(), 60u);
  for (std::size_t i = 4; i < 60; ++i) {
    EXPECT_EQ(letters.solid_block1().bytes()[i], 0x55);
    EXPECT_EQ(letters.solid_block2().bytes()[i], 0xAA);
  }
  // Nothing was created where the program runs.
  EXPECT_TRUE(fs::is_empty(working_));
}

TEST_F(BlockLetters, CapturedBlankLetterIsTheClearedCorner) {
  LetterBlocks letters = load_letter_blocks(console_, 1, 8);
  graphics_screen();
  capture_blank_letter(console_, letters);
  EXPECT_EQ(letters.entry(0), BlockImage(16, 14, 2));
}

class MissingLetterFile : public BlockLetters {
 protected:
  MissingLetterFile() : BlockLetters(make_directory()) {}
  ~MissingLetterFile() override { fs::remove_all(data_); }
};

TEST_F(MissingLetterFile, IsAnErrorNamingTheFileAndWhereItWasLookedFor) {
  try {
    load_letter_blocks(console_, 5, 8);
    FAIL() << "no error";
  } catch (const console::RuntimeError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("GLYPHS.RAN"), std::string::npos) << message;
    EXPECT_NE(message.find(working_.string()), std::string::npos) << message;
    EXPECT_NE(message.find(data_.string()), std::string::npos) << message;
  }
  // The classic random-access open would have left an empty file here.
  EXPECT_TRUE(fs::is_empty(working_));
}

TEST_F(MissingLetterFile, ShortOrEmptyFileWarnsOnceAndLeavesTheLackingLettersBlank) {
  const fs::path& data = data_;
  const auto whole = file_bytes(build_glyphs);
  struct Case {
    std::size_t size;
    int last_loaded;  // the last entry loaded, 32 for none of records 5-8
  } cases[] = {{0, 32}, {4 * 512 + 3 * 64 + 10, 35}, {8 * 512 - 1, 63}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::ofstream(data / "GLYPHS.RAN", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(c.size));
    testing::internal::CaptureStderr();
    const LetterBlocks letters = load_letter_blocks(console_, 5, 8);
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("GLYPHS.RAN"), std::string::npos) << warning;
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    for (int g = 33; g <= 64; ++g) EXPECT_EQ(letters.loaded(g), g <= c.last_loaded) << g;
    EXPECT_EQ(fs::file_size(data / "GLYPHS.RAN"), c.size);
  }
  // A whole file loads without a word.
  std::ofstream(data / "GLYPHS.RAN", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(whole.size()));
  testing::internal::CaptureStderr();
  load_letter_blocks(console_, 1, 8);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A slot whose header asks for more than a 16 x 14 letter: that letter is blank, the
// others load, and one line names the file, the first such slot and what is wrong.
TEST_F(MissingLetterFile, ASlotLargerThanALetterIsBlankAndTheWarningNamesIt) {
  struct Case {
    std::vector<std::pair<int, std::array<std::uint8_t, 4>>> headers;  // entry, header bytes
    std::string warning;
  };
  const Case cases[] = {
      {{{33, {0xE0, 0x01, 1, 0}}},  // 480 bits: 240 pixels wide, one row
       "warning: GLYPHS.RAN: the letter \"A\" (record 5, slot 0) is a 240 x 1 picture, larger than a 16 x 14 "
       "letter: blank instead\n"},
      {{{40, {32, 0, 15, 0}}, {64, {33, 0, 14, 0}}},
       "warning: GLYPHS.RAN: the letter \"H\" (record 5, slot 7) is a 16 x 15 picture, larger than a 16 x 14 letter "
       "(and 1 more): blank instead\n"},
  };
  for (const Case& c : cases) {
    auto bytes = file_bytes(build_glyphs);
    for (const auto& [g, header] : c.headers) {
      std::copy(header.begin(), header.end(), bytes.begin() + (g - 1) * slot_bytes);
    }
    std::ofstream(data_ / "GLYPHS.RAN", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    testing::internal::CaptureStderr();
    LetterBlocks letters = load_letter_blocks(console_, 5, 8);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
    for (int g = 33; g <= 64; ++g) {
      const bool bad = std::any_of(c.headers.begin(), c.headers.end(), [&](const auto& h) { return h.first == g; });
      EXPECT_EQ(letters.loaded(g), !bad) << g;
    }
    // The text with the refused letters draws; they are blank.
    graphics_screen();
    capture_blank_letter(console_, letters);
    draw_block_text(console_, letters, {.text = "AH`", .x = 200, .y = 180, .step = 16, .mode = 1, .sound_flag = 0});
  }
}

// A letter file of 2 GiB that is the build's file followed by zeros, seen through the
// files layer's seam, which counts what is read from it.
class LargeLetterFile final : public console::FileSystem {
 public:
  LargeLetterFile(fs::path data, std::vector<std::uint8_t> head) : path_(std::move(data) / "GLYPHS.RAN") {
    file_.head = std::move(head);
  }
  std::FILE* open(const fs::path& path, const char* mode) override {
    if (path != path_) return console::real_file_system().open(path, mode);
    file_.position = 0;
    return fopencookie(&file_, "rb", {.read = read, .write = nullptr, .seek = seek, .close = nullptr});
  }
  bool exists(const fs::path& path) override { return path == path_ || console::real_file_system().exists(path); }
  bool rename(const fs::path&, const fs::path&) override { return false; }
  bool remove(const fs::path&) override { return false; }
  fs::file_status status(const fs::path& path) override {
    if (path == path_) return fs::file_status(fs::file_type::regular, fs::perms::owner_read);
    return console::FileSystem::status(path);
  }
  long long bytes_read() const { return file_.bytes_read; }

  static constexpr long long size = 2LL * 1024 * 1024 * 1024;

 private:
  struct File {
    std::vector<std::uint8_t> head;
    long long position = 0;
    long long bytes_read = 0;
  };
  static ssize_t read(void* cookie, char* buffer, std::size_t count) {
    File& file = *static_cast<File*>(cookie);
    const long long n = std::min<long long>(static_cast<long long>(count), size - file.position);
    for (long long i = 0; i < n; ++i) {
      const auto at = static_cast<std::size_t>(file.position + i);
      buffer[i] = at < file.head.size() ? static_cast<char>(file.head[at]) : '\0';
    }
    file.position += n;
    file.bytes_read += n;
    return static_cast<ssize_t>(n);
  }
  static int seek(void* cookie, off64_t* offset, int whence) {
    File& file = *static_cast<File*>(cookie);
    const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : size;
    if (base + *offset < 0) return -1;
    file.position = base + *offset;
    *offset = file.position;
    return 0;
  }

  fs::path path_;
  File file_;
};

TEST_F(MissingLetterFile, AHugeFileIsReadOnlyWhereItsRecordsAre) {
  const auto whole = file_bytes(build_glyphs);
  LargeLetterFile large(data_, whole);
  console::HeadlessBackend backend({});
  console::Console console(
      backend,
      console::ConsoleSettings{.working_directory = working_, .data_directories = {data_}, .file_system = &large});
  testing::internal::CaptureStderr();
  const LetterBlocks letters = load_letter_blocks(console, 5, 8);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  for (int g = 33; g <= 64; ++g) {
    ASSERT_TRUE(letters.loaded(g)) << g;
    EXPECT_TRUE(std::equal(letters.slot(g).begin(), letters.slot(g).end(), whole.begin() + (g - 1) * slot_bytes)) << g;
  }
  // Four records and what the stream reads ahead, not the file.
  EXPECT_LE(large.bytes_read(), 64 * 1024);
}

// The letter file missing, empty, short, unreadable (refused at the open, or failing at
// a read) and huge, through the loader and the files layer's seam. A file that cannot
// be read is a run-time error naming it and why, never blank letters without a word; a
// file that lacks letters warns in one line and leaves them blank. In every case the
// file is as it was, nothing is created where the program runs and no file stays open.
TEST_F(MissingLetterFile, EveryBadLetterFileEndsWithAMessageThatNamesIt) {
  using septet::testing::FailingFileSystem;
  using septet::testing::FileFault;
  using septet::testing::FileStep;
  using Kind = FileFault::Kind;
  const auto whole = file_bytes(build_glyphs);
  const fs::path glyphs = data_ / "GLYPHS.RAN";
  enum class Content { none, bytes, huge };
  struct Case {
    const char* what;
    Content content;
    std::size_t size;  // the file holds the first `size` bytes of the build's file
    FileFault fault;
    std::string error;    // the run-time error; empty when the loader returns
    std::string warning;  // what it writes on standard error
    int last_loaded;      // the last of entries 33-64 loaded, 32 for none
  };
  auto short_file = [](int bytes) {
    return "warning: GLYPHS.RAN is short (" + std::to_string(bytes) +
           " bytes; records up to 8 need 4096): the letters it lacks are blank\n";
  };
  const Case cases[] = {
      {"missing",
       Content::none,
       0,
       {},
       "File not found: GLYPHS.RAN (looked in " + working_.string() + ", " + data_.string() + ")",
       "",
       32},
      {"empty", Content::bytes, 0, {}, "", short_file(0), 32},
      {"short", Content::bytes, 6 * 512 + 100, {}, "", short_file(6 * 512 + 100), 49},
      {"refused",
       Content::bytes,
       whole.size(),
       {Kind::fails, FileStep::open_input, 1, EACCES},
       "Cannot open file " + glyphs.string() + ": Permission denied",
       "",
       32},
      {"failing read",
       Content::bytes,
       whole.size(),
       {Kind::fails, FileStep::read, 2},
       "Cannot read file GLYPHS.RAN: Input/output error",
       "",
       32},
      {"huge", Content::huge, 0, {}, "", "", 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(glyphs);
    const std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
    if (c.content == Content::bytes) {
      std::ofstream(glyphs, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    LargeLetterFile large(data_, whole);
    FailingFileSystem failing(
        c.fault, c.content == Content::huge ? static_cast<console::FileSystem&>(large) : console::real_file_system());
    console::HeadlessBackend backend({});
    console::Console console(
        backend,
        console::ConsoleSettings{.working_directory = working_, .data_directories = {data_}, .file_system = &failing});
    testing::internal::CaptureStderr();
    try {
      const LetterBlocks letters = load_letter_blocks(console, 5, 8);
      EXPECT_EQ(c.error, "") << "no error";
      std::string loaded;  // entries 33-64, '#' for a loaded one
      for (int g = 33; g <= 64; ++g) loaded += letters.loaded(g) ? '#' : '.';
      EXPECT_EQ(loaded, std::string(static_cast<std::size_t>(c.last_loaded - 32), '#') +
                            std::string(static_cast<std::size_t>(64 - c.last_loaded), '.'));
    } catch (const console::RuntimeError& error) {
      EXPECT_EQ(error.what(), c.error);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
    EXPECT_EQ(failing.fired(), c.fault.kind != Kind::none);
    EXPECT_EQ(failing.open_files(), 0u);
    EXPECT_TRUE(fs::is_empty(working_));
    if (c.content == Content::bytes) {
      EXPECT_EQ(file_bytes(glyphs), bytes);
    } else if (c.content == Content::none) {
      EXPECT_FALSE(fs::exists(glyphs));
    }
  }
}

// Every mode on a cell whose ground was colour 2 before: the letter's colour-3 pixels
// and its colour-0 pixels come out in the mode's letter and square colours.
TEST_F(BlockLetters, EveryModeGivesItsLetterAndSquareColours) {
  const LetterBlocks letters = load_letter_blocks(console_, 1, 8);
  graphics_screen();
  struct Case {
    int mode, letter, square;
  } cases[] = {
      {1, 3, 0}, {2, 3, 1},  {3, 3, 2},  {4, 1, 0},  {5, 1, 2}, {6, 1, 3},  {7, 2, 0}, {8, 2, 1},
      {9, 2, 3}, {10, 0, 1}, {11, 0, 2}, {12, 0, 3}, {0, 3, 0}, {13, 3, 0}, {-4, 3, 0}};  // outside 1 to 12: mode 1
  const BlockImage& a = letters.entry('A' - 32);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    console_.line(0, 0, 319, 199, {.colour = 2, .shape = console::graphics::LineShape::filled_box});
    draw_block_text(console_, letters, {.text = "A", .x = 100, .y = 60, .step = 20, .mode = c.mode, .sound_flag = 0});
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 16; ++x) {
        ASSERT_EQ(pixel(100 + x, 60 + y), a.pixel(x, y) == 3 ? c.letter : c.square) << x << "," << y;
      }
    }
    EXPECT_EQ(pixel(99, 60), 2);
    EXPECT_EQ(pixel(116, 73), 2);
  }
}

TEST_F(BlockLetters, SpacesAndLettersWithoutEntriesDrawAsTheBlankLetter) {
  // sticky's records: "!" and lower case have no entry.
  LetterBlocks letters = load_letter_blocks(console_, 5, 8);
  graphics_screen();
  capture_blank_letter(console_, letters);
  struct Case {
    int mode, square;
  } cases[] = {{1, 0}, {3, 2}, {12, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    console_.line(0, 0, 319, 199, {.colour = 1, .shape = console::graphics::LineShape::filled_box});
    draw_block_text(console_, letters,
                    {.text = " !a\x01~", .x = 0, .y = 0, .step = 16, .mode = c.mode, .sound_flag = 0});
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 80; ++x) ASSERT_EQ(pixel(x, y), c.square) << x << "," << y;
    EXPECT_EQ(pixel(80, 0), 1);
  }
}

TEST_F(BlockLetters, StepPlacesTheLettersAndEachPlaysItsNote) {
  const LetterBlocks letters = load_letter_blocks(console_, 1, 8);
  graphics_screen();
  draw_block_text(console_, letters, {.text = "COMETS", .x = 50, .y = 20, .step = 21, .mode = 3, .sound_flag = 2});
  // x 50 to 170 (the last letter starts at 155), y 20 to 33, every square colour 2 or 3.
  for (int y = 19; y <= 34; ++y) {
    for (int x = 49; x <= 171; ++x) {
      const bool inside = y >= 20 && y <= 33 && x >= 50 && x <= 170 && (x - 50) % 21 < 16;
      const int v = pixel(x, y);
      if (inside) {
        ASSERT_TRUE(v == 2 || v == 3) << x << "," << y;
      } else {
        ASSERT_EQ(v, 0) << x << "," << y;
      }
    }
  }
  // Notes 1 to 6, the lowest three below 37 Hz at their own frequencies.
  const auto& tones = backend_.tones();
  ASSERT_EQ(tones.size(), 6u);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_NEAR(tones[static_cast<std::size_t>(n - 1)].frequency_hz, 440.0 * std::pow(2.0, (n - 46) / 12.0), 1e-6);
  }
  EXPECT_LT(tones[2].frequency_hz, 37.0);
}

TEST_F(BlockLetters, NoSoundBelowFlagTwoAndNothingForAnEmptyText) {
  const LetterBlocks letters = load_letter_blocks(console_, 1, 8);
  graphics_screen();
  draw_block_text(console_, letters, {.text = "QUIZ", .x = 20, .y = 180, .step = 20, .mode = 1, .sound_flag = 1});
  draw_block_text(console_, letters, {.text = "QUIZ", .x = 20, .y = 180, .step = 20, .mode = 7, .sound_flag = 0});
  EXPECT_TRUE(backend_.tones().empty());
  const console::Image before = console_.native_picture();
  draw_block_text(console_, letters, {.text = "", .x = 0, .y = 0, .step = 16, .mode = 3, .sound_flag = 2});
  EXPECT_TRUE(backend_.tones().empty());
  EXPECT_EQ(console_.native_picture().pixels, before.pixels);
}

}  // namespace
}  // namespace blockletters
