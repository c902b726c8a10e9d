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

} // namespace engine
