#include "engine/platform/Utf16.h"

#include "engine/text/Utf8.h"

namespace engine {

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (char32_t code : decodeUtf8(utf8)) {
        if (code < 0x10000) {
            out.push_back(static_cast<char16_t>(code));
        } else {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::u32string codes;
    codes.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char16_t unit = utf16[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            codes.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                            (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (high || low) {
            codes.push_back(kReplacementCharacter);
        } else {
            codes.push_back(unit);
        }
    }
    return encodeUtf8(codes);
}

} // namespace engine
