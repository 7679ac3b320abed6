// The question bank: the texts the quiz asks, in the format the loader parses.
//
// Entry 0 is the title and the two credit lines; entries 1 to 27 are the questions in
// alphabetical order of their words; the last entry is empty and ends the bank. A
// question text is the word, ";", then the answers, each followed by ";"; the right
// answer starts with "*" (not shown). A text may be split into up to three pieces that
// are joined in order when read; the word and its ";" are always in the first piece.
// Texts that need two screen rows carry blanks so that the row breaks between two
// words and the second row starts under the text of the first.
#pragma once

#include <span>
#include <string_view>

namespace wordquiz {

struct BankEntry {
  std::string_view first_piece;
  std::string_view second_piece;
  std::string_view third_piece;
  std::string_view explanation;
};

// Entries 0 to 28 (28 is the empty one that ends the bank).
std::span<const BankEntry> question_bank();

}  // namespace wordquiz
