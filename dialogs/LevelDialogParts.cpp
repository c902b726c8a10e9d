/*
 * Helpers shared by the level dialogs: look-ups and changes that tolerate a missing layout node,
 * and a paid start that explains a refusal for lack of money. They keep no state of their own.
 */
#include "dialogs/LevelDialogParts.h"

#include "app/BaseDialog.h"
#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "dialogs/MapTarget.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "progress/Coin.h"
#include "progress/UserData.h"

#include <algorithm>
#include <utility>

namespace leveldialog {

engine::Node* findPart(const engine::Node* root, const char* name) {
    return root == nullptr ? nullptr : root->findDescendant(name);
}

void onTouchEnd(engine::Node* node, engine::Widget::TouchCallback handler) {
    // The cast yields nullptr for a missing node and also for one of another type, so both are
    // skipped.
    if (auto* widget = dynamic_cast<engine::Widget*>(node)) {
        widget->setTouchEnabled(true);
        widget->setTouchCallback(std::move(handler));
    }
}

void setPicture(engine::Node* image, const char* frame) {
    if (auto* picture = dynamic_cast<engine::ImageView*>(image)) {
        picture->loadTexture(frame);
    }
}

int sectionGold(int levelId) {
    return swCsvMgr::CreateInstance()->GetCsvsection()->Getgold(levelId);
}

bool startOrToast(BaseDialog& dialog, int levelId) {
    // Judged before gotoLevel can change the wallet. A negative price counts as 0, because the
    // cast alone would turn -1 into 4294967295.
    const bool canPay =
        UserData::getInstance()->hasTicket(1) ||
        Coin::hasGold(static_cast<std::uint32_t>(std::max(0, sectionGold(levelId))));
    if (dialog.gotoLevel(levelId)) {
        return true;
    }
    if (!canPay && !dialog.isClosing()) {
        toastLayer(dialog.panel(), getLanguageString(1));
    }
    return false;
}

void releaseMapLock() {
    if (MapTarget* map = runningMap()) {
        map->setLock(false);
    }
}

} // namespace leveldialog
