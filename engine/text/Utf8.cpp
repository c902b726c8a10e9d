/*
 * Converts between UTF-8 bytes and code points. Decoding reads a sequence length from the lead
 * byte, checks each following byte and replaces broken input; encoding picks one to four bytes by
 * the size of the value. Both directions substitute U+FFFD, so decoded text holds no surrogates or
 * out-of-range values and encoded text is well-formed.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Length of the sequence a lead byte starts, or 0 when the byte cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below
    // 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    // Leads above 0xF4 would encode values beyond U+10FFFF.
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The allowed range of the second byte, which excludes overlong forms, surrogates and
// values above U+10FFFF.
bool secondByteValid(unsigned char lead, unsigned char second) {
    switch (lead) {
    // A smaller second byte would encode a value below U+0800, which fits in two bytes.
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    // From 0xA0 on, the result would be a surrogate, U+D800 to U+DFFF.
    case 0xED:
        return second >= 0x80 && second <= 0x9F;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return second >= 0x80 && second <= 0xBF;
    }
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

// Every round consumes at least one byte and appends one code point, so the reserved size is
// enough. For E2 82 AC the lead contributes 2, the next byte makes it 0x82 and the last one
// 0x20AC, the euro sign.
std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        int length = sequenceLength(lead);
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (length == 0) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        // Consume the longest valid prefix; a broken sequence is one replacement.
        char32_t value = lead & (0xFF >> (length + 1));
        std::size_t consumed = 1;
        bool complete = true;
        for (int k = 1; k < length; ++k) {
            if (i + consumed >= utf8.size()) {
                complete = false;
                break;
            }
            auto byte = static_cast<unsigned char>(utf8[i + consumed]);
            bool valid = k == 1 ? secondByteValid(lead, byte) : isContinuation(byte);
            // The offending byte is not consumed, since it may start a character of its own: E2 82
            // 41 becomes one U+FFFD followed by "A".
            if (!valid) {
                complete = false;
                break;
            }
            value = (value << 6) | (byte & 0x3F);
            ++consumed;
        }
        out.push_back(complete ? value : kReplacementCharacter);
        i += consumed;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t codePoint) {
    // Substitution comes before the length is chosen, so the replacement is encoded as an ordinary
    // three-byte value.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = kReplacementCharacter;
    }
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        // The lead carries the high bits and each continuation byte six more. U+00E9 gives 0xC3
        // (0xC0 | 3) and 0xA9 (0x80 | 0x29).
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    // A lower bound, exact for ASCII; other characters make the string grow.
    out.reserve(text.size());
    for (char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

} // namespace engine
