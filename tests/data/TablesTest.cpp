/*
 * Checks the typed getters of all nine tables against small files with known contents. The Tables
 * fixture writes one file per table and then builds a manager, through which its tests read rows,
 * defaults for missing ids and lookups by level. TableColumns writes rows of its own instead and
 * turns every getter result back into text with the cell overloads, so that a whole row can be
 * compared with its source. In both, the files must be in place before the manager is constructed.
 */
#include "TableFiles.h"
#include "data/swCsvMgr.h"

#include <cstdio>
#include <map>
#include <memory>

namespace {

// One header serves every table although their columns differ: cells are matched by position, and
// these lines only have to be three in number.
const std::string kHeader = "names\ntypes\nremarks\n";

class Tables : public TableFiles {
protected:
    // The base set-up comes first because it creates the csv folder and points the search path at
    // it. The manager comes last, once every table has its file.
    void SetUp() override {
        TableFiles::SetUp();
        // The two rows differ where lists are concerned: the 13th and 14th cells hold one number
        // each for level 1 (100 and 0) and two each for level 10001 (390|780 and 4|5).
        write("section.csv", kHeader +
                                 "1,1,360|110,2000|4000|6500,level_1,0,1,13,140,300,200,"
                                 "10|20|40|80,100,0,LevelData/LevelData_1.csb,6,2,12,0\n"
                                 "10001,1,160|1110,4000|7000|11000,challenge_1,250,1,13,140,"
                                 "350,200,30|60|90|120,390|780,4|5,LevelData/LevelData_10001.csb,"
                                 "0,2,27,0\n");
        write("chapter.csv", kHeader + "1,section/chapter_1.png,1,24,10001|10002,1|2\n");
        write("challenge.csv", kHeader + "4,5|0,0|0,0|2,250\n");
        write("task.csv", kHeader + "1,5,1,0,50\n2,6,2,2,30\n3,7,3,1,20\n");
        write("dailytask.csv", kHeader + "1,1,3,1,300,101\n");
        write("signin.csv", kHeader + "1,1,300,jinbidui.png\n");
        // Rows 1 and 3 share the last cell, 12, on purpose: the lookup by unlock level has to
        // choose between them.
        write("treasure.csv", kHeader + "1,10|20,500,12\n2,30|40,600,7\n3,50|60,700,12\n");
        // The trailing comma makes the fifth cell present but empty.
        write("language.csv", kHeader + "1,gold toast,金币不足！,Not enough gold!,\n");
        write("reward.csv", kHeader + "1,0,2|2|3|2|4|1,200|100|1|300|1|1,20|25|20|20|10|5\n");
        m_tables = std::make_unique<swCsvMgr>();
        // A fatal failure here keeps the test body from running on tables that did not load.
        ASSERT_TRUE(logLines().empty());
    }

    // Built directly and anew for each test, not fetched through CreateInstance, so no test
    // depends on tables loaded by another.
    std::unique_ptr<swCsvMgr> m_tables;
};

TEST_F(Tables, GettersOfAnIdWithoutARowReturnTheirDefaults) {
    const int missing = 999;
    const swCsvsection& section = *m_tables->GetCsvsection();
    // GetByID tells a missing row from a real one. Getgold cannot, as it also gives 0 for level 1,
    // whose row holds a 0 in that cell.
    EXPECT_EQ(section.GetByID(missing), nullptr);
    EXPECT_EQ(section.Getgold(missing), 0); // such a level costs nothing
    EXPECT_EQ(section.Getchapter(missing), 0);
    EXPECT_TRUE(section.Getstars(missing).empty());
    EXPECT_EQ(section.Getscenepos(missing), engine::Vec2(0, 0));
    EXPECT_EQ(section.Getymeng(missing), "");
    EXPECT_TRUE(section.GetChallengeID(missing).empty());
    EXPECT_TRUE(section.Getpassgold(missing).empty());
    EXPECT_EQ(m_tables->GetCsvchapter()->Gettex(missing), "");
    EXPECT_TRUE(m_tables->GetCsvchapter()->Getchallengeid(missing).empty());
    EXPECT_TRUE(m_tables->GetCsvchallenge()->Getfaces(missing).empty());
    EXPECT_EQ(m_tables->GetCsvchallenge()->Getaward(missing), 0);
    EXPECT_EQ(m_tables->GetCsvtask()->Getprobability(missing), 0);
    EXPECT_EQ(m_tables->GetCsvdailytask()->Getdes(missing), 0);
    EXPECT_EQ(m_tables->GetCsvsignin()->GetByID(missing), nullptr);
    EXPECT_EQ(m_tables->GetCsvsignin()->Getfile(missing), "");
    EXPECT_EQ(m_tables->GetCsvtreasure()->Getscenepos(missing), engine::Vec2(0, 0));
    // Here 999 is an unlock level, not an id, and the 0 means that no row has that level.
    EXPECT_EQ(m_tables->GetCsvtreasure()->GetIdByUnlockLevel(missing), 0);
    EXPECT_EQ(m_tables->GetCsvlanguage()->GetEN(missing), "");
    EXPECT_TRUE(m_tables->GetCsvreward()->Getrewardtype(missing).empty());
}

TEST_F(Tables, RowsConvertEveryColumnByItsType) {
    const swCsvsection& section = *m_tables->GetCsvsection();
    EXPECT_EQ(section.Getundoprice(1), (std::vector<std::int32_t>{10, 20, 40, 80}));
    EXPECT_EQ(section.Getstars(1), (std::vector<std::int32_t>{2000, 4000, 6500}));
    EXPECT_EQ(section.Getscenepos(1), engine::Vec2(360, 110));
    EXPECT_EQ(section.Getleveldata(1), "LevelData/LevelData_1.csb");
    EXPECT_EQ(section.Getstartpoker(1), 6);
    EXPECT_EQ(section.Getnumprobability(1), 2);
    EXPECT_EQ(section.Getpokernum(1), 12);
    // A cell of "0" is a list with one entry, not an empty list, so code that asks for empty()
    // does not catch it.
    EXPECT_EQ(section.GetChallengeID(1), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(section.GetChallengeID(10001), (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(section.Getpassgold(10001), (std::vector<std::int32_t>{390, 780}));
    EXPECT_EQ(m_tables->GetCsvchallenge()->Getcolors(4), (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(m_tables->GetCsvdailytask()->Getreward_num(1), 300);
    EXPECT_EQ(m_tables->GetCsvsignin()->Getfile(1), "jinbidui.png");
    EXPECT_EQ(m_tables->GetCsvlanguage()->GetCH(1), "金币不足！");
    EXPECT_EQ(m_tables->GetCsvreward()->Getrewardnum(1),
              (std::vector<std::int32_t>{200, 100, 1, 300, 1, 1}));
}

TEST_F(Tables, AnEmptyTextCellReadsAsAnEmptyText) {
    // Shows that the row was loaded. The empty TW text alone would prove nothing, since a missing
    // row gives the same.
    EXPECT_EQ(m_tables->GetCsvlanguage()->GetEN(1), "Not enough gold!");
    EXPECT_EQ(m_tables->GetCsvlanguage()->GetTW(1), "");
}

TEST_F(Tables, TwoChestsOnOneLevelGiveTheHigherId) {
    const swCsvtreasure& treasure = *m_tables->GetCsvtreasure();
    // Ids 1 and 3 both unlock at 12, and 3 is returned; level 7 belongs to id 2 alone.
    EXPECT_EQ(treasure.GetIdByUnlockLevel(12), 3);
    EXPECT_EQ(treasure.GetIdByUnlockLevel(7), 2);
}

TEST_F(Tables, RecordsAreWalkedInAscendingIdOrder) {
    std::vector<int> ids;
    for (const auto& [id, row] : m_tables->GetCsvtask()->records()) {
        ids.push_back(id);
        // The key of the map and the id stored in the row come from the same cell and must agree.
        EXPECT_EQ(row.id, id);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
}

// Getter results written back as cells, so a row can be compared with what was read.
std::string cell(std::int32_t value) {
    return std::to_string(value);
}
// Lets text columns go through the same call as numbers and lists in the comparison below.
std::string cell(const std::string& text) {
    return text;
}
std::string cell(const std::vector<std::int32_t>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The separator goes before each entry but the first, so {1, 2, 3} becomes "1|2|3" and an
        // empty list becomes an empty text.
        text += (i > 0 ? "|" : "") + std::to_string(list[i]);
    }
    return text;
}
std::string cell(engine::Vec2 point) {
    char text[64];
    // %g writes whole numbers without decimals, so the cell "11|12" comes back as "11|12" and not
    // as "11.000000|12.000000".
    std::snprintf(text, sizeof text, "%g|%g", point.x, point.y);
    return text;
}

// Adds nothing to the base set-up, so the csv folder is empty until the test writes its own rows.
class TableColumns : public TableFiles {};

// A row whose cells all differ, read back through the getters in column order: a getter
// that reads its neighbour's column, or a parser that skips one, shows up as a mismatch.
TEST_F(TableColumns, EveryGetterReturnsItsOwnColumn) {
    struct Case {
        const char* table;
        std::string row;
        // The first cell of the row, repeated as the key for the getters.
        int id;
    };
    // Cells are written just as the cell overloads print them. A number such as "007" would come
    // back as "7" and fail, although it was read correctly.
    const Case cases[] = {
        {"section",
         "7,2,11|12,13|14|15,name7,16,17,18,19,20,21,22|23|24|25,26|27,28|29,file7.csb,5,30,31,"
         "10002",
         7},
        {"chapter", "3,pic3.png,40,41,10005|10006,8|9", 3},
        {"challenge", "4,5|6,3|4,1|2,250", 4},
        {"task", "2,5,6,7,8", 2},
        {"dailytask", "3,4,5,6,7,8", 3},
        {"signin", "5,2,3,pic5.png", 5},
        {"treasure", "6,7|8,9,10", 6},
        {"language", "9,note,ch,en,tw", 9},
        {"reward", "2,5,1|2,3|4,5|6", 2},
    };
    // All tables are written before the one manager below reads them, so the cases share a single
    // load.
    for (const Case& c : cases) {
        write(std::string(c.table) + ".csv", kHeader + c.row + "\n");
    }
    const swCsvMgr tables;
    ASSERT_TRUE(logLines().empty());
    // The lambda runs at once and lists the getters in column order. That order is what the test
    // relies on: a new column needs its getter at the same position here as in the row above. The
    // sign-in table is keyed by its day, so Getday stands where the others have Getid.
    const std::map<std::string, std::vector<std::string>> read = [&tables] {
        const swCsvsection& s = *tables.GetCsvsection();
        const swCsvchapter& ch = *tables.GetCsvchapter();
        const swCsvchallenge& g = *tables.GetCsvchallenge();
        const swCsvtask& t = *tables.GetCsvtask();
        const swCsvdailytask& d = *tables.GetCsvdailytask();
        const swCsvsignin& si = *tables.GetCsvsignin();
        const swCsvtreasure& tr = *tables.GetCsvtreasure();
        const swCsvlanguage& l = *tables.GetCsvlanguage();
        const swCsvreward& r = *tables.GetCsvreward();
        return std::map<std::string, std::vector<std::string>>{
            {"section",
             {cell(s.Getid(7)), cell(s.Getchapter(7)), cell(s.Getscenepos(7)), cell(s.Getstars(7)),
              cell(s.Getymeng(7)), cell(s.Getgold(7)), cell(s.Getpokergold(7)),
              cell(s.Getpoolpoker(7)), cell(s.Getcombonum(7)), cell(s.Getbuypokerprice(7)),
              cell(s.Getwildprice(7)), cell(s.Getundoprice(7)), cell(s.Getpassgold(7)),
              cell(s.GetChallengeID(7)), cell(s.Getleveldata(7)), cell(s.Getstartpoker(7)),
              cell(s.Getnumprobability(7)), cell(s.Getpokernum(7)), cell(s.Getunlocklevel(7))}},
            {"chapter",
             {cell(ch.Getid(3)), cell(ch.Gettex(3)), cell(ch.Getstartid(3)), cell(ch.Getendid(3)),
              cell(ch.Getchallengeid(3)), cell(ch.Gettreasureid(3))}},
            {"challenge",
             {cell(g.Getid(4)), cell(g.Getfaces(4)), cell(g.Getsuits(4)), cell(g.Getcolors(4)),
              cell(g.Getaward(4))}},
            {"task",
             {cell(t.Getid(2)), cell(t.Getcombo(2)), cell(t.Getawardtype(2)),
              cell(t.Getawardnum(2)), cell(t.Getprobability(2))}},
            {"dailytask",
             {cell(d.Getid(3)), cell(d.Gettarget_type(3)), cell(d.Gettarget_num(3)),
              cell(d.Getreward_type(3)), cell(d.Getreward_num(3)), cell(d.Getdes(3))}},
            {"signin",
             {cell(si.Getday(5)), cell(si.Getreward_type(5)), cell(si.Getreward_num(5)),
              cell(si.Getfile(5))}},
            {"treasure",
             {cell(tr.Getid(6)), cell(tr.Getscenepos(6)), cell(tr.Getgold(6)),
              cell(tr.Getunlocklevel(6))}},
            {"language",
             {cell(l.Getid(9)), cell(l.Getdes(9)), cell(l.GetCH(9)), cell(l.GetEN(9)),
              cell(l.GetTW(9))}},
            {"reward",
             {cell(r.Getid(2)), cell(r.Getunlocknum(2)), cell(r.Getrewardtype(2)),
              cell(r.Getrewardnum(2)), cell(r.Getprobability(2))}},
        };
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::vector<std::string> cells;
        // Splits at commas only, so a list such as "13|14|15" stays one cell, as its getter result
        // does.
        SplitString(c.row, ',', cells);
        // Comparing whole vectors also catches a row with more or fewer cells than there are
        // getters.
        EXPECT_EQ(read.at(c.table), cells);
    }
}

TEST_F(Tables, GettersReturnCopies) {
    std::vector<std::int32_t> stars = m_tables->GetCsvsection()->Getstars(1);
    // Level 1 has the three stars 2000|4000|6500; the fourth entry goes into the local list alone.
    stars.push_back(1);
    EXPECT_EQ(m_tables->GetCsvsection()->Getstars(1).size(), 3u);
}

} // namespace
