/*
 * Takes levels from the tables and layout files through loading, evaluation and both reports. One
 * test runs on the shipped assets, the other on a small set of tables and layouts written to a
 * temporary directory, where all rows but one are broken. Files are found through process-wide
 * search paths, so each test sets these before it builds the tables and loads the levels, and the
 * fixture puts them back afterwards.
 */
#include "tools/level-lab/LabLevel.h"

#include "data/swCsvMgr.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"
#include "tools/level-lab/Evaluation.h"
#include "tools/level-lab/LabDeals.h"
#include "tools/level-lab/Report.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The search paths and the layout cache belong to singletons that outlive a test. The paths are
// saved and restored around each test, and the cache is cleared at both ends, so that a layout
// read under one set of paths is not served under another.
class LabLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_paths = engine::Files::instance().searchPaths();
        engine::LayoutReader::instance().clearCache();
    }
    void TearDown() override {
        engine::Files::instance().setSearchPaths(m_paths);
        engine::LayoutReader::instance().clearCache();
        // Stays empty in a test that wrote no files, which then has nothing to remove.
        if (!m_dir.empty()) {
            std::filesystem::remove_all(m_dir);
        }
    }
    std::vector<std::filesystem::path> m_paths;
    std::filesystem::path m_dir;
};

} // namespace

TEST_F(LabLevelTest, AShortPlayOutOfShippedLevelsGivesItsFigures) {
    engine::Files::instance().setSearchPaths({VELLORAN_ASSET_DIR});
    const swCsvMgr tables;
    std::vector<std::string> errors;
    LevelSelection selection;
    selection.first = 5;
    selection.last = 6;
    selection.challenges = false;
    // The third argument names a path that does not exist, and the load must still report no
    // error. The selection includes both ends, so 5 to 6 gives two levels.
    const std::vector<LabLevel> levels = loadLevels(tables, selection, "/nonexistent", errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].label, "5");
    EXPECT_TRUE(levels[0].rules.taskActive()) << "played as by a player past the tutorials";

    EvaluationOptions options;
    options.botDeals = 30;
    options.solverDeals = 4;
    options.scoreStateLimit = 20'000;
    std::vector<LevelFigures> figures;
    for (const LabLevel& level : levels) {
        figures.push_back(evaluate(level, options));
        const LevelFigures& f = figures.back();
        EXPECT_TRUE(f.error.empty()) << f.error;
        EXPECT_EQ(f.bot.games, 30);
        // Each game counts in exactly one of the buckets for 0 to 3 stars, lost games included, so
        // the four add up to the games played.
        EXPECT_EQ(f.bot.stars[0] + f.bot.stars[1] + f.bot.stars[2] + f.bot.stars[3], 30);
        EXPECT_EQ(static_cast<int>(f.bot.winningScores.size()), f.bot.wins);
        EXPECT_EQ(f.solver.deals, 4);
        EXPECT_EQ(static_cast<int>(f.solver.bestScores.size()), f.solver.wins);
    }
    // Seeded: the same deal every time.
    const LabDeal a = labDeal(levels[0], 3);
    const LabDeal b = labDeal(levels[0], 3);
    EXPECT_EQ(a.deal.layout[0].face, b.deal.layout[0].face);
    EXPECT_EQ(a.deal.stock.back().face, b.deal.stock.back().face);

    RunInfo run;
    run.options = options;
    const std::string text = textReport(figures, run);
    EXPECT_NE(text.find("games/s"), std::string::npos);
    EXPECT_NE(text.find("deals/s"), std::string::npos);
    const std::string html = htmlReport(figures, run);
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("http://www.w3.org/2000/svg"), html.find("http"))
        << "nothing is fetched: the only address is the SVG namespace";
}

TEST_F(LabLevelTest, RowsAndLayoutsItCannotPlayAreNamed) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    m_dir = std::filesystem::temp_directory_path() / ("velloran-lab-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir / "csv");
    std::filesystem::create_directories(m_dir / "LevelData");
    // Three heading lines come before the data, and they name only two of the columns, so the rest
    // are known by position. Row 1 is sound. Row 2 has two star thresholds, row 3 names a layout
    // that is not there, row 4 has a stock of 0 and row 5 a layout that cannot be parsed. Each
    // stream is a temporary that closes at the end of its statement, so the files are complete
    // before the tables are read.
    std::ofstream(m_dir / "csv" / "section.csv")
        << "id,chapter\nint,int\nnotes,notes\n"
        << "1,1,0|0,100|200|300,l1,0,1,10,100,300,200,10|20|30|40,50,0,LevelData/ok.csb,0,2,5,0\n"
        << "2,1,0|0,100|200,l2,0,1,10,100,300,200,10|20|30|40,50,0,LevelData/ok.csb,0,2,5,0\n"
        << "3,1,0|0,100|200|300,l3,0,1,10,100,300,200,10|20|30|40,50,0,LevelData/gone.csb,0,2,5,0\n"
        << "4,1,0|0,100|200|300,l4,0,1,10,100,300,200,10|20|30|40,50,0,LevelData/bad.csb,0,2,0,0\n"
        << "5,1,0|0,100|200|300,l5,0,1,10,100,300,200,10|20|30|40,50,0,LevelData/bad.csb,0,2,5,0\n";
    std::ofstream(m_dir / "LevelData" / "ok.csb")
        << R"({"version":1,"root":{"type":"Node","children":[{"type":"Node","name":"1","tag":0}]}})";
    std::ofstream(m_dir / "LevelData" / "bad.csb") << "{ not a layout";
    engine::Files::instance().setSearchPaths({m_dir});
    const swCsvMgr tables;
    std::vector<std::string> errors;
    LevelSelection selection;
    selection.tutorialLayouts = false;
    const std::vector<LabLevel> levels = loadLevels(tables, selection, "/nonexistent", errors);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].id, 1);
    // One error for each bad row, in row order. Row 4 also points to the broken layout, yet only
    // its stock is reported: a row that fails its own checks gets no second message about the
    // layout.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "level 2 (section row): the stars column needs three thresholds");
    EXPECT_EQ(errors[1], "level 3: cannot read its layout LevelData/gone.csb");
    EXPECT_EQ(errors[2], "level 4 (section row): the stock needs at least one card (pokernum)");
    EXPECT_EQ(errors[3], "level 5: cannot read its layout LevelData/bad.csb");
}
