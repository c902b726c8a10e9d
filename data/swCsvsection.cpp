/*
 * Turns one row of nineteen columns into a record and stores it under its id. The reads share one
 * cursor, so adding or removing one shifts every column after it.
 */
#include "data/swCsvsection.h"

#include <utility>

void swCsvsection::SetData(const std::vector<std::string>& cells) {
    beginRow();
    Record record;
    record.id = readInt(cells);
    record.chapter = readInt(cells);
    // Both coordinates sit in one cell: "120|45" gives (120, 45).
    record.scenepos = readPoint(cells);
    record.stars = readIntList(cells);
    record.ymeng = readText(cells);
    record.gold = readInt(cells);
    record.pokergold = readInt(cells);
    record.poolpoker = readInt(cells);
    record.combonum = readInt(cells);
    record.buypokerprice = readInt(cells);
    record.wildprice = readInt(cells);
    record.undoprice = readIntList(cells);
    record.passgold = readIntList(cells);
    record.ChallengeID = readIntList(cells);
    record.leveldata = readText(cells);
    record.startpoker = readInt(cells);
    record.numprobability = readInt(cells);
    record.pokernum = readInt(cells);
    record.unlocklevel = readInt(cells);
    // Copied before the move, so the key does not depend on a moved-from record.
    const int id = record.id;
    insert(id, std::move(record));
}
