// Block letters: 16 x 14 letter pictures put on the 320x200 four-colour screen, read
// from the collection's letter-picture file GLYPHS.RAN, and the writer that puts a text
// in them in one of twelve colour modes.
//
// The file is 512-byte records of eight 64-byte slots; slot k of record r holds the
// letter of the character with code 32 + 8(r - 1) + k + 1 as a block image (60 bytes:
// width in bits 32, height 14, 14 rows of 4 bytes) and 4 unused bytes. The letters are
// drawn in colour 3 on colour 0; the colour modes turn them into every pair of letter
// and square colours.
//
// The file is only ever read, and only the records a program asks for, by record, so a
// large file costs no more than a small one. A missing file is the console's run-time
// error naming the file and where it was looked for, and one that cannot be opened or
// read is the error naming it and why (never blank letters); a file shorter than the
// records asked for gives a one-line warning on standard error, and the letters it
// lacks are blank. So does a slot whose picture is larger than a 16 x 14 letter: one
// line names the file, the first such slot and its size. A character without a loaded
// letter (outside the loaded range, never in the file, or refused) draws as the blank
// letter.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/graphics/block_image.h"

namespace blockletters {

inline constexpr std::string_view glyph_file_name = "GLYPHS.RAN";
inline constexpr int record_bytes = 512;
inline constexpr int slot_bytes = 64;
inline constexpr int slots_per_record = 8;
inline constexpr int record_count = 8;
inline constexpr int letter_width = 16;
inline constexpr int letter_height = 14;
// Entry g is the letter of code 32 + g: 0 the space (the blank letter), 1-64 codes 33-96.
inline constexpr int entry_count = 65;
// The file number the loader reads the letter file under; it is closed again before
// the loader returns.
inline constexpr int letter_file_number = 255;
inline constexpr int lowest_mode = 1;
inline constexpr int highest_mode = 12;

// The letter table and the two solid blocks, filled once at start-up.
class LetterBlocks {
 public:
  // Every entry blank (not loaded); the solid blocks built.
  LetterBlocks();

  // The picture drawn for entry g: the loaded letter, or the blank letter for the space,
  // for g outside 0-64 and for an entry that was never loaded.
  const console::graphics::BlockImage& entry(int g) const;
  bool loaded(int g) const;
  // The 64 bytes of a loaded slot as the file holds them (all zero when not loaded).
  const std::array<std::uint8_t, slot_bytes>& slot(int g) const;

  // 16 x 14 blocks of colour 1 (every byte 0x55) and colour 2 (every byte 0xAA).
  const console::graphics::BlockImage& solid_block1() const { return solid_block1_; }
  const console::graphics::BlockImage& solid_block2() const { return solid_block2_; }

  void set_blank(const console::graphics::BlockImage& blank) { blank_ = blank; }
  // Takes the slot's 64 bytes as entry g's letter; a picture larger than 16 x 14 leaves
  // the entry blank.
  void set_slot(int g, const std::uint8_t* bytes);

 private:
  struct Entry {
    bool loaded = false;
    std::array<std::uint8_t, slot_bytes> bytes{};
    console::graphics::BlockImage picture;
  };
  std::array<Entry, entry_count> entries_;
  console::graphics::BlockImage blank_;
  console::graphics::BlockImage solid_block1_;
  console::graphics::BlockImage solid_block2_;
};

// Reads records first_record to last_record (1-8) of GLYPHS.RAN into a fresh table.
// comets loads 1 to 8, sticky 5 to 8 (the capitals and the six signs after them).
LetterBlocks load_letter_blocks(console::Console& console, int first_record, int last_record);

// Takes the blank letter (entry 0) from the 16 x 14 area at (0, 0) of the freshly cleared
// 320x200 screen.
void capture_blank_letter(console::Console& console, LetterBlocks& letters);

// A text in block letters: the top-left corner of the first letter, the step from one
// letter's left edge to the next, the colour mode (1-12; any other draws as mode 1) and
// the sound flag (above 1: each letter plays its note; comets passes 2, sticky always
// sounds).
struct BlockText {
  std::string_view text;
  int x = 0;
  int y = 0;
  int step = 16;
  int mode = 1;
  int sound_flag = 2;
};

// Writes the text: for the i-th character (from 1), a background note of length 1/64
// and note number i when the flag is above 1, then the letter put at (x, y) by the
// mode's steps, then x moves on by the step. Every mode replaces the whole 16 x 14 cell.
void draw_block_text(console::Console& console, const LetterBlocks& letters, const BlockText& text);

// The note of the i-th letter: "MBL64" and note number i.
void play_letter_note(console::Console& console, int note_number);

}  // namespace blockletters
