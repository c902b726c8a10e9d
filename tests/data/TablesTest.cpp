#include "TableFiles.h"
#include "data/swCsvMgr.h"

#include <memory>

namespace {

const std::string kHeader = "names\ntypes\nremarks\n";

class Tables : public TableFiles {
protected:
    void SetUp() override {
        TableFiles::SetUp();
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
        write("treasure.csv", kHeader + "1,10|20,500,12\n2,30|40,600,7\n3,50|60,700,12\n");
        write("language.csv", kHeader + "1,gold toast,金币不足！,Not enough gold!,\n");
        write("reward.csv", kHeader + "1,0,2|2|3|2|4|1,200|100|1|300|1|1,20|25|20|20|10|5\n");
        m_tables = std::make_unique<swCsvMgr>();
        ASSERT_TRUE(logLines().empty());
    }

    std::unique_ptr<swCsvMgr> m_tables;
};

TEST_F(Tables, GettersOfAnIdWithoutARowReturnTheirDefaults) {
    const int missing = 999;
    const swCsvsection& section = *m_tables->GetCsvsection();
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
    EXPECT_EQ(m_tables->GetCsvlanguage()->GetEN(1), "Not enough gold!");
    EXPECT_EQ(m_tables->GetCsvlanguage()->GetTW(1), "");
}

TEST_F(Tables, TwoChestsOnOneLevelGiveTheHigherId) {
    const swCsvtreasure& treasure = *m_tables->GetCsvtreasure();
    EXPECT_EQ(treasure.GetIdByUnlockLevel(12), 3);
    EXPECT_EQ(treasure.GetIdByUnlockLevel(7), 2);
}

TEST_F(Tables, RecordsAreWalkedInAscendingIdOrder) {
    std::vector<int> ids;
    for (const auto& [id, row] : m_tables->GetCsvtask()->records()) {
        ids.push_back(id);
        EXPECT_EQ(row.id, id);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
}

TEST_F(Tables, GettersReturnCopies) {
    std::vector<std::int32_t> stars = m_tables->GetCsvsection()->Getstars(1);
    stars.push_back(1);
    EXPECT_EQ(m_tables->GetCsvsection()->Getstars(1).size(), 3u);
}

} // namespace
