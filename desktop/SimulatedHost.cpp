/*
 * Stands in for the Java side by answering the game's calls in-process. The handlers that
 * install() registers return their result at once; in Auto mode some also queue a callback with
 * later(). The frame loop drives the other direction: deliverDue() takes out what has fallen due
 * and passes it to deliver(), which checks it against the callback table, logs it and runs it.
 * Both directions write to one log through note(), which takeLog() empties. The time last given to
 * deliverDue() is the clock from which new delays are counted.
 */
#include "desktop/SimulatedHost.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostRegistry.h"
#include "platform/JavaClasses.h"

#include <utility>

namespace desktop {

namespace {

using engine::HostValue;
using Arguments = std::span<const HostValue>;

constexpr const char* kTag = "host";

} // namespace

std::string describeCall(std::string_view name, std::span<const HostValue> arguments) {
    std::string out(name);
    out += '(';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += arguments[i].describe();
    }
    out += ')';
    return out;
}

SimulatedHost::SimulatedHost(HostSettings settings, const NativeCallbacks& callbacks)
    : m_settings(std::move(settings)), m_callbacks(callbacks) {}

void SimulatedHost::setFrameSize(float width, float height) {
    m_frameWidth = width;
    m_frameHeight = height;
}

float SimulatedHost::bannerHeight() const {
    return m_frameWidth > 0 && m_frameHeight / m_frameWidth > 1.8f ? 200.0f : 145.0f;
}

void SimulatedHost::note(std::string line) {
    engine::logDebug(kTag, line);
    // Dropped in blocks, so that a full log costs one move per kLogLines lines.
    if (m_log.size() == 2 * kLogLines) {
        m_log.erase(m_log.begin(), m_log.begin() + kLogLines);
        m_droppedLines += kLogLines;
    }
    m_log.push_back(std::move(line));
}

// Empties the log and resets the drop count, so the next take starts afresh. With 4500 lines
// noted, note() has dropped 2000 and holds 2500; 500 more go here, and the result is the line
// "(2500 earlier lines dropped)" followed by the last 2000.
std::vector<std::string> SimulatedHost::takeLog() {
    std::vector<std::string> lines = std::exchange(m_log, {});
    std::size_t dropped = std::exchange(m_droppedLines, 0);
    if (lines.size() > kLogLines) {
        const std::size_t excess = lines.size() - kLogLines;
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(excess));
        dropped += excess;
    }
    if (dropped > 0) {
        lines.insert(lines.begin(), "(" + std::to_string(dropped) + " earlier lines dropped)");
    }
    return lines;
}

// The delay counts from the start of the current frame, not from the moment of the call. With a
// delay of 0 the callback is already due, but it still waits for the next deliverDue().
void SimulatedHost::later(std::string name, std::vector<HostValue> arguments, double delay) {
    m_pending.push_back({std::move(name), std::move(arguments), m_now + delay});
}

void SimulatedHost::deliverDue(double now) {
    // Set before anything is delivered, so requests made by the callbacks below are timed from
    // this frame.
    m_now = now;
    std::vector<Pending> due;
    std::vector<Pending> waiting;
    for (Pending& pending : m_pending) {
        (pending.due <= now ? due : waiting).push_back(std::move(pending));
    }
    // The split is finished before the first delivery because a callback may call later(), which
    // appends to m_pending. Looping over that vector while delivering would invalidate the
    // iteration, and would also run new callbacks in the same frame.
    m_pending = std::move(waiting);
    for (const Pending& pending : due) {
        std::string error;
        // A refused callback is logged and dropped, not queued again, and the ones after it still
        // run.
        if (!deliver(pending.name, pending.arguments, error)) {
            note("callback " + describeCall(pending.name, pending.arguments) +
                 " not delivered: " + error);
        }
    }
}

bool SimulatedHost::deliver(std::string_view name, const std::vector<HostValue>& arguments,
                            std::string& error) {
    // Checked ahead of the log line, so a callback that is not accepted never appears in the log
    // as a delivered one.
    if (!m_callbacks.accepts(name, arguments, error)) {
        return false;
    }
    // Logged before it runs: what it causes comes after it in the log.
    note("callback " + describeCall(name, arguments));
    return m_callbacks.deliver(name, arguments, error);
}

void SimulatedHost::install(engine::HostRegistry& registry) {
    // Wraps an answer so that its call is logged, and registers it under the full class path. The
    // handler keeps its own copy of the name, since it outlives this function, and it holds
    // `this`, so it must not be called once the host is gone.
    auto add = [this, &registry](std::string_view javaClass, std::string_view method,
                                 std::string_view signature,
                                 std::function<HostValue(Arguments)> answer) {
        std::string name = std::string(javaClass) + "." + std::string(method);
        registry.registerHandler(std::string(kJavaPackagePath) + "/" + std::string(javaClass),
                                 method, signature,
                                 [this, name, answer = std::move(answer)](Arguments arguments) {
                                     // The answer runs first because the log line shows its
                                     // result; a void call is logged without an arrow.
                                     HostValue result = answer(arguments);
                                     std::string line = "call " + describeCall(name, arguments);
                                     if (result.type() != engine::HostType::Void) {
                                         line += " -> " + result.describe();
                                     }
                                     note(std::move(line));
                                     return result;
                                 });
    };
    // Shared by both full-screen advertisements, as it ignores its arguments. Mode and delay are
    // read at each call, so a change made through settings() applies from the next request on.
    auto adClosesLater = [this](Arguments) {
        if (autoMode()) {
            later("AdvertisementFactory.EnterAdvShowCompelete", {HostValue("")},
                  m_settings.adSeconds);
        }
        return HostValue();
    };

    // -- advertisements -------------------------------------------------------------------
    add("AdvertisementFactory", "_showfullScreenAdv", "()V", adClosesLater);
    add("AdvertisementFactory", "_showEnterfullAdv", "(Ljava/lang/String;)V", adClosesLater);
    add("AdvertisementFactory", "_loadRewardedVideoAd", "()V", [this](Arguments) {
        // With no videos available the request gets no callback at all, in line with
        // isRewardAdvLoad, which reads the same setting.
        if (autoMode() && m_settings.videosAvailable) {
            later("AdvertisementFactory.RewardedVideoAdvLoaded", {});
        }
        return HostValue();
    });
    add("AdvertisementFactory", "isRewardAdvLoad", "()Z",
        [this](Arguments) { return HostValue(m_settings.videosAvailable); });
    add("AdvertisementFactory", "_showRewardAdv", "()V", [this](Arguments) {
        if (autoMode()) {
            // Both fall due at the same time: asked for at 10 s with adSeconds 5, both are due at
            // 15 s. Only the order of these two lines puts the completion before the close.
            later("AdvertisementFactory.RewardedVideoComplete", {}, m_settings.adSeconds);
            later("AdvertisementFactory.RewardedVideoClose", {}, m_settings.adSeconds);
        }
        return HostValue();
    });
    add("AdvertisementFactory", "_showExitAdv", "()V", [](Arguments) { return HostValue(); });

    // -- activity -----------------------------------------------------------------------
    add("AppActivity", "_updateBanner", "()V", [this](Arguments) {
        if (autoMode()) {
            // The height is worked out at the request; a later setFrameSize() does not alter a
            // callback already queued.
            later("AppActivity.BannerShow", {HostValue(bannerHeight())});
        }
        return HostValue();
    });
    add("AppActivity", "getCurrentCountry", "()Ljava/lang/String;",
        [this](Arguments) { return HostValue(m_settings.country); });

    // -- app wall and log channel ---------------------------------------------------------
    add("AppWall_SDK", "IntentActivity", "()V", [](Arguments) { return HostValue(); });
    add("AppWall_SDK", "getNum", "()I",
        [this](Arguments) { return HostValue(m_settings.appWallCount); });
    add("AppWall_SDK", "cclog", "(Ljava/lang/String;)V", [](Arguments) { return HostValue(); });

    // -- leaderboard ------------------------------------------------------------------------
    add("RankGoogleServer", "commit", "(Ljava/lang/String;IZZ)V", [this](Arguments arguments) {
        // Stored in Script mode too, as no callback is involved. The two flags are not used,
        // though they show in the log line.
        m_leaderboard.commit(arguments[0].asString(), arguments[1].asInt());
        return HostValue();
    });
    add("RankGoogleServer", "getAllPlayerScore", "(Ljava/lang/String;)V",
        [this](Arguments arguments) {
            if (autoMode()) {
                const std::string& board = arguments[0].asString();
                // Set again on each request, before the board is read, so the directory is the one
                // in force now.
                m_leaderboard.setAvatarDirectory(engine::Files::instance().writableDirectory());
                // The scores are read now and travel with the callback, so a commit made before
                // its delivery is not in this answer.
                later("RankGoogleServer.topReturn",
                      {HostValue(board), HostValue(m_leaderboard.top(board))});
            }
            return HostValue();
        });
    add("RankGoogleServer", "getMyScore", "(Ljava/lang/String;)V", [this](Arguments arguments) {
        if (autoMode()) {
            const std::string& board = arguments[0].asString();
            m_leaderboard.setAvatarDirectory(engine::Files::instance().writableDirectory());
            later("RankGoogleServer.mySocreReturn",
                  {HostValue(board), HostValue(m_leaderboard.mine(board))});
        }
        return HostValue();
    });
    add("RankGoogleServer", "loginRankCallback", "()V", [this](Arguments) {
        if (autoMode()) {
            later("RankGoogleServer.loginCallback", {HostValue("success")});
        }
        return HostValue();
    });
}

} // namespace desktop
