#pragma once

#include <string_view>
#include <vector>

// A layout card's id and the ids of the layout cards that lie on it, as its place in the
// level layout names them: "7_3_4" is card 7 lying under cards 3 and 4; "12" is card 12
// with nothing on it. Every piece is read as a decimal integer (what is not a number
// reads as 0).
struct CardRelation {
    int id = 0;
    std::vector<int> covers; // in the order of the name; an id may repeat
};

// False (and `out` untouched) for a name without pieces, that is an empty one.
bool parseCardRelation(std::string_view name, CardRelation& out);

// What the removal of a card did to one cover list.
struct CoverUpdate {
    bool lostCover = false; // the removed id was on the list and one occurrence went
    bool opens = false;     // the card is face down and nothing lies on it any more
};

// Applies the removal of layout card `removedId` to a card's cover list. A face-up card
// is left alone. Otherwise the first occurrence of the id (1 or more) is erased; a card
// whose list is then empty opens, and so does a free face-down card when any card, or
// none (id 0), leaves the layout.
[[nodiscard]] CoverUpdate removeCover(std::vector<int>& covers, bool faceUp, int removedId);
