#include "dialogs/TaskText.h"

namespace tasktext {

namespace {

// The longest prefix of at most kMaxBytes bytes that ends on a character boundary.
void cutToLimit(std::string& text) {
    if (text.size() <= kMaxBytes) {
        return;
    }
    std::size_t end = kMaxBytes;
    // Continuation bytes are 10xxxxxx; back up to the lead byte of the character cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    text.resize(end);
}

} // namespace

std::string fill(std::string_view pattern, std::initializer_list<int> values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    const int* next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char kind = pattern[i + 1];
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (kind == 'd' && next != values.end()) {
                out += std::to_string(*next++);
                ++i;
                continue;
            }
        }
        out += c;
    }
    cutToLimit(out);
    return out;
}

} // namespace tasktext
