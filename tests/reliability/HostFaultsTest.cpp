// The host's native callbacks delivered when the game does not expect them: while loading,
// on the map with nothing pending, in card play, after the scene they were meant for has
// gone, twice, and with empty, huge, broken or odd arguments. None may crash, and none may
// change what it has no business changing: the store keeps everything but the keys the
// callback writes, and the screen stays on its scene.

#include "GameSession.h"
#include "Player.h"
#include "dialogs/RankDialog.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/ListView.h"
#include "platform/RankEntry.h"
#include "platform/RankUtil.h"
#include "progress/Coin.h"
#include "progress/UserLevelData.h"
#include "tests/desktop/DesktopTestSupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {

using engine::HostValue;
using Store = std::map<std::string, std::string>;

Store storeNow() {
    Store store;
    for (const engine::Settings::Entry& entry : engine::Settings::instance().entries()) {
        store[entry.key] = entry.value;
    }
    return store;
}

// The layer the running scene shows (its first child's name).
std::string screen() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == nullptr || scene->children().empty()) {
        return "(none)";
    }
    return scene->children().front()->name();
}

const std::string kHuge(1 << 20, 'x');
const std::string kBroken = "\xff\xfe\xc3(\xed\xa0\x80 half \xe4\xb8";
const std::string kNul("a\0b", 3);

std::vector<std::string> oddTexts() {
    std::string manyEntries;
    for (int i = 0; i < 20000; ++i) {
        manyEntries +=
            "id" + std::to_string(i) + ",name,https://a/b" + std::to_string(i) + ",99999999999,-5|";
    }
    // Entries that parse, with a broken name and a path for an avatar, and with a huge name.
    const std::string oddEntries = "id1," + kBroken + ",../../../etc/passwd,5,1|id2," + kHuge +
                                   ",https://a/%s%n.png,-1,99999999999";
    return {"",          "success",  "fail", kHuge, kBroken, kNul,
            manyEntries, oddEntries, ",,,,", "|||", "%s%n%d"};
}

std::vector<float> oddHeights() {
    return {0.0f,
            -145.0f,
            1e30f,
            -1e30f,
            std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::quiet_NaN(),
            145.0f};
}

// A delivery and the keys of the store it may write.
struct Delivery {
    std::string callback;
    std::vector<HostValue> arguments;
    std::vector<std::string> mayWrite;
};

std::vector<Delivery> everyDelivery() {
    std::vector<Delivery> deliveries = {
        {"AdvertisementFactory.RewardedVideoComplete", {}, {}},
        {"AdvertisementFactory.RewardedVideoAdvLoaded", {}, {}},
        {"AdvertisementFactory.RewardedVideoClose", {}, {}},
        {"AppActivity.onBackkeyPressed", {}, {}},
    };
    for (const std::string& text : oddTexts()) {
        deliveries.push_back({"AdvertisementFactory.EnterAdvShowCompelete", {HostValue(text)}, {}});
        deliveries.push_back({"RankGoogleServer.loginCallback", {HostValue(text)}, {}});
        for (const std::string& id : {std::string(RankUtil::kLeaderboardId), text}) {
            deliveries.push_back({"RankGoogleServer.topReturn",
                                  {HostValue(id), HostValue(text)},
                                  {"save_google_Top_" + id}});
            deliveries.push_back({"RankGoogleServer.mySocreReturn",
                                  {HostValue(id), HostValue(text)},
                                  {"save_my_google_rank_" + id}});
        }
    }
    for (float height : oddHeights()) {
        deliveries.push_back({"AppActivity.BannerShow", {HostValue(height)}, {}});
    }
    return deliveries;
}

bool among(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string describe(const Delivery& delivery) {
    std::string text = delivery.callback + "(";
    for (const HostValue& argument : delivery.arguments) {
        const std::string shown = argument.describe();
        text += (text.back() == '(' ? "" : ", ") +
                (shown.size() > 40 ? shown.substr(0, 40) + "..." : shown);
    }
    return text + ")";
}

// Where the game is when the callbacks arrive, and the screen it must stay on.
struct Situation {
    const char* name;
    std::function<void(GameSession&, Player&)> reach;
    const char* screen;
    bool backKeyMoves = false; // the back key has a job here (it may open or close)
    // What the screen does after each delivery to read what it stored, and the keys that
    // work may write besides the delivery's own.
    std::function<void(GameSession&)> reread = {};
    std::vector<std::string> rereadWrites = {};
};

void reachMap(GameSession&, Player& player) {
    std::string error;
    ASSERT_TRUE(player.reachMap(error)) << error;
}

void startLevel(GameSession&, Player& player) {
    std::string error;
    ASSERT_TRUE(player.reachMap(error)) << error;
    ASSERT_TRUE(player.startCurrentLevel(error)) << error;
}

// Through the pause dialog, which the back key opens over a tutorial's overlay too.
void leaveLevel(GameSession& session) {
    session.back();
    ASSERT_TRUE(session.tapWhenReady({"PauseDialog", "exitgame"}));
    ASSERT_TRUE(session.waitUntil([] { return screen() == "SectionScene"; }, 10));
}

// Card play started and left, the leaderboard opened and closed: what the video, sign-in
// and banner callbacks were for is gone.
void leaveTargets(GameSession& session, Player& player) {
    startLevel(session, player);
    leaveLevel(session);
    ASSERT_TRUE(session.tapWhenReady({"SectionScene", "btn_rank"}));
    ASSERT_TRUE(session.tapWhenReady({"RankDialog", "btn_close"}));
    ASSERT_TRUE(session.waitUntil([&] { return session.find({"RankDialog"}) == nullptr; }, 5));
}

void openLeaderboard(GameSession& session, Player& player) {
    reachMap(session, player);
    ASSERT_TRUE(session.tapWhenReady({"SectionScene", "btn_rank"}));
    ASSERT_TRUE(session.waitUntil([&] { return session.find({"RankDialog"}) != nullptr; }, 5));
}

// The open leaderboard fills itself again from the cache, as after a sign-in; the host
// then answers its requests with the board as it stands.
void rereadLeaderboard(GameSession& session) {
    ASSERT_TRUE(session.deliver("RankGoogleServer.loginCallback", {HostValue("success")}));
    engine::Node* dialog = session.find({"RankDialog"});
    ASSERT_NE(dialog, nullptr) << "the leaderboard closed";
    auto* list = dynamic_cast<engine::ListView*>(dialog->findDescendant("list"));
    ASSERT_NE(list, nullptr);
    const std::string cached = RankUtil::getGoogleTop10(RankUtil::kLeaderboardId);
    EXPECT_EQ(list->itemCount(), parseRankEntries(cached, RankDialog::kMostRows).size())
        << "the leaderboard shows the entries it was sent";
}

const std::vector<std::string> kLeaderboardKeys = {
    "save_google_Top_" + std::string(RankUtil::kLeaderboardId),
    "save_my_google_rank_" + std::string(RankUtil::kLeaderboardId)};

const Situation kSituations[] = {
    {"while loading", [](GameSession& session, Player&) { session.wait(0.1); }, "LoadingScene"},
    {"on the map, nothing pending", reachMap, "SectionScene", true},
    {"in card play", startLevel, "GameScene", true},
    {"after card play and the rank dialog have gone", leaveTargets, "SectionScene", true},
    {"with the leaderboard open, showing what was delivered", openLeaderboard, "SectionScene", true,
     rereadLeaderboard, kLeaderboardKeys},
};

TEST(HostFaults, CallbacksAtTheWrongTimeOrWithOddArgumentsChangeNothingTheyShouldNot) {
    const std::vector<Delivery> deliveries = everyDelivery();
    for (const Situation& situation : kSituations) {
        SCOPED_TRACE(situation.name);
        desktop::testing::TemporaryDirectory dir;
        GameSession session(dir.path());
        ASSERT_TRUE(session.ok()) << session.error();
        Player player(session);
        situation.reach(session, player);
        ASSERT_EQ(screen(), situation.screen);

        for (const Delivery& delivery : deliveries) {
            SCOPED_TRACE(describe(delivery));
            if (delivery.callback == "AppActivity.onBackkeyPressed" && situation.backKeyMoves) {
                continue; // the back key is expected there: its own tests cover it
            }
            const Store before = storeNow();
            // Twice in a row, then the frames that deferred work (0.01 s) runs in.
            for (int time = 0; time < 2; ++time) {
                ASSERT_TRUE(session.deliver(delivery.callback, delivery.arguments));
            }
            if (situation.reread) {
                situation.reread(session);
            }
            session.wait(2 * GameSession::kFrame);
            EXPECT_EQ(screen(), situation.screen);
            const Store after = storeNow();
            for (const auto& [key, value] : after) {
                const bool allowed =
                    among(delivery.mayWrite, key) || among(situation.rereadWrites, key);
                const auto old = before.find(key);
                if (!allowed && (old == before.end() || old->second != value)) {
                    ADD_FAILURE() << "\"" << key << "\" changed from "
                                  << (old == before.end() ? "(none)" : old->second) << " to "
                                  << value.substr(0, 80);
                }
            }
            for (const auto& [key, value] : before) {
                if (!after.count(key)) {
                    ADD_FAILURE() << "\"" << key << "\" was removed";
                }
            }
        }
        // And the game goes on: back to the map, a level starts and is dealt.
        if (screen() == "GameScene") {
            leaveLevel(session);
        }
        if (session.find({"RankDialog"}) != nullptr) {
            ASSERT_TRUE(session.tapWhenReady({"RankDialog", "btn_close"}));
            ASSERT_TRUE(
                session.waitUntil([&] { return session.find({"RankDialog"}) == nullptr; }, 5));
        }
        std::string error;
        ASSERT_TRUE(player.reachMap(error)) << error;
        const std::optional<Player::Level> level = player.playCurrentLevel(error);
        EXPECT_TRUE(level) << error;
    }
}

TEST(HostFaults, AVideoPaysOnceForEachTimeTheGameShowedOne) {
    desktop::testing::TemporaryDirectory dir;
    GameSession session(dir.path());
    Player player(session);
    std::string error;
    ASSERT_TRUE(player.reachMap(error)) << error;
    // The host's own answer to the tap comes in the next frame; a second report of the same
    // video, and one for a video never shown, pay nothing.
    const int gold = Coin::getGold();
    ASSERT_TRUE(session.tapWhenReady({"SectionScene", "btn_video"}));
    ASSERT_TRUE(session.deliver("AdvertisementFactory.RewardedVideoComplete", {}));
    session.wait(3);
    const int paid = Coin::getGold() - gold;
    EXPECT_EQ(paid, 2000 + 10 * UserLevelData::getInstance()->getTotalStar());
    ASSERT_TRUE(session.deliver("AdvertisementFactory.RewardedVideoComplete", {}));
    session.wait(3);
    EXPECT_EQ(Coin::getGold(), gold + paid);
}

TEST(HostFaults, AnAdvertisementClosedTwiceChangesTheSceneOnce) {
    desktop::testing::TemporaryDirectory dir;
    GameSession session(dir.path());
    Player player(session);
    std::string error;
    ASSERT_TRUE(player.reachMap(error)) << error;
    const std::optional<Player::Level> first = player.playCurrentLevel(error);
    ASSERT_TRUE(first) << error;
    // On the map after the level: an advertisement closed twice more replaces nothing.
    engine::Scene* map = session.runningScene();
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(session.deliver("AdvertisementFactory.EnterAdvShowCompelete", {HostValue("")}));
        session.wait(0.5);
    }
    EXPECT_EQ(session.runningScene(), map);
}

} // namespace
