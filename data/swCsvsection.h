#pragma once

#include "data/swCsvTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct swCsvsectionRecord {
    std::int32_t id = 0;      // level id, the key
    std::int32_t chapter = 0; // chapter the level belongs to
    engine::Vec2 scenepos;    // position of the level's button in its chapter picture, from its
                              // lower-left corner
    std::vector<std::int32_t> stars; // score thresholds for one, two and three stars, ascending
    std::string ymeng;               // the level's name for the analytics kit
    std::int32_t gold = 0;           // gold price to start the level
    std::int32_t pokergold = 0;      // gold per collected card, times the current combo
    std::int32_t poolpoker = 0; // coins per stock card left at a win, times its place from the top
    std::int32_t combonum = 0;  // gold of a completed in-game coin task
    std::int32_t buypokerprice = 0; // gold price of the five extra stock cards
    std::int32_t wildprice = 0;     // gold price of a wild card
    std::vector<std::int32_t>
        undoprice; // undo prices; the k-th undo of a game costs entry min(k, 3)
    std::vector<std::int32_t> passgold; // gold for a win: one value, or min|max for a random amount
    std::vector<std::int32_t>
        ChallengeID;                 // challenge goal ids; empty or a first 0 means a normal level
    std::string leveldata;           // the level's card-layout file
    std::int32_t startpoker = 0;     // rank of the first waste card; 0 draws one at random
    std::int32_t numprobability = 0; // dead stock draws after which a drawn card is made playable
    std::int32_t pokernum = 0;       // cards in the stock
    std::int32_t unlocklevel = 0;    // level unlocked by winning this one; 0 for none

    bool operator==(const swCsvsectionRecord&) const = default;
};

// The "section" table: one row per level (normal levels up to 10000, challenge levels above).
// Getters return the column of the row with the given id, or 0, an empty text, an empty
// list or (0, 0) when there is none; texts, lists and points are copies.
class swCsvsection : public swCsvTable<swCsvsectionRecord> {
public:
    using Record = swCsvsectionRecord;

    // Turns the cells of one row into a record, in column order.
    void SetData(const std::vector<std::string>& cells);

    [[nodiscard]] std::int32_t Getid(int id) const { return field(id, &Record::id); }
    [[nodiscard]] std::int32_t Getchapter(int id) const { return field(id, &Record::chapter); }
    [[nodiscard]] engine::Vec2 Getscenepos(int id) const { return field(id, &Record::scenepos); }
    [[nodiscard]] std::vector<std::int32_t> Getstars(int id) const {
        return field(id, &Record::stars);
    }
    [[nodiscard]] std::string Getymeng(int id) const { return field(id, &Record::ymeng); }
    [[nodiscard]] std::int32_t Getgold(int id) const { return field(id, &Record::gold); }
    [[nodiscard]] std::int32_t Getpokergold(int id) const { return field(id, &Record::pokergold); }
    [[nodiscard]] std::int32_t Getpoolpoker(int id) const { return field(id, &Record::poolpoker); }
    [[nodiscard]] std::int32_t Getcombonum(int id) const { return field(id, &Record::combonum); }
    [[nodiscard]] std::int32_t Getbuypokerprice(int id) const {
        return field(id, &Record::buypokerprice);
    }
    [[nodiscard]] std::int32_t Getwildprice(int id) const { return field(id, &Record::wildprice); }
    [[nodiscard]] std::vector<std::int32_t> Getundoprice(int id) const {
        return field(id, &Record::undoprice);
    }
    [[nodiscard]] std::vector<std::int32_t> Getpassgold(int id) const {
        return field(id, &Record::passgold);
    }
    [[nodiscard]] std::vector<std::int32_t> GetChallengeID(int id) const {
        return field(id, &Record::ChallengeID);
    }
    [[nodiscard]] std::string Getleveldata(int id) const { return field(id, &Record::leveldata); }
    [[nodiscard]] std::int32_t Getstartpoker(int id) const {
        return field(id, &Record::startpoker);
    }
    [[nodiscard]] std::int32_t Getnumprobability(int id) const {
        return field(id, &Record::numprobability);
    }
    [[nodiscard]] std::int32_t Getpokernum(int id) const { return field(id, &Record::pokernum); }
    [[nodiscard]] std::int32_t Getunlocklevel(int id) const {
        return field(id, &Record::unlocklevel);
    }
};
