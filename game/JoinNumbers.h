#pragma once

#include <string>
#include <vector>

// Decimal numbers joined with a separator ("7|9", "1,3"); "" for an empty list. The log of
// operations keeps card ids, suits and goal progress in this form.
[[nodiscard]] std::string joinNumbers(const std::vector<int>& numbers, char separator);

// The inverse for the lists the log keeps: every piece read as a decimal integer; an
// empty text gives an empty list.
[[nodiscard]] std::vector<int> splitNumbers(const std::string& text, char separator);
