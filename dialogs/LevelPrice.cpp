#include "dialogs/LevelPrice.h"

#include "data/swCsvMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextAtlas.h"
#include "progress/Coin.h"
#include "progress/UserData.h"

#include <algorithm>
#include <cstdint>
#include <string>

int levelPrice(int level) {
    return std::max(0, swCsvMgr::CreateInstance()->GetCsvsection()->Getgold(level));
}

void showLevelPrice(engine::Node* button, int level) {
    if (button == nullptr) {
        return;
    }
    if (auto* number = dynamic_cast<engine::TextAtlas*>(button->childByName("num"))) {
        number->setText(std::to_string(levelPrice(level)));
    }
    if (!UserData::getInstance()->hasTicket(1)) {
        return;
    }
    for (const char* name : {"cost", "gold", "num"}) {
        if (engine::Node* part = button->childByName(name)) {
            part->setVisible(false);
        }
    }
    if (engine::Node* free = button->childByName("free")) {
        free->setVisible(true);
    }
}

LevelPayment payForLevel(int level) {
    UserData* user = UserData::getInstance();
    if (user->hasTicket(1)) {
        user->useTicket(1);
        return LevelPayment::Ticket;
    }
    const auto price = static_cast<std::uint32_t>(levelPrice(level));
    if (Coin::hasGold(price) && Coin::useGold(price)) {
        return LevelPayment::Gold;
    }
    return LevelPayment::None;
}

void refundLevel(int level, LevelPayment payment) {
    switch (payment) {
    case LevelPayment::Ticket:
        UserData::getInstance()->addTicket(1);
        break;
    case LevelPayment::Gold:
        Coin::addGold(static_cast<std::uint32_t>(levelPrice(level)));
        break;
    case LevelPayment::None:
        break;
    }
}
