/*
 * Connects the card game's state to named nodes of the scene layout and to the player's stores.
 * The displays look up their node through findNode on each call and do nothing when it is missing,
 * so they can run on a layout without that node. Gold and achievements go the other way, from a
 * finished operation into Coin and TaskData.
 */
#include "game/GameBase.h"

#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/Poker.h"
#include "progress/Coin.h"
#include "progress/TaskData.h"

#include <string>

std::vector<Poker*> GameBase::faceUpCards() const {
    std::vector<Poker*> cards;
    if (m_pokerArea == nullptr) {
        return cards;
    }
    for (engine::Node* child : m_pokerArea->children()) {
        auto* card = dynamic_cast<Poker*>(child);
        if (card != nullptr && card->isPositive()) {
            cards.push_back(card);
        }
    }
    return cards;
}

engine::Node* GameBase::findNode(std::string_view name) const {
    if (m_root == nullptr) {
        return nullptr;
    }
    // A direct child wins over a deeper node of the same name.
    if (engine::Node* child = m_root->childByName(name)) {
        return child;
    }
    return m_root->findDescendant(name);
}

void GameBase::setPoolAreaNull(bool show) {
    setNodeVisible(findNode("endgame"), show);
    setNodeVisible(findNode("addpokerbtn"), show);
}

void GameBase::showVideoBtn() {
    setNodeVisible(findNode("btn_video"), true);
}

void GameBase::updateCoin(bool animate) {
    engine::Node* gold = findNode("goldback");
    engine::Node* label = gold != nullptr ? gold->childByName("num") : nullptr;
    if (label == nullptr) {
        return;
    }
    // A label that is no TextAtlas cannot count up, so it gets the final number at once even with
    // animate.
    auto* digits = dynamic_cast<engine::TextAtlas*>(label);
    if (animate && digits != nullptr) {
        showGoldEffectFun(digits, Coin::getGold());
        return;
    }
    // A count still running under this tag would otherwise write over the number set below.
    label->stopActionsByTag(kEffectActionTag);
    setLabelText(label, std::to_string(Coin::getGold()));
}

void GameBase::clearCombo() {
    engine::Node* task = findNode("taskbg");
    if (task == nullptr) {
        return;
    }
    for (int i = 0; i < m_game->task().current().combo; ++i) {
        if (auto* marker =
                dynamic_cast<engine::ImageView*>(task->childByName("combo" + std::to_string(i)))) {
            marker->loadTexture("jianli_1.png");
        }
    }
}

void GameBase::passOnGold(int gold) {
    // The check comes before the cast, which would turn a negative amount into a huge unsigned
    // one.
    if (gold > 0) {
        Coin::addGold(static_cast<std::uint32_t>(gold));
    }
}

void GameBase::passOnStoreChanges(const StoreChanges& changes) {
    TaskData* achievements = TaskData::getInstance();
    for (int k = 0; k < changes.combosOfFour; ++k) {
        achievements->add4CombosTimes(1);
    }
    if (changes.usedWildCard) {
        achievements->setUseWildpoker(true);
    }
    if (changes.boughtExtraStock) {
        achievements->setBuyPoker(true);
    }
}

void GameBase::guideLeveldel(int n) {
    if (n == 1 && m_root != nullptr) {
        m_root->removeChildByName("layerGuide");
    }
}
