#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Numbers filled into a text of the language table ("Win %d levels (%d/%d)").
//
// The text is never handed to printf. "%d" takes the next of the numbers, "%N$d" the N-th
// (from 1), so that a language can leave a number out or put them in its own order; "%%"
// is "%". Any other '%' sequence, and a placeholder beyond the numbers given, stays as
// written, so a mistyped text shows its mistake instead of reading stray memory.
namespace textfill {

[[nodiscard]] std::string fill(std::string_view pattern, std::initializer_list<int> values);

// What a text asks for, so that the content check can hold it against what the code passes.
struct Placeholders {
    int count = 0;          // every placeholder, in order or by place
    int numbersNeeded = 0;  // the numbers the text reads: in-order ones, or the highest place
    bool malformed = false; // a '%' sequence that is none of the above
};
[[nodiscard]] Placeholders scan(std::string_view pattern);

} // namespace textfill
