/*
 * Charges for a level and undoes the charge: the LevelPayment that payForLevel returns must go
 * back to refundLevel with the same level, since nothing here remembers it.
 */
#include "progress/LevelPayment.h"

#include "data/swCsvMgr.h"
#include "progress/Coin.h"
#include "progress/UserData.h"

#include <algorithm>
#include <cstdint>

int levelPrice(int level) {
    return std::max(0, swCsvMgr::CreateInstance()->GetCsvsection()->Getgold(level));
}

LevelPayment payForLevel(int level) {
    UserData* user = UserData::getInstance();
    if (user->hasTicket(1)) {
        user->useTicket(1);
        return LevelPayment::Ticket;
    }
    // levelPrice never returns a negative number, so the cast cannot turn one into a huge price.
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
        // The price is looked up again, so it must not have changed since the payment.
        Coin::addGold(static_cast<std::uint32_t>(levelPrice(level)));
        break;
    case LevelPayment::None:
        break;
    }
}
