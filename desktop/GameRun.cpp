#include "desktop/GameRun.h"

#include "desktop/Game.h"
#include "desktop/SimulatedHost.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "engine/storage/Settings.h"

#include <cmath>

namespace desktop {

namespace {

constexpr const char* kTag = "desktop";

} // namespace

GameRun::GameRun(RunSettings settings, SimulatedHost& host)
    : m_settings(std::move(settings)), m_host(host) {
    engine::Files::instance().setWritableDirectory(m_settings.dataDirectory);
    // A damaged store is kept aside (the log says where) and the game starts on a new one:
    // refusing to start would leave the player nothing, and using it would lose writes.
    if (!engine::Settings::instance().open(m_settings.dataDirectory / kStoreFile,
                                           engine::Settings::Durability::ProcessCrash,
                                           engine::Settings::OnDamage::SetAside)) {
        m_error =
            "the settings store cannot be opened: " + engine::Settings::instance().lastError();
        return;
    }
    m_host.dropPending();
    m_host.setFrameSize(m_settings.frameSize.width, m_settings.frameSize.height);

    engine::Director& director = engine::Director::instance();
    director.reset();
    director.setFrameSize(m_settings.frameSize);
    m_appMade = true;
    if (!game::launch(m_error)) {
        if (m_error.empty()) {
            m_error = "the game did not start";
        }
        return;
    }
    m_launched = true;
}

GameRun::~GameRun() {
    // Scenes exit first (their exits may still store values), then the application
    // object goes, and the store closes last.
    engine::Director::instance().reset();
    if (m_appMade) {
        game::end();
    }
    m_host.dropPending();
    engine::Settings::instance().close();
}

void GameRun::frame(float dt) {
    if (!m_launched) {
        return;
    }
    if (m_settings.clockFollowsGameTime) {
        m_clockCarryMillis += static_cast<double>(dt) * 1000.0;
        double whole = std::floor(m_clockCarryMillis);
        m_clockCarryMillis -= whole;
        engine::Clock::advanceOverride(static_cast<std::int64_t>(whole));
    }
    if (!m_focused) {
        return; // the wall clock goes on; the game and its host callbacks wait
    }
    m_host.deliverDue(m_time);
    engine::Director::instance().stepFrame(dt);
    m_time += dt;
    openPendingLevel();
}

void GameRun::setFocused(bool focused) {
    if (focused == m_focused || !m_launched) {
        m_focused = focused;
        return;
    }
    m_focused = focused;
    if (focused) {
        game::enterForeground();
    } else {
        game::enterBackground();
    }
}

void GameRun::openPendingLevel() {
    if (!m_settings.level) {
        return;
    }
    if (!game::readyForLevel()) {
        return;
    }
    int level = *m_settings.level;
    m_settings.level.reset();
    std::string error;
    if (!game::openLevel(level, error)) {
        engine::logError(kTag, "level " + std::to_string(level) + " not opened: " + error);
    }
}

} // namespace desktop
