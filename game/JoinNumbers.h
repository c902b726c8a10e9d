#pragma once

#include <string>
#include <vector>

// Decimal numbers joined with a separator ("7|9", "1,3"); "" for an empty list. The log of
// operations keeps card ids, suits and goal progress in this form.
[[nodiscard]] std::string joinNumbers(const std::vector<int>& numbers, char separator);
