/*
 * Turns id lists into their stored text and edits them in place, keeping the order in which ids
 * were added.
 */
#include "progress/IdList.h"

#include <algorithm>

std::string joinIds(const std::vector<int>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The separator goes before each id but the first, so none trails.
        if (i > 0) {
            text += '|';
        }
        text += std::to_string(ids[i]);
    }
    return text;
}

void setIdInList(std::vector<int>& ids, int id, bool present) {
    auto found = std::find(ids.begin(), ids.end(), id);
    if (present && found == ids.end()) {
        ids.push_back(id);
    } else if (!present && found != ids.end()) {
        ids.erase(found);
    }
}
