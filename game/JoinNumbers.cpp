/*
 * Puts the separator before every number but the first, so none leads or trails.
 */
#include "game/JoinNumbers.h"

std::string joinNumbers(const std::vector<int>& numbers, char separator) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += std::to_string(numbers[i]);
    }
    return text;
}
