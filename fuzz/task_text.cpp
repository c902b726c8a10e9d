// The task descriptions: a language-table text filled with the task's numbers.
//
// Input: three 32-bit numbers (little-endian), then the text.
//
// Promises checked: the description is the text filled as the language texts are filled
// (textfill), cut to at most 99 bytes; a cut never splits a character: a filled text that is
// UTF-8 stays UTF-8, losing less than one character beyond the limit. Filling leaves a text
// without '%' as it is.

#include "FuzzSupport.h"
#include "data/TextFill.h"
#include "dialogs/TaskText.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int values[3] = {0, 0, 0};
    const std::size_t head = std::min(size, sizeof values);
    std::memcpy(values, data, head);
    const std::string_view pattern(reinterpret_cast<const char*>(data) + head, size - head);

    const std::string shown = tasktext::fill(pattern, {values[0], values[1], values[2]});
    const std::string whole = textfill::fill(pattern, {values[0], values[1], values[2]});
    if (pattern.find('%') == std::string_view::npos) {
        fuzz::require(whole == pattern, "a text without placeholders is left as it is");
    }
    fuzz::require(shown.size() <= tasktext::kMaxBytes, "at most 99 bytes are shown");
    fuzz::require(whole.compare(0, shown.size(), shown) == 0, "what is shown is the filled text");
    if (whole.size() <= tasktext::kMaxBytes) {
        fuzz::require(shown == whole, "a text that fits is shown whole");
    } else if (fuzz::isUtf8(whole)) {
        fuzz::require(fuzz::isUtf8(shown), "a cut never splits a character");
        fuzz::require(shown.size() + 4 > tasktext::kMaxBytes,
                      "the cut drops at most the character on the limit");
    }
    return 0;
}
