// The native callbacks of the host, delivered at any moment of a running game with any
// strings, between taps, back keys, level starts and frames.
//
// Input: a sequence of operations, one byte each followed by what it needs:
//   0-8   deliver callback n (in the order of kCallbacks); each string argument is a length
//         byte (255: 100 000 bytes) and its bytes; a float argument is 4 bytes
//   9     a byte n: n frames of 1/60 s
//   10    a byte n: tap the n-th of a few named buttons, when it shows
//   11    the back key
//   12    a byte n: start level 1 + n straight from the map
//   13    the app leaves the screen or comes back
// Half of the string arguments cross as Java strings would (UTF-8 to UTF-16 and back).
//
// Promises checked: nothing crashes; no callback but the rewarded video's pays or takes
// gold; a scene is always running. The game keeps running from one input to the next (a
// launch per input would be too slow to fuzz), so a finding may need the inputs before it.

#include "FuzzSupport.h"
#include "desktop/Game.h"
#include "desktop/GameRun.h"
#include "desktop/NativeCallbacks.h"
#include "desktop/SceneQuery.h"
#include "desktop/SimulatedHost.h"
#include "engine/audio/SilentAudio.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HostRegistry.h"
#include "engine/platform/Utf16.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/storage/Settings.h"
#include "engine/testing/HeadlessDriver.h"
#include "platform/RankUtil.h"

#include <cstring>
#include <memory>

namespace {

using engine::HostType;
using engine::HostValue;

const char* const kCallbacks[] = {
    "AdvertisementFactory.RewardedVideoComplete",
    "AdvertisementFactory.RewardedVideoAdvLoaded",
    "AdvertisementFactory.RewardedVideoClose",
    "AdvertisementFactory.EnterAdvShowCompelete",
    "AppActivity.onBackkeyPressed",
    "AppActivity.BannerShow",
    "RankGoogleServer.loginCallback",
    "RankGoogleServer.topReturn",
    "RankGoogleServer.mySocreReturn",
};
const char* const kButtons[] = {"btn_rank",  "btn_signin", "btn_task",    "btn_close", "btn_bonus",
                                "btn_video", "btn_play",   "btn_next",    "btn_tomap", "btn_spin",
                                "btn_retry", "btn_replay", "btn_collect", "btn_app"};

struct Game {
    desktop::NativeCallbacks callbacks;
    std::unique_ptr<desktop::SimulatedHost> host;
    std::unique_ptr<desktop::GameRun> run;
    bool focused = true;

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            run->frame(1.0f / 60);
        }
    }
};

Game& game() {
    static Game* made = [] {
        auto* g = new Game;
        engine::SilentAudio::install();
        engine::Clock::setOverrideMillis(1766491200000);
        desktop::game::addNativeCallbacks(g->callbacks);
        g->host = std::make_unique<desktop::SimulatedHost>(desktop::HostSettings{}, g->callbacks);
        g->host->install(engine::HostRegistry::install());
        desktop::RunSettings settings;
        settings.dataDirectory = fuzz::scratch() / "data";
        settings.clockFollowsGameTime = true;
        g->run = std::make_unique<desktop::GameRun>(settings, *g->host);
        fuzz::require(g->run->ok(), "the game starts");
        for (int frame = 0; frame < 60 * 10 && !desktop::game::readyForLevel(); ++frame) {
            g->frames(1);
        }
        fuzz::require(desktop::game::readyForLevel(), "the map shows");
        return g;
    }();
    return *made;
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    [[nodiscard]] bool done() const { return m_at >= m_size; }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string text() {
        const std::size_t length = byte();
        if (length == 255) {
            return std::string(100000, static_cast<char>(byte()));
        }
        const std::size_t take = std::min(length, m_size - std::min(m_at, m_size));
        std::string out(reinterpret_cast<const char*>(m_data) + m_at, take);
        m_at += take;
        return out;
    }
    float number() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits = bits << 8 | byte();
        }
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

void deliver(Game& g, std::size_t index, Reader& in) {
    const desktop::NativeCallbacks::Callback* callback = g.callbacks.find(kCallbacks[index]);
    fuzz::require(callback != nullptr, "the game exports every callback");
    std::vector<HostValue> arguments;
    for (HostType type : callback->parameters) {
        if (type == HostType::Float) {
            arguments.emplace_back(in.number());
        } else {
            std::string text = in.text();
            if (in.byte() % 2 == 0) {
                text = engine::utf16ToUtf8(engine::utf8ToUtf16(text));
            }
            arguments.emplace_back(std::move(text));
        }
    }
    const int gold = engine::Settings::instance().getInt("Coin_Save", 15000);
    std::string error;
    fuzz::require(g.callbacks.deliver(kCallbacks[index], arguments, error), "a callback runs");
    if (index != 0) {
        fuzz::require(engine::Settings::instance().getInt("Coin_Save", 15000) == gold,
                      "only the rewarded video pays gold");
    }
}

void tap(std::uint8_t choice) {
    std::string error;
    engine::Node* node = desktop::findNode({kButtons[choice % std::size(kButtons)]}, error);
    if (node == nullptr || !node->isVisibleInTree()) {
        return;
    }
    const engine::Vec2 point = engine::HeadlessDriver::windowPointOf(*node);
    engine::Director::instance().touchDispatcher().touchBegan(0, point);
    engine::Director::instance().touchDispatcher().touchEnded(0, point);
}

// Leaderboard caches of other identifiers would pile up from input to input.
void dropForeignCaches() {
    engine::Settings& settings = engine::Settings::instance();
    for (const engine::Settings::Entry& entry : settings.entries()) {
        const bool cache = entry.key.rfind("save_google_Top_", 0) == 0 ||
                           entry.key.rfind("save_my_google_rank_", 0) == 0;
        if (cache && entry.key.find(RankUtil::kLeaderboardId) == std::string::npos) {
            settings.remove(entry.key);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    Game& g = game();
    Reader in(data, size);
    for (int operations = 0; operations < 64 && !in.done(); ++operations) {
        const std::uint8_t op = in.byte() % 14;
        if (op < std::size(kCallbacks)) {
            deliver(g, op, in);
        } else if (op == 9) {
            g.frames(in.byte() % 120);
        } else if (op == 10) {
            tap(in.byte());
        } else if (op == 11) {
            engine::Director::instance().keyDispatcher().keyPressed(engine::KeyCode::Back);
            engine::Director::instance().keyDispatcher().keyReleased(engine::KeyCode::Back);
        } else if (op == 12) {
            std::string error;
            if (desktop::game::readyForLevel()) {
                (void)desktop::game::openLevel(1 + in.byte(), error);
            }
        } else {
            g.focused = !g.focused;
            g.run->setFocused(g.focused);
        }
    }
    if (!g.focused) {
        g.focused = true;
        g.run->setFocused(true);
    }
    g.frames(2);
    fuzz::require(engine::Director::instance().runningScene() != nullptr, "a scene runs");
    dropForeignCaches();
    (void)g.host->takeLog();
    return 0;
}
