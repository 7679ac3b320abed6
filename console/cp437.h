// Code page 437 and Unicode: the screen holds code page 437 bytes; screen-text files
// show them as UTF-8 and the font converter finds each byte's glyph by its code point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// The code point shown for a code page 437 byte; bytes 1-31 and 127 are the classic
// graphic symbols (16 and 17 are the triangles U+25B6 and U+25C0), byte 0 a blank.
char32_t cp437_to_unicode(std::uint8_t byte);

// The byte for a code point, when code page 437 has one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);

// UTF-8 text of code page 437 bytes.
std::string cp437_to_utf8(std::string_view bytes);
void append_utf8(std::string& out, char32_t code_point);

// Decodes the UTF-8 sequence at `index` and moves `index` past it. Strict: nothing for a
// malformed, overlong or cut-off sequence, a surrogate or a code point past U+10FFFF;
// then `index` has moved past the bad bytes (at least one), to where decoding can resume.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& index);

}  // namespace console
