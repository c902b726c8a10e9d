// A challenge level played through the desktop program by scripts, from the map to the map:
// opened and paid on the map, dealt, played by taps and won; and lost, then retried.

#include "DesktopTestSupport.h"
#include "data/swCsvMgr.h"
#include "engine/storage/Settings.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace desktop {
namespace {

using testing::Outcome;
using testing::runScript;
using testing::shellQuoted;

// Two black cards in a row; 300 gold to play.
constexpr int kLevel = 10002;
constexpr int kGold = 50000;
constexpr const char* kStart = "--start-time 1700000000 --seed 3";

// Frame pixels (1080 x 1920, origin top-left) of a point of the 720 x 1280 design.
std::string touchAt(float x, float y) {
    return "touch " + std::to_string(x * 1.5f) + " " + std::to_string(1920 - y * 1.5f) + "\n";
}

// The stock's top card and the button for five more cards, in design units.
const std::string kDraw = touchAt(330, 340);
const std::string kMoreCards = touchAt(270, 340);

// One layout card in a tree dump of "GameScene pokerArea".
struct LayoutCard {
    float x = 0; // the centre in design units (the area's origin lies at (0, 470))
    float y = 0;
    bool faceUp = false;
};

// The cards in a dump of the layout area: each is a child of "pokerArea" whose "bg" (its
// face) is shown when it lies face up.
std::vector<LayoutCard> layoutCards(const std::string& dump) {
    static const std::regex line(
        R"re(^( *)"([^"]*)" tag -?\d+ z -?\d+ pos \((-?[\d.]+), (-?[\d.]+)\))re");
    std::vector<LayoutCard> cards;
    std::istringstream in(dump.substr(dump.rfind("== tree")));
    std::string text;
    float areaX = 0;
    float areaY = 0;
    while (std::getline(in, text)) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) {
            continue;
        }
        const std::size_t depth = m[1].length() / 2;
        if (depth == 0) {
            areaX = std::stof(m[3]);
            areaY = std::stof(m[4]);
        } else if (depth == 1) {
            cards.push_back({areaX + std::stof(m[3]), areaY + std::stof(m[4]), false});
        } else if (depth == 2 && m[2] == "bg" && !cards.empty()) {
            cards.back().faceUp = text.find(") hidden op") == std::string::npos;
        }
    }
    return cards;
}

class ChallengeScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A first launch makes the store and notes the day; then the challenge is opened on
        // the map and current, the day's sign-in and wheel are done, the tutorials too.
        const Outcome first = runScript(m_dir, "wait 6\n", options());
        ASSERT_EQ(first.status, 0) << first.err;
        engine::Settings store;
        ASSERT_TRUE(store.open(m_data / "settings.sqlite")) << store.lastError();
        store.setString("savechapter1_unlock_section",
                        "1,0,0,0|" + std::to_string(kLevel) + ",0,0,0");
        store.setInt("save_cur_play_setion", kLevel);
        store.setInt("Coin_Save", kGold);
        store.setBool("save_signin_reward", false);
        store.setBool("save_sign_reward", false);
        for (const char* key : {"guidecollect", "guideundo", "guidewild", "guidetask"}) {
            store.setBool(key, false);
        }
        store.close();
        const swCsvMgr tables;
        m_price = tables.GetCsvsection()->Getgold(kLevel);
        m_stock = tables.GetCsvsection()->Getpokernum(kLevel);
    }

    [[nodiscard]] std::string options() const {
        return "--data " + shellQuoted(m_data) + " " + kStart;
    }

    // From the map: the challenge's button, Play (paid), the deal, and OK on its goals;
    // with `pictures`, screenshots of the two dialogs on the way.
    [[nodiscard]] std::string opening(bool pictures = false) const {
        return "wait 7\n"
               "tap SectionScene #" +
               std::to_string(kLevel) +
               "\n"
               "wait 1\n"
               "expect present ChallengeStart\n" +
               (pictures ? screenshot("challenge-start") : "") +
               "tap ChallengeStart btn_play\n"
               "wait 1\n"
               "expect setting Coin_Save = " +
               std::to_string(kGold - m_price) +
               "\n"
               "wait 8\n"
               "expect present GameScene\n"
               "expect present ChallengeStrak\n" +
               (pictures ? screenshot("challenge-goals") : "") +
               "tap ChallengeStrak okbtn\n"
               "wait 1\n"
               "expect present GameScene challengebg\n";
    }

    // A screenshot step into the build tree's screenshots/, for people to look at.
    [[nodiscard]] static std::string screenshot(const std::string& name) {
        const std::filesystem::path file = std::filesystem::path(VELLORAN_BINARY_DIR) /
                                           "screenshots" / ("program-" + name + ".png");
        return "screenshot \"" + file.string() + "\"\n";
    }

    // Each run replays the script so far from the same store, so it reaches the same game.
    Outcome run(const std::string& script) {
        restoreStore();
        return runScript(m_dir, script, options());
    }
    void restoreStore() {
        // The run before has changed the store: put back the one the test set up.
        if (!std::filesystem::exists(m_data / "settings.sqlite.start")) {
            std::filesystem::copy_file(m_data / "settings.sqlite",
                                       m_data / "settings.sqlite.start");
        }
        std::filesystem::copy_file(m_data / "settings.sqlite.start", m_data / "settings.sqlite",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    testing::TemporaryDirectory m_dir;
    std::filesystem::path m_data = m_dir.path() / "data";
    int m_price = 0;
    int m_stock = 0;
};

TEST_F(ChallengeScriptTest, AChallengeOpenedOnTheMapIsPaidPlayedAndWonBackToTheMap) {
    // The player's way: every face-up card is tried in turn; when a turn collects nothing,
    // a card is drawn (or five bought once the stock is out). Each turn is found from a
    // dump of the game the script has reached.
    std::string script = opening();
    bool tapped = false; // the last turn tried the face-up cards
    std::size_t before = 0;
    bool cleared = false;
    for (int turn = 0; turn < 200 && !cleared; ++turn) {
        const Outcome state =
            run(script + "dump tree GameScene addpokerbtn\ndump tree GameScene pokerArea\n");
        ASSERT_EQ(state.status, 0) << state.err << "\n" << script;
        const std::vector<LayoutCard> cards = layoutCards(state.out);
        cleared = cards.empty();
        if (tapped && cards.size() == before) {
            // No card fitted: draw, or buy five more cards once the stock is out.
            const std::size_t at = state.out.find("\n\"addpokerbtn\"");
            const std::string button =
                at == std::string::npos ? ""
                                        : state.out.substr(at, state.out.find('\n', at + 1) - at);
            const bool stockOut =
                !button.empty() && button.find(") hidden op") == std::string::npos;
            script += (stockOut ? kMoreCards : kDraw) + "wait 1\n";
            tapped = false;
            continue;
        }
        for (const LayoutCard& card : cards) {
            if (card.faceUp) {
                script += touchAt(card.x, card.y) + "wait 1\n";
            }
        }
        before = cards.size();
        tapped = true;
    }
    ASSERT_TRUE(cleared) << script;

    // The goal was met on the way: the challenge is won, rewarded, counted, and the map
    // shows it cleared. The same script again, with pictures of the dialogs.
    script = opening(true) + script.substr(opening().size());
    script += "wait 1\n"
              "expect present ChallengeWin\n"
              "expect missing ChallengeEnd\n"
              "wait 25\n" +
              screenshot("challenge-win") +
              "tap ChallengeWin btn_next\n"
              "wait 2\n"
              "expect present WinDialogChallenge\n"
              "expect setting save_challenge_num = 1\n"
              "wait 3\n" +
              screenshot("challenge-rewards") +
              "tap WinDialogChallenge btn_next\n"
              "wait 2\n"
              "expect present SectionScene\n"
              "expect missing GameScene\n"
              "expect setting save_challenge_num = 1\n"
              "dump store\n";
    std::ofstream(std::filesystem::path(VELLORAN_BINARY_DIR) / "screenshots" /
                  "program-challenge-won.script")
        << script;
    const Outcome won = run(script);
    ASSERT_EQ(won.status, 0) << won.err << "\n" << script;
    const std::smatch best = [&] {
        std::smatch m;
        std::regex_search(won.out, m,
                          std::regex("savechapter1_unlock_section string 1,0,0,0\\|" +
                                     std::to_string(kLevel) + ",(\\d+),0,0"));
        return m;
    }();
    ASSERT_FALSE(best.empty()) << won.out;
    EXPECT_GT(std::stoi(best[1]), 0) << "the best score is kept";
}

TEST_F(ChallengeScriptTest, AChallengeGivenUpEndsInTheEndDialogAndIsRetriedForItsPrice) {
    std::string script = opening();
    // The start card came off the stock; every other card is drawn, then the game ended.
    for (int i = 1; i < m_stock; ++i) {
        script += kDraw + "wait 0.6\n";
    }
    script += "wait 1\n"
              "tap GameScene endgame\n"
              "wait 2\n"
              "expect present ChallengeEnd\n"
              "expect missing ChallengeWin\n"
              "expect unset save_challenge_num\n"
              "tap ChallengeEnd btn_retry\n"
              "wait 1\n"
              "expect setting Coin_Save = ";
    const Outcome probe = run(script.substr(0, script.rfind("tap ChallengeEnd")) + "dump store\n");
    ASSERT_EQ(probe.status, 0) << probe.err << "\n" << script;
    // The coins the draws and collects paid stay; the retry charges the price once more.
    std::smatch gold;
    ASSERT_TRUE(std::regex_search(probe.out, gold, std::regex("Coin_Save int (\\d+)")));
    script.insert(script.find("tap ChallengeEnd btn_retry"), screenshot("challenge-end"));
    script += std::to_string(std::stoi(gold[1]) - m_price) + "\n"
                                                             "wait 8\n"
                                                             "expect present GameScene\n"
                                                             "expect missing ChallengeEnd\n"
                                                             "expect present ChallengeStrak\n";
    const Outcome retried = run(script);
    ASSERT_EQ(retried.status, 0) << retried.err << "\n" << script;
}

} // namespace
} // namespace desktop
