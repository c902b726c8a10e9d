/*
 * Plays the game's part towards a simulated phone: tests call the host through HostBridge with
 * Java class names and signatures, as game code would, and collect the native callbacks it answers
 * with. Queries return at once, while callbacks wait until deliverDue is called with a later time.
 * The fixture owns that clock and moves it one frame per nextFrame, so a test asks, steps and then
 * compares m_delivered. The calls and callbacks also go into a log that takeLog hands over and
 * empties.
 */
#include "desktop/SimulatedHost.h"

#include "DesktopTestSupport.h"
#include "desktop/NativeCallbacks.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/HostRegistry.h"
#include "platform/AdvUtil.h"
#include "platform/RankUtil.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace desktop {
namespace {

using engine::HostBridge;
using engine::HostType;
using engine::HostValue;

const std::string kAds = AdvUtil::kAdvertisementClass;
const std::string kActivity = AdvUtil::kActivityClass;
const std::string kWall = AdvUtil::kAppWallClass;
const std::string kRank = RankUtil::kRankClass;
// One frame at 60 frames per second, in seconds.
constexpr double kFrame = 1.0 / 60;

// The host with every native callback of the game recorded as "Class.method(args)".
class SimulatedHostTest : public ::testing::Test {
protected:
    // Starts with default settings. A test that needs others calls start again, which replaces the
    // host and empties what was recorded.
    void SetUp() override { start({}); }
    // Takes the back end away from the bridge before the members are destroyed, so that no later
    // call can end in a host that is gone.
    void TearDown() override { HostBridge::setBackEnd(nullptr); }

    // Registers a recorder for each callback with its argument types, builds the host on them,
    // installs it and sets the clock to 0. Afterwards m_delivered holds nothing from an earlier
    // host.
    void start(HostSettings settings) {
        const std::vector<std::pair<std::string, std::vector<HostType>>> callbacks = {
            {"AdvertisementFactory.RewardedVideoComplete", {}},
            {"AdvertisementFactory.RewardedVideoAdvLoaded", {}},
            {"AdvertisementFactory.RewardedVideoClose", {}},
            {"AdvertisementFactory.EnterAdvShowCompelete", {HostType::String}},
            {"AppActivity.onBackkeyPressed", {}},
            {"AppActivity.BannerShow", {HostType::Float}},
            {"RankGoogleServer.loginCallback", {HostType::String}},
            {"RankGoogleServer.topReturn", {HostType::String, HostType::String}},
            {"RankGoogleServer.mySocreReturn", {HostType::String, HostType::String}},
        };
        // Starts from an empty table, so callbacks that a test replaced do not carry over.
        m_callbacks = NativeCallbacks();
        for (const auto& callback : callbacks) {
            const std::string& name = callback.first;
            m_callbacks.add(name, callback.second,
                            [this, name](std::span<const HostValue> arguments) {
                                // The lambda holds its own copy of the name, since the list it
                                // comes from ends with this method.
                                m_delivered.push_back(describeCall(name, arguments));
                            });
        }
        m_host = std::make_unique<SimulatedHost>(std::move(settings), m_callbacks);
        m_host->install(engine::HostRegistry::install());
        m_delivered.clear();
        m_now = 0;
        // Tells the host that it is time 0 before the test asks for anything, so delays are
        // measured from a known start.
        m_host->deliverDue(m_now);
    }

    // The start of the next frame.
    void nextFrame() {
        m_now += kFrame;
        m_host->deliverDue(m_now);
    }

    // Declared before m_host and so destroyed after it. Some tests add callbacks here once the
    // host is running and expect them to be used.
    NativeCallbacks m_callbacks;
    std::unique_ptr<SimulatedHost> m_host;
    std::vector<std::string> m_delivered;
    double m_now = 0;
};

// Two kinds of advertisement request lead to the same closing callback. The second part steps two
// frames to show that a delivered callback is not sent again.
TEST_F(SimulatedHostTest, AdvertisementsCloseAtTheStartOfTheNextFrame) {
    HostBridge::callVoid(kAds, "_showfullScreenAdv", "()V");
    EXPECT_TRUE(m_delivered.empty()) << "an advertisement closes in a later frame, not at once";
    nextFrame();
    EXPECT_EQ(m_delivered,
              std::vector<std::string>{"AdvertisementFactory.EnterAdvShowCompelete(\"\")"});

    m_delivered.clear();
    HostBridge::callVoid(kAds, "_showEnterfullAdv", "(Ljava/lang/String;)V", {""});
    nextFrame();
    nextFrame();
    EXPECT_EQ(m_delivered,
              std::vector<std::string>{"AdvertisementFactory.EnterAdvShowCompelete(\"\")"})
        << "one request, one close";
}

TEST_F(SimulatedHostTest, AnAdvertisementDelayCountsGameTime) {
    HostSettings settings;
    settings.adSeconds = 0.5;
    start(settings);
    HostBridge::callVoid(kAds, "_showEnterfullAdv", "(Ljava/lang/String;)V", {""});
    // Runs 29 frames, to about 0.483 s, just short of the 0.5 s delay.
    for (int frame = 1; frame < 30; ++frame) {
        nextFrame();
    }
    EXPECT_TRUE(m_delivered.empty()) << "closed before 0.5 s had passed";
    // Frame 30 is 0.5 s on paper, but adding 1/60 thirty times may land a little below it. The
    // second step makes sure the time is past, and the count of 1 still catches a double close.
    nextFrame();
    nextFrame();
    EXPECT_EQ(m_delivered.size(), 1u);
}

// A video counts as loaded from the start, and a load request is still answered. After a show,
// Complete and Close come in the same frame, and the order of the two is part of what is compared.
TEST_F(SimulatedHostTest, RewardedVideosLoadPlayAndCompleteBeforeTheyClose) {
    EXPECT_TRUE(HostBridge::callBool(kAds, "isRewardAdvLoad", "()Z"));
    HostBridge::callVoid(kAds, "_loadRewardedVideoAd", "()V");
    nextFrame();
    EXPECT_EQ(m_delivered,
              std::vector<std::string>{"AdvertisementFactory.RewardedVideoAdvLoaded()"});

    m_delivered.clear();
    HostBridge::callVoid(kAds, "_showRewardAdv", "()V");
    nextFrame();
    EXPECT_EQ(m_delivered, (std::vector<std::string>{"AdvertisementFactory.RewardedVideoComplete()",
                                                     "AdvertisementFactory.RewardedVideoClose()"}));
}

// The load request stays without an answer; there is no failure callback to wait for.
TEST_F(SimulatedHostTest, WithoutVideosTheHostSaysSoAndNeverLoadsOne) {
    HostSettings settings;
    settings.videosAvailable = false;
    start(settings);
    EXPECT_FALSE(HostBridge::callBool(kAds, "isRewardAdvLoad", "()Z"));
    HostBridge::callVoid(kAds, "_loadRewardedVideoAd", "()V");
    nextFrame();
    EXPECT_TRUE(m_delivered.empty());
}

// In script mode requests are taken but left unanswered, and callbacks come from deliver instead.
// Plain queries still answer from the settings.
TEST_F(SimulatedHostTest, InScriptModeQueriesAnswerButNothingCompletesByItself) {
    HostSettings settings;
    settings.mode = HostSettings::Mode::Script;
    settings.country = "CN";
    settings.appWallCount = 3;
    start(settings);
    HostBridge::callVoid(kAds, "_showfullScreenAdv", "()V");
    HostBridge::callVoid(kAds, "_showRewardAdv", "()V");
    HostBridge::callVoid(kActivity, "_updateBanner", "()V");
    HostBridge::callVoid(kRank, "getAllPlayerScore", "(Ljava/lang/String;)V", {"board"});
    HostBridge::callVoid(kRank, "loginRankCallback", "()V");
    // By the second frame the default mode would have answered these requests, so an empty list
    // means that nothing was queued.
    nextFrame();
    nextFrame();
    EXPECT_TRUE(m_delivered.empty());
    EXPECT_EQ(HostBridge::callString(kActivity, "getCurrentCountry", "()Ljava/lang/String;"), "CN");
    EXPECT_EQ(HostBridge::callInt(kWall, "getNum", "()I"), 3);

    std::string error;
    // deliver runs the callback at once; no further frame is needed before m_delivered is checked.
    EXPECT_TRUE(
        m_host->deliver("AdvertisementFactory.EnterAdvShowCompelete", {HostValue("")}, error))
        << error;
    EXPECT_EQ(m_delivered.size(), 1u);
    // Two ways to be refused: an unknown name, and a String where the callback was added with a
    // Float. In both cases the error names the trouble and the callback does not run.
    EXPECT_FALSE(m_host->deliver("AdvertisementFactory.NoSuchCallback", {}, error));
    EXPECT_NE(error.find("NoSuchCallback"), std::string::npos) << error;
    EXPECT_FALSE(m_host->deliver("AppActivity.BannerShow", {HostValue("tall")}, error));
    EXPECT_NE(error.find("float"), std::string::npos) << error;
    EXPECT_EQ(m_delivered.size(), 1u) << "refused callbacks do not run";
    auto log = m_host->takeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "callback AdvertisementFactory.EnterAdvShowCompelete(\"\")")
        << "refused callbacks are not logged as delivered";
}

// The height goes by the ratio of height to width: 1920 / 1080 is about 1.78 and 1800 / 1000 is
// 1.8, both giving 145, while 2160 / 1080 is 2.0 and gives 200.
TEST_F(SimulatedHostTest, TheBannerHeightFollowsTheFrameShape) {
    struct Case {
        float width, height;
        const char* delivered;
    };
    for (const Case& c : {Case{1080, 1920, "AppActivity.BannerShow(145)"},
                          Case{1080, 2160, "AppActivity.BannerShow(200)"},
                          Case{1000, 1800, "AppActivity.BannerShow(145)"}}) {
        m_delivered.clear();
        // Comes before the request, so that the answer is worked out for the new frame.
        m_host->setFrameSize(c.width, c.height);
        HostBridge::callVoid(kActivity, "_updateBanner", "()V");
        nextFrame();
        EXPECT_EQ(m_delivered, std::vector<std::string>{c.delivered})
            << c.width << " x " << c.height;
    }
}

// A call resolves by full class name, method and signature together. The right call gives 6, the
// default count, so the 0 of the other two can be told from a real answer.
TEST_F(SimulatedHostTest, OnlyTheGamesSignaturesResolve) {
    EXPECT_EQ(HostBridge::callInt(kWall, "getNum", "()I"), 6);
    EXPECT_EQ(HostBridge::callInt(kWall, "getNum", "(I)I", {1}), 0) << "wrong signature";
    EXPECT_EQ(HostBridge::callInt("AppWall_SDK", "getNum", "()I"), 0) << "class without package";
}

// The log names classes without their package. A query is logged with its result after "->", a
// void call without one, and a callback appears when it is delivered, after the call that asked
// for it.
TEST_F(SimulatedHostTest, EveryCallAndCallbackIsLoggedInOrder) {
    (void)HostBridge::callInt(kWall, "getNum", "()I");
    HostBridge::callVoid(kWall, "cclog", "(Ljava/lang/String;)V", {"BannerShow------145"});
    HostBridge::callVoid(kAds, "_showfullScreenAdv", "()V");
    nextFrame();
    EXPECT_EQ(m_host->takeLog(), (std::vector<std::string>{
                                     "call AppWall_SDK.getNum() -> 6",
                                     "call AppWall_SDK.cclog(\"BannerShow------145\")",
                                     "call AdvertisementFactory._showfullScreenAdv()",
                                     "callback AdvertisementFactory.EnterAdvShowCompelete(\"\")"}));
    EXPECT_TRUE(m_host->takeLog().empty()) << "taking the log empties it";
}

TEST_F(SimulatedHostTest, TheLogKeepsItsNewestLinesWhenNobodyTakesIt) {
    const std::size_t calls = 5 * SimulatedHost::kLogLines + 7;
    for (std::size_t i = 0; i < calls; ++i) {
        (void)HostBridge::callInt(kWall, "getNum", "()I");
    }
    HostBridge::callVoid(kWall, "cclog", "(Ljava/lang/String;)V", {"last"});
    const std::vector<std::string> log = m_host->takeLog();
    ASSERT_EQ(log.size(), SimulatedHost::kLogLines + 1);
    EXPECT_EQ(log.front(), "(" + std::to_string(calls + 1 - SimulatedHost::kLogLines) +
                               " earlier lines dropped)");
    EXPECT_EQ(log[1], "call AppWall_SDK.getNum() -> 6");
    EXPECT_EQ(log.back(), "call AppWall_SDK.cclog(\"last\")");
    EXPECT_TRUE(m_host->takeLog().empty()) << "the count starts again after a take";
}

// Adding a name again replaces the recorder from start. The callback queues a new request while
// the host is delivering; if that were served in the same pass, one frame would never come to an
// end.
TEST_F(SimulatedHostTest, ACallbackThatAsksAgainIsAnsweredInTheFrameAfter) {
    // A game that asks for a new advertisement as soon as one closed.
    m_callbacks.add("AdvertisementFactory.EnterAdvShowCompelete", {HostType::String},
                    [this](std::span<const HostValue>) {
                        m_delivered.push_back("closed");
                        HostBridge::callVoid(kAds, "_showfullScreenAdv", "()V");
                    });
    HostBridge::callVoid(kAds, "_showfullScreenAdv", "()V");
    nextFrame();
    EXPECT_EQ(m_delivered.size(), 1u);
    nextFrame();
    EXPECT_EQ(m_delivered.size(), 2u);
}

// Checks the text format of the leaderboard by taking it apart: an entry is id, name, avatar,
// score and rank, separated by commas. A fresh directory means that no earlier score or avatar is
// found.
TEST_F(SimulatedHostTest, TheLocalLeaderboardAnswersInTheEntryFormat) {
    testing::TemporaryDirectory data;
    engine::Files::instance().setWritableDirectory(data.path());

    HostBridge::callVoid(kRank, "getMyScore", "(Ljava/lang/String;)V", {"stars"});
    nextFrame();
    EXPECT_EQ(m_delivered,
              std::vector<std::string>{"RankGoogleServer.mySocreReturn(\"stars\", \"\")"})
        << "no entry before the first score";

    HostBridge::callVoid(kRank, "commit", "(Ljava/lang/String;IZZ)V", {"stars", 300, false, false});
    // A lower score after a higher one must not replace it; the checks below look for 300.
    HostBridge::callVoid(kRank, "commit", "(Ljava/lang/String;IZZ)V", {"stars", 120, false, true});
    m_delivered.clear();
    // Receives the second argument, the entries, from both callbacks; the first one is the board
    // name. The order of the three requests below decides the index: 0 is the top list, 1 the
    // player on "stars", 2 the player on "other".
    std::vector<std::string> answers;
    m_callbacks.add("RankGoogleServer.topReturn", {HostType::String, HostType::String},
                    [&](std::span<const HostValue> a) { answers.push_back(a[1].asString()); });
    m_callbacks.add("RankGoogleServer.mySocreReturn", {HostType::String, HostType::String},
                    [&](std::span<const HostValue> a) { answers.push_back(a[1].asString()); });
    HostBridge::callVoid(kRank, "getAllPlayerScore", "(Ljava/lang/String;)V", {"stars"});
    HostBridge::callVoid(kRank, "getMyScore", "(Ljava/lang/String;)V", {"stars"});
    HostBridge::callVoid(kRank, "getMyScore", "(Ljava/lang/String;)V", {"other"});
    nextFrame();
    ASSERT_EQ(answers.size(), 3u);

    // Top entries: "|"-joined, five fields each, best first, ranks from 1.
    std::vector<std::vector<std::string>> top;
    std::size_t begin = 0;
    // For "a,b,c,1,1|d,e f,g,2,2" the first bar is at 9, so the next entry begins at 10. No bar
    // follows, substr stops at the end by itself, and begin becomes 22, one past the length of 21,
    // which ends the loop.
    while (begin <= answers[0].size()) {
        std::size_t end = answers[0].find('|', begin);
        std::string entry = answers[0].substr(begin, end - begin);
        std::vector<std::string> fields;
        std::size_t at = 0;
        // The same walk over commas. Because of the <=, an empty field at the end is still
        // counted, so the check for five fields sees it.
        while (at <= entry.size()) {
            std::size_t comma = entry.find(',', at);
            fields.push_back(entry.substr(at, comma - at));
            at = comma == std::string::npos ? entry.size() + 1 : comma + 1;
        }
        top.push_back(fields);
        begin = end == std::string::npos ? answers[0].size() + 1 : end + 1;
    }
    ASSERT_EQ(top.size(), 10u);
    // Higher than the scores to come, so the first entry passes the check for falling order.
    int previousScore = 1 << 30;
    for (std::size_t i = 0; i < top.size(); ++i) {
        ASSERT_EQ(top[i].size(), 5u) << answers[0];
        EXPECT_EQ(top[i][4], std::to_string(i + 1));
        int score = std::stoi(top[i][3]);
        EXPECT_LE(score, previousScore);
        previousScore = score;
        // The avatar field may be a path; its last part names the PNG. Without a slash, rfind
        // gives npos, and npos + 1 wraps to 0, which keeps the whole text.
        std::string stem = top[i][2].substr(top[i][2].rfind('/') + 1);
        EXPECT_TRUE(std::filesystem::exists(data.path() / (stem + ".png")))
            << "avatar of " << top[i][1] << " not written";
    }

    // The player's best score (300, not the later 120) and its rank among the rivals; a
    // rival with the same score stays above.
    const std::string& mine = answers[1];
    EXPECT_EQ(mine.substr(0, mine.find(',')), "player");
    EXPECT_NE(mine.find(",300,"), std::string::npos) << mine;
    // The rank is whatever follows the last comma.
    int rank = std::stoi(mine.substr(mine.rfind(',') + 1));
    int above = 0;
    for (const auto& entry : top) {
        // Counts rivals with 300 or more, ties included. With three of them the player must be at
        // rank 4.
        above += entry[0] != "player" && std::stoi(entry[3]) >= 300 ? 1 : 0;
    }
    EXPECT_EQ(rank, above + 1) << mine;
    // The whole entry is looked for, so both answers must agree on its name, avatar, score and
    // rank.
    EXPECT_NE(answers[0].find(mine), std::string::npos) << "the player's entry is among the top";

    EXPECT_EQ(answers[2], "") << "another board has its own scores";
}

// Signing in needs no settings: the default host reports "success" in the next frame.
TEST_F(SimulatedHostTest, SignInSucceeds) {
    HostBridge::callVoid(kRank, "loginRankCallback", "()V");
    nextFrame();
    EXPECT_EQ(m_delivered, std::vector<std::string>{"RankGoogleServer.loginCallback(\"success\")"});
}

} // namespace
} // namespace desktop
