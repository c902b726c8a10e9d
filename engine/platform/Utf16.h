#pragma once

#include <string>
#include <string_view>

namespace engine {

// Conversions for text crossing to and from Java, whose strings are UTF-16. (JNI's own
// "UTF" functions speak modified UTF-8, which differs for NUL and for characters outside
// the Basic Multilingual Plane, such as emoji.) Malformed input never fails: each broken
// part, or an unpaired surrogate, becomes U+FFFD.
[[nodiscard]] std::u16string utf8ToUtf16(std::string_view utf8);
[[nodiscard]] std::string utf16ToUtf8(std::u16string_view utf16);
// Modified UTF-8, which JNI's name lookups (FindClass, GetStaticMethodID) take: NUL as the
// two bytes C0 80 and each character beyond U+FFFF as its two surrogates of three bytes
// each; malformed UTF-8 as U+FFFD. ASCII text comes back unchanged.
[[nodiscard]] std::string toModifiedUtf8(std::string_view utf8);

} // namespace engine
