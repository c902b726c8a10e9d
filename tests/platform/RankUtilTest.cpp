/*
 * Follows leaderboard data from the host to the game: RankUtil asks, the callbacks store the
 * answered text in Settings under a key for each board, and parseRankEntries turns such text into
 * Rank_info values. SetUp records the host methods, so a request shows up in hostCalls when class,
 * method and signature fit. The last tests need no fixture, since parsing and avatar names depend
 * on their arguments alone.
 */
#include "platform/RankUtil.h"

#include "platform/RankCallbacks.h"
#include "platform/RankEntry.h"
#include "tests/app/ShellFixture.h"

#include <climits>

namespace {

using engine::HostValue;

class RankUtilTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        recordHost(RankUtil::kRankClass, "commit", "(Ljava/lang/String;IZZ)V");
        recordHost(RankUtil::kRankClass, "getAllPlayerScore", "(Ljava/lang/String;)V");
        recordHost(RankUtil::kRankClass, "getMyScore", "(Ljava/lang/String;)V");
        recordHost(RankUtil::kRankClass, "loginRankCallback", "()V");
    }
};

// The registry answers only the exact class, method and signature, so each recorded call
// proves all three.
TEST_F(RankUtilTest, HostCallsCarryTheirMethodSignatureAndArguments) {
    // The host method takes four values and commit three: the host's first flag is false in both
    // cases and the caller's flag comes last.
    RankUtil::commit("board", 37, true);
    RankUtil::commit("board", 0, false);
    RankUtil::getTopRank("board");
    RankUtil::getMyRank("other");
    RankUtil::loginGoogleRankCallBack();

    ASSERT_EQ(hostCalls.size(), 5u);
    const std::vector<std::pair<std::string, std::vector<HostValue>>> expected = {
        {"commit", {HostValue("board"), HostValue(37), HostValue(false), HostValue(true)}},
        {"commit", {HostValue("board"), HostValue(0), HostValue(false), HostValue(false)}},
        {"getAllPlayerScore", {HostValue("board")}},
        {"getMyScore", {HostValue("other")}},
        {"loginRankCallback", {}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hostCalls[i].method, expected[i].first);
        EXPECT_EQ(hostCalls[i].arguments, expected[i].second);
    }
}

TEST_F(RankUtilTest, AHostWithoutTheLeaderboardIsLoggedAndSkipped) {
    // Takes away the methods recorded in SetUp, which leaves a host that knows none of them.
    host->clear();
    RankUtil::commit("board", 5, false);
    RankUtil::getTopRank("board");
    EXPECT_TRUE(hostCalls.empty());
    EXPECT_GE(loggedLines().size(), 2u);
}

TEST_F(RankUtilTest, TheCallbacksCacheEachLeaderboardUnderItsOwnKeys) {
    onRankTopReturn("board", "1,Ann,a/x,9,1|2,Bo,,8,2");
    onRankMySocreReturn("board", "7,You,,3,12");
    onRankTopReturn("other", "5,Cy,,1,1");
    onRankMySocreReturn("other", "");

    EXPECT_EQ(RankUtil::getGoogleTop10("board"), "1,Ann,a/x,9,1|2,Bo,,8,2");
    EXPECT_EQ(RankUtil::getMyGoogleRank("board"), "7,You,,3,12");
    EXPECT_EQ(RankUtil::getGoogleTop10("other"), "5,Cy,,1,1");
    EXPECT_EQ(RankUtil::getMyGoogleRank("other"), "");
    // Reads the settings directly to pin the key, a fixed prefix followed by the board's id; a
    // renamed prefix would lose what is already saved.
    EXPECT_EQ(engine::Settings::instance().getString("save_google_Top_board"),
              "1,Ann,a/x,9,1|2,Bo,,8,2");
    EXPECT_EQ(engine::Settings::instance().getString("save_my_google_rank_board"), "7,You,,3,12");

    // An empty answer clears what was known.
    onRankTopReturn("board", "");
    EXPECT_EQ(RankUtil::getGoogleTop10("board"), "");
    EXPECT_EQ(RankUtil::getGoogleTop10("other"), "5,Cy,,1,1");
}

TEST_F(RankUtilTest, AnIdentifierWithFormatCharactersIsOnlyAKeyPart) {
    // In a printf format these characters would fetch arguments that don't exist, so the id has to
    // be joined to the key as plain text.
    onRankTopReturn("%s%n%d", "1,A,,2,1");
    EXPECT_EQ(engine::Settings::instance().getString("save_google_Top_%s%n%d"), "1,A,,2,1");
    EXPECT_EQ(RankUtil::getGoogleTop10("%s%n%d"), "1,A,,2,1");
}

TEST_F(RankUtilTest, ASignInOtherThanSuccessOrWithoutTheDialogChangesNothing) {
    BaseScene* layer = BaseScene::create();
    driver->director().runFirstScene(sceneWith(layer));
    // The match is exact in case and spaces. The last entry is the right word, and there the
    // lacking dialog is what stops the sign-in.
    for (const char* result : {"fail", "Success", "success ", "", "success"}) {
        SCOPED_TRACE(result);
        onRankLoginCallback(result);
    }
    EXPECT_TRUE(hostCalls.empty());
    EXPECT_EQ(layer->children().size(), 0u);
}

struct EntryCase {
    const char* text;
    std::vector<Rank_info> expected;
    std::size_t errorLines;
};

TEST(RankEntry, EntriesAreParsedInOrderAndMalformedOnesSkippedWithALogLine) {
    // A bar splits entries and a comma fields, and fewer than five fields cost the entry and one
    // log line. Empty text holds no entry, but "|" holds two empty ones. ",,,," has five empty
    // fields and is kept with zeros. In "1,Ann, Jr,a,37,1" the score is read from "a" and becomes
    // 0, and 37 lands in the rank. Numbers too large for an int stop at its limits.
    const std::vector<EntryCase> cases = {
        {"", {}, 0},
        {"1,Ann,http://x/y/a1,37,1", {{"1", "Ann", "http://x/y/a1", 37, 1}}, 0},
        {"1,Ann,,37,1|2,Bo,b,12,2", {{"1", "Ann", "", 37, 1}, {"2", "Bo", "b", 12, 2}}, 0},
        // Too few fields, an empty entry between bars, a trailing bar.
        {"1,Ann,a|2,Bo,b,12,2||", {{"2", "Bo", "b", 12, 2}}, 3},
        // The first five fields count and the rest is ignored, even when a "," in the name
        // shifts them.
        {"1,Ann,a,37,1,2025-12-23", {{"1", "Ann", "a", 37, 1}}, 0},
        {"1,Ann, Jr,a,37,1|2,Bo,b,12,2", {{"1", "Ann", " Jr", 0, 37}, {"2", "Bo", "b", 12, 2}}, 0},
        // Numbers read as C reads their leading digits.
        {"1,Ann,a, 12abc,x", {{"1", "Ann", "a", 12, 0}}, 0},
        {"1,%s%n,a,-3,+4", {{"1", "%s%n", "a", -3, 4}}, 0},
        {"1,Ann,a,99999999999999999999,-99999999999999999999",
         {{"1", "Ann", "a", INT_MAX, INT_MIN}},
         0},
        {",,,,", {{"", "", "", 0, 0}}, 0},
        {"|", {}, 2},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Rank_info> parsed;
        std::size_t logged = 0;
        {
            // The capture ends with this block, so the count is taken out before the checks run.
            const testing_support::LogCapture logs;
            parsed = parseRankEntries(c.text);
            logged = logs.entries().size();
        }
        ASSERT_EQ(parsed.size(), c.expected.size());
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            EXPECT_EQ(parsed[i].id, c.expected[i].id);
            EXPECT_EQ(parsed[i].name, c.expected[i].name);
            EXPECT_EQ(parsed[i].avatar, c.expected[i].avatar);
            EXPECT_EQ(parsed[i].score, c.expected[i].score);
            EXPECT_EQ(parsed[i].rank, c.expected[i].rank);
        }
        EXPECT_EQ(logged, c.errorLines);
    }
}

TEST(RankEntry, OnlyTheFirstEntriesUpToTheLimitAreRead) {
    // The limit counts entries read, not entries returned. With "x|a,A,,1,1|b,B,,2,2" and a limit
    // of 2, x is malformed and b lies past the limit, which gives one name and two log lines.
    const struct {
        const char* text;
        std::size_t limit;
        std::vector<std::string> names;
        std::size_t logLines;
    } cases[] = {
        {"a,A,,1,1|b,B,,2,2|c,C,,3,3", 3, {"A", "B", "C"}, 0},
        {"a,A,,1,1|b,B,,2,2|c,C,,3,3", 2, {"A", "B"}, 1},
        // A malformed entry counts among those read.
        {"x|a,A,,1,1|b,B,,2,2", 2, {"A"}, 2},
        {"a,A,,1,1", 0, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.limit));
        const testing_support::LogCapture logs;
        std::vector<std::string> names;
        for (const Rank_info& info : parseRankEntries(c.text, c.limit)) {
            names.push_back(info.name);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(logs.entries().size(), c.logLines);
    }
}

TEST(RankEntry, TheAvatarPictureIsTheLastPartOfTheReference) {
    // What follows the last slash gets .png, so leading directories are dropped: ../../etc/passwd
    // becomes passwd.png. An empty last part, a dot name or one with a backslash gives an empty
    // result, because it couldn't serve as a plain file name.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"https://img.example/u/42/a9f", "a9f.png"},
        {"a9f", "a9f.png"},
        {"", ""},
        {"dir/", ""},
        {"x/..", ""},
        {"x/.", ""},
        {"x/a\\b", ""},
        {"../../etc/passwd", "passwd.png"},
    };
    for (const auto& [reference, file] : cases) {
        SCOPED_TRACE(reference);
        EXPECT_EQ(avatarFileName(reference), file);
    }
}

} // namespace
