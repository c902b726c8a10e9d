#pragma once

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes UTF-8 text. Every byte sequence that is not well-formed UTF-8 (stray continuation
// bytes, truncated or overlong sequences, surrogates, values above U+10FFFF) becomes one
// U+FFFD per maximal invalid part, as Unicode recommends; decoding never fails.
[[nodiscard]] std::u32string decodeUtf8(std::string_view utf8);

// Encodes code points as UTF-8; invalid code points are written as U+FFFD.
[[nodiscard]] std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace engine
