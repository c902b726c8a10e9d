/*
 * Drives the game frame by frame from test code, in place of a window and a real player. Time
 * passes through m_run->frame(), which the waits call repeatedly and tap() and back() call once
 * after their input. Taps go from a path of names to a node, then to a point in the window, then
 * to the Director's touch dispatcher. The clock, the random generator, the host registry and the
 * Director are reached through static calls, so two sessions alive in one process would interfere
 * with each other.
 */
#include "GameSession.h"

#include "desktop/Game.h"
#include "desktop/SceneQuery.h"
#include "engine/audio/SilentAudio.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HostRegistry.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Widget.h"

#include <cmath>
#include <optional>

GameSession::GameSession(std::filesystem::path dataDirectory, std::int64_t startMillis)
    : m_dataDirectory(std::move(dataDirectory)) {
    // Clock, seed and host are all in place before launch() builds the run, so even the first code
    // the run executes sees the fixed time and the same random sequence.
    engine::Clock::setOverrideMillis(startMillis);
    engine::seedRandom(1);
    desktop::game::addNativeCallbacks(m_callbacks);
    m_host = std::make_unique<desktop::SimulatedHost>(desktop::HostSettings{}, m_callbacks);
    m_host->install(engine::HostRegistry::install());
    launch();
}

GameSession::~GameSession() {
    // The run goes before the registry is renewed and the clock released, so its shutdown still
    // happens under the conditions it ran in.
    m_run.reset();
    engine::HostRegistry::install();
    engine::Clock::setOverrideMillis(std::nullopt);
}

void GameSession::launch() {
    // The old run is destroyed first: assigning the new one alone would build it while the old one
    // still had the same data directory in use.
    m_run.reset();
    engine::SilentAudio::install();
    desktop::RunSettings settings;
    settings.dataDirectory = m_dataDirectory;
    settings.clockFollowsGameTime = true;
    m_run = std::make_unique<desktop::GameRun>(settings, *m_host);
}

std::string GameSession::error() const {
    return m_run == nullptr ? "no run" : m_run->error();
}

void GameSession::wait(double seconds, float dt) {
    // Rounded, because the quotient can fall just short of a whole number: 0.1 s at 1/60 gives 6
    // frames. A wait shorter than half a frame still runs one.
    const long frames = std::max(1L, std::lround(seconds / dt));
    for (long i = 0; i < frames; ++i) {
        m_run->frame(dt);
    }
}

bool GameSession::waitUntil(const std::function<bool()>& done, double seconds, float dt) {
    for (double waited = 0; waited <= seconds; waited += dt) {
        if (done()) {
            return true;
        }
        m_run->frame(dt);
    }
    // The last frame may have made the condition true after the loop's final check. With `seconds`
    // at 0 this means one check, one frame and one more check.
    return done();
}

engine::Node* GameSession::find(const std::vector<std::string>& path) const {
    std::string error;
    return desktop::findNode(path, error);
}

std::string GameSession::layers() const {
    std::string text;
    if (runningScene() != nullptr) {
        for (const engine::Node* child : runningScene()->children()) {
            text += (text.empty() ? "" : ", ") + child->name() + " " +
                    std::to_string(child->localZOrder());
        }
    }
    return text;
}

std::string GameSession::describe(const std::vector<std::string>& path) const {
    const engine::Node* node = path.empty() ? runningScene() : find(path);
    return node == nullptr ? "(not there)" : desktop::describeNodeTree(*node);
}

bool GameSession::canTap(const engine::Node* node) const {
    if (node == nullptr || !node->isVisibleInTree()) {
        return false;
    }
    const auto* widget = dynamic_cast<const engine::Widget*>(node);
    if (widget != nullptr && !widget->isTouchEnabled()) {
        return false;
    }
    // Nothing laid over the scene above the node's own layer takes the touch first (a
    // coin shower holds every touch until its coins have fallen).
    const engine::Node* layer = node;
    // Climbs to the ancestor directly below the running scene, since layers are compared by z only
    // among siblings there.
    while (layer->parent() != nullptr && layer->parent() != runningScene()) {
        layer = layer->parent();
    }
    const engine::Vec2 point =
        engine::Director::instance().windowToDesign(engine::HeadlessDriver::windowPointOf(*node));
    bool above = false;
    for (const engine::Node* child : runningScene()->children()) {
        if (child == layer) {
            above = true;
            continue;
        }
        const auto* cover = dynamic_cast<const engine::Widget*>(child);
        // On equal z the later sibling lies on top. With the node's layer at z 0, a sibling at z 0
        // covers it only when it comes after it in the list; one before it needs z 1 or more.
        const bool later = above ? child->localZOrder() >= layer->localZOrder()
                                 : child->localZOrder() > layer->localZOrder();
        if (later && cover != nullptr && cover->isVisibleInTree() && cover->isTouchEnabled() &&
            cover->hitTest(point)) {
            return false;
        }
    }
    return true;
}

void GameSession::tap(const engine::Node& node) {
    // Taken once, so down and up land on the same spot, and the node is not needed again if the
    // touch removes it.
    const engine::Vec2 point = engine::HeadlessDriver::windowPointOf(node);
    engine::Director::instance().touchDispatcher().touchBegan(0, point);
    engine::Director::instance().touchDispatcher().touchEnded(0, point);
    m_run->frame(kFrame);
}

bool GameSession::tapWhenReady(const std::vector<std::string>& path, double seconds) {
    // Dialogs pop in: a button is ready once nothing above it moves and it stays put.
    std::optional<engine::Vec2> last;
    const bool ready = waitUntil(
        [&] {
            const engine::Node* node = find(path);
            if (!canTap(node)) {
                last.reset();
                return false;
            }
            for (const engine::Node* above = node; above != nullptr; above = above->parent()) {
                if (above->runningActionCount() > 0) {
                    // Forgetting the position makes the stillness check start over, so a point
                    // from before the movement cannot match by chance.
                    last.reset();
                    return false;
                }
            }
            const engine::Vec2 point = engine::HeadlessDriver::windowPointOf(*node);
            // Needs the same point in two successive checks, so at least one frame passes before a
            // tap.
            const bool still = last && *last == point;
            last = point;
            return still;
        },
        seconds);
    if (!ready) {
        return false;
    }
    // Looked up again, as the condition keeps its node to itself; no frame has run since it held,
    // so the node is still there.
    tap(*find(path));
    return true;
}

void GameSession::back() {
    engine::Director::instance().keyDispatcher().keyPressed(engine::KeyCode::Back);
    engine::Director::instance().keyDispatcher().keyReleased(engine::KeyCode::Back);
    m_run->frame(kFrame);
}

bool GameSession::deliver(const std::string& name,
                          const std::vector<engine::HostValue>& arguments) {
    std::string error;
    // Unlike tap() and back(), no frame follows: a caller must wait() before it sees work the
    // callback deferred.
    return m_host->deliver(name, arguments, error);
}

void GameSession::restart() {
    // The host, the clock and the random sequence carry on from where they stood; only the
    // constructor sets them to their starting values.
    launch();
}

void GameSession::advanceClock(std::int64_t millis) {
    engine::Clock::advanceOverride(millis);
}

engine::Scene* GameSession::runningScene() const {
    return engine::Director::instance().runningScene();
}
