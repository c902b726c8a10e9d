#include "dialogs/TaskText.h"

#include "data/TextFill.h"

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
    std::string out = textfill::fill(pattern, values);
    cutToLimit(out);
    return out;
}

} // namespace tasktext
