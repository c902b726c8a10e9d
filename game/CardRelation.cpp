/*
 * Turns a layout name into a card id with its covers, then shrinks that list removal by removal
 * until the card opens.
 */
#include "game/CardRelation.h"

#include "data/StringConvert.h"

#include <algorithm>
#include <string>

bool parseCardRelation(std::string_view name, CardRelation& out) {
    std::vector<std::string> pieces;
    SplitString(name, '_', pieces);
    if (pieces.empty()) {
        return false;
    }
    out.id = StringToInt(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        // Appends without clearing, so covers already in `out` stay in front.
        out.covers.push_back(StringToInt(pieces[i]));
    }
    return true;
}

CoverUpdate removeCover(std::vector<int>& covers, bool faceUp, int removedId) {
    if (faceUp) {
        return {};
    }
    if (removedId >= 1) {
        const auto found = std::find(covers.begin(), covers.end(), removedId);
        if (found != covers.end()) {
            // From {3, 3}, removing 3 leaves {3} and the card stays closed.
            covers.erase(found);
            return {true, covers.empty()};
        }
    }
    return {false, covers.empty()};
}
