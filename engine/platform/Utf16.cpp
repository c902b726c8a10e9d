/*
 * Converts text between UTF-8, UTF-16 and JNI's modified UTF-8. The first two directions pass
 * through whole code points, and the modified form is built from the UTF-16 units, so that
 * surrogates are encoded one by one.
 */
#include "engine/platform/Utf16.h"

#include "engine/text/Utf8.h"

#include <algorithm>

namespace engine {

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (char32_t code : decodeUtf8(utf8)) {
        if (code < 0x10000) {
            out.push_back(static_cast<char16_t>(code));
        } else {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits (0x3D) give D83D and its lower
            // ten (0x200) give DE00.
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
        // The length is tested before the next unit is read, so a high surrogate at the very end
        // counts as unpaired.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            codes.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                            (utf16[i + 1] - 0xDC00));
            // The low half is already used; without this step it would be read again as unpaired.
            ++i;
        } else if (high || low) {
            codes.push_back(kReplacementCharacter);
        } else {
            codes.push_back(unit);
        }
    }
    return encodeUtf8(codes);
}

std::string toModifiedUtf8(std::string_view utf8) {
    // NUL is excluded although it is ASCII, because it changes to two bytes.
    const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) {
        return c != '\0' && static_cast<unsigned char>(c) < 0x80;
    });
    if (plain) {
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size() + 8);
    for (char16_t unit : utf8ToUtf16(utf8)) {
        // NUL is kept out of the one-byte case and falls to the next, where it becomes C0 80.
        if (unit != 0 && unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            // Surrogates land here as separate units: D83D becomes ED A0 BD.
            out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return out;
}

} // namespace engine
