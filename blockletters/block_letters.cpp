#include "blockletters/block_letters.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace blockletters {

namespace {

using console::graphics::BlockImage;
using console::graphics::PutAction;

constexpr int bits_per_pixel = 2;

// Why a slot's picture cannot be a letter, empty when it can: a letter is at most
// 16 x 14 pixels (so its rows fit the slot's 60 bytes and it stays inside its cell).
std::string slot_fault(const std::uint8_t* bytes) {
  const int width_bits = bytes[0] | (bytes[1] << 8);
  const int height = bytes[2] | (bytes[3] << 8);
  if (width_bits <= letter_width * bits_per_pixel && height <= letter_height) return {};
  return "is a " + std::to_string((width_bits + bits_per_pixel - 1) / bits_per_pixel) + " x " + std::to_string(height) +
         " picture, larger than a 16 x 14 letter";
}

// The letter file's record and slot of entry g (1-64), and its character, for a message.
std::string slot_place(int g) {
  return "the letter \"" + std::string(1, static_cast<char>(32 + g)) + "\" (record " +
         std::to_string((g - 1) / slots_per_record + 1) + ", slot " + std::to_string((g - 1) % slots_per_record) + ")";
}

// Closes the letter file after a failure; a second failure adds nothing to the first.
void close_quietly(console::Console& console) {
  try {
    console.close(letter_file_number);
  } catch (const console::RuntimeError&) {
  }
}

// A 16 x 14 block held as 34 words: the header 32, 14, then 32 fill words, of which a
// put reads the first 28.
BlockImage solid_block(std::int16_t fill) {
  std::vector<std::int16_t> words(34, fill);
  words[0] = letter_width * bits_per_pixel;
  words[1] = letter_height;
  return BlockImage::from_words(words, bits_per_pixel);
}

// One put of a mode's steps.
struct Put {
  enum class Picture { letter, solid1, solid2 } picture;
  PutAction action;
};

struct ModeSteps {
  Put first;
  std::optional<Put> second;
};

using P = Put::Picture;
using A = PutAction;

// Modes 1-12; index 0 is mode 1. Letter colour and square colour for a letter drawn in
// colour 3 on colour 0: 1-3 letters 3 on 0, 1, 2; 4-6 letters 1 on 0, 2, 3; 7-9 letters
// 2 on 0, 1, 3; 10-12 letters 0 on 1, 2, 3.
const ModeSteps mode_steps[highest_mode] = {
    {{P::letter, A::pset}, std::nullopt},
    {{P::solid1, A::pset}, Put{P::letter, A::bitwise_or}},
    {{P::solid2, A::pset}, Put{P::letter, A::bitwise_or}},
    {{P::solid1, A::pset}, Put{P::letter, A::bitwise_and}},
    {{P::solid2, A::pset}, Put{P::letter, A::bitwise_xor}},
    {{P::letter, A::preset}, Put{P::solid1, A::bitwise_or}},
    {{P::solid2, A::pset}, Put{P::letter, A::bitwise_and}},
    {{P::solid1, A::pset}, Put{P::letter, A::bitwise_xor}},
    {{P::letter, A::preset}, Put{P::solid2, A::bitwise_or}},
    {{P::letter, A::preset}, Put{P::solid1, A::bitwise_and}},
    {{P::letter, A::preset}, Put{P::solid2, A::bitwise_and}},
    {{P::letter, A::preset}, std::nullopt},
};

}  // namespace

LetterBlocks::LetterBlocks()
    : blank_(letter_width, letter_height, bits_per_pixel),
      solid_block1_(solid_block(0x5555)),
      solid_block2_(solid_block(static_cast<std::int16_t>(0xAAAA))) {}

const BlockImage& LetterBlocks::entry(int g) const {
  if (g <= 0 || g >= entry_count) return blank_;
  const Entry& entry = entries_[static_cast<std::size_t>(g)];
  return entry.loaded ? entry.picture : blank_;
}

bool LetterBlocks::loaded(int g) const {
  return g > 0 && g < entry_count && entries_[static_cast<std::size_t>(g)].loaded;
}

const std::array<std::uint8_t, slot_bytes>& LetterBlocks::slot(int g) const {
  static const std::array<std::uint8_t, slot_bytes> none{};
  return loaded(g) ? entries_[static_cast<std::size_t>(g)].bytes : none;
}

void LetterBlocks::set_slot(int g, const std::uint8_t* bytes) {
  if (g <= 0 || g >= entry_count) throw std::out_of_range("letter entry " + std::to_string(g));
  Entry& entry = entries_[static_cast<std::size_t>(g)];
  std::copy(bytes, bytes + slot_bytes, entry.bytes.begin());
  // The slot's bytes are used as stored. A header that asks for more than a letter's
  // 16 x 14 pixels cannot be drawn from it: that letter stays blank.
  if (!slot_fault(bytes).empty()) return;
  entry.picture = BlockImage::from_bytes(entry.bytes, bits_per_pixel);
  entry.loaded = true;
}

LetterBlocks load_letter_blocks(console::Console& console, int first_record, int last_record) {
  if (first_record < 1 || last_record > record_count || first_record > last_record) {
    throw std::invalid_argument("letter records " + std::to_string(first_record) + " to " +
                                std::to_string(last_record));
  }
  LetterBlocks letters;
  const std::string file_name(glyph_file_name);
  // Read-only, and a missing file is an error that names it: nothing is ever created.
  // Only the records asked for are read, however large the file.
  console.open_data_file(letter_file_number, glyph_file_name, record_bytes);
  std::string first_fault;
  int faults = 0;
  try {
    const long long length = console.file_length(letter_file_number);
    const long long needed = static_cast<long long>(last_record) * record_bytes;
    if (length < needed) {
      std::fprintf(stderr,
                   "warning: %s is short (%lld bytes; records up to %d need %lld): the letters it lacks are blank\n",
                   file_name.c_str(), length, last_record, needed);
    }
    for (int record = first_record; record <= last_record; ++record) {
      console.get_record(letter_file_number, record);
      for (int k = 0; k < slots_per_record; ++k) {
        const std::string slot = console.read_bytes(letter_file_number, slot_bytes);
        const long long offset =
            static_cast<long long>(record - 1) * record_bytes + static_cast<long long>(k) * slot_bytes;
        // A slot past the file's end, or a read a trap handler gave up on, is no letter.
        if (offset + slot_bytes > length || slot.size() != static_cast<std::size_t>(slot_bytes)) continue;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(slot.data());
        const int g = slots_per_record * (record - 1) + k + 1;
        if (std::string fault = slot_fault(bytes); !fault.empty()) {
          if (faults++ == 0) first_fault = slot_place(g) + " " + fault;
          continue;
        }
        letters.set_slot(g, bytes);
      }
    }
    console.close(letter_file_number);
  } catch (const console::RuntimeError&) {
    close_quietly(console);
    throw;
  }
  if (faults > 0) {
    const std::string others = faults > 1 ? " (and " + std::to_string(faults - 1) + " more)" : std::string();
    std::fprintf(stderr, "warning: %s: %s%s: blank instead\n", file_name.c_str(), first_fault.c_str(), others.c_str());
  }
  return letters;
}

void capture_blank_letter(console::Console& console, LetterBlocks& letters) {
  letters.set_blank(console.get_block(0, 0, letter_width - 1, letter_height - 1));
}

void play_letter_note(console::Console& console, int note_number) {
  console.play("MBL64N=note;", {{"note", note_number}});
}

void draw_block_text(console::Console& console, const LetterBlocks& letters, const BlockText& text) {
  const ModeSteps& steps = mode_steps[text.mode >= lowest_mode && text.mode <= highest_mode ? text.mode - 1 : 0];
  int x = text.x;
  for (std::size_t index = 0; index < text.text.size(); ++index) {
    const int i = static_cast<int>(index) + 1;
    const int g = static_cast<unsigned char>(text.text[index]) - 32;
    // Note numbers end at 84; letters beyond that (no title is that long) are silent.
    if (text.sound_flag > 1 && i <= 84) play_letter_note(console, i);
    const BlockImage& letter = letters.entry(g);
    auto picture = [&](Put::Picture which) -> const BlockImage& {
      switch (which) {
        case Put::Picture::solid1: return letters.solid_block1();
        case Put::Picture::solid2: return letters.solid_block2();
        case Put::Picture::letter: break;
      }
      return letter;
    };
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(text.y);
    console.put_block(px, py, picture(steps.first.picture), steps.first.action);
    if (steps.second) console.put_block(px, py, picture(steps.second->picture), steps.second->action);
    x += text.step;
  }
}

}  // namespace blockletters
