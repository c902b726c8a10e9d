// The back key in card play: what it does depends on the dialog open over the game.

#include "app/BaseDialog.h"
#include "app/SceneFactory.h"
#include "dialogs/ChallengeEnd.h"
#include "dialogs/ChallengeStrak.h"
#include "dialogs/ChallengeWin.h"
#include "dialogs/FailDialog.h"
#include "dialogs/PauseDialog.h"
#include "dialogs/WinDialog.h"
#include "dialogs/WinDialogChallenge.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameBase.h"

namespace {

enum class BackKeyAction {
    OpenPause,  // nothing open: the pause dialog opens
    CloseOpen,  // the open dialog closes
    LeaveToMap, // the game is over: the map replaces it
    AskDialog,  // the open dialog decides (a challenge's goals or its won goals)
};

struct DialogBackKey {
    const char* dialog;
    BackKeyAction action;
};

// Looked up in this order on the running scene: an end dialog wins over anything else.
constexpr DialogBackKey kDialogBackKeys[] = {
    {WinDialog::kName, BackKeyAction::LeaveToMap},
    {FailDialog::kName, BackKeyAction::LeaveToMap},
    {WinDialogChallenge::kName, BackKeyAction::LeaveToMap},
    {ChallengeEnd::kName, BackKeyAction::LeaveToMap},
    {ChallengeWin::kName, BackKeyAction::AskDialog},
    {ChallengeStrak::kName, BackKeyAction::AskDialog},
    {"PauseDialog", BackKeyAction::CloseOpen},
};

struct OpenDialog {
    BackKeyAction action = BackKeyAction::OpenPause;
    engine::Node* dialog = nullptr;
};

// The first dialog of the list that is open on `scene`, and what the back key does over it.
OpenDialog openDialogOn(engine::Scene& scene) {
    for (const DialogBackKey& entry : kDialogBackKeys) {
        if (engine::Node* dialog = scene.childByName(entry.dialog)) {
            return {entry.action, dialog};
        }
    }
    return {};
}

} // namespace

void GameBase::onKeyReleased(engine::KeyCode keyCode) {
    if (keyCode == engine::KeyCode::Back) {
        handleBackKey(BackKeyPresses::Source::KeyListener);
    }
}

void GameBase::onKeyPressedDoing() {
    handleBackKey(BackKeyPresses::Source::Host);
}

void GameBase::handleBackKey(BackKeyPresses::Source source) {
    engine::Director& director = engine::Director::instance();
    if (!m_backKeyPresses.isNewPress(source, director.elapsedTime()) || m_leavingForMap) {
        return;
    }
    engine::Scene* running = director.runningScene();
    if (running == nullptr) {
        return;
    }
    const OpenDialog open = openDialogOn(*running);
    switch (open.action) {
    case BackKeyAction::LeaveToMap:
        if (engine::Scene* map = SceneFactory::createMap()) {
            m_leavingForMap = true;
            director.replaceSceneWithFade(map, 0.5f);
        }
        return;
    case BackKeyAction::CloseOpen:
        if (auto* dialog = dynamic_cast<BaseDialog*>(open.dialog)) {
            dialog->dialogClose();
        }
        return;
    case BackKeyAction::AskDialog:
        if (auto* dialog = dynamic_cast<BaseDialog*>(open.dialog)) {
            dialog->key_back();
        }
        return;
    case BackKeyAction::OpenPause:
        openPauseDialog();
        return;
    }
}

void GameBase::openPauseDialog() {
    engine::Scene* running = engine::Director::instance().runningScene();
    if (running == nullptr) {
        return;
    }
    if (PauseDialog* dialog = PauseDialog::create(m_section)) {
        running->addChild(dialog);
    } else {
        engine::logError("GameScene", "the pause dialog could not be opened");
    }
}
