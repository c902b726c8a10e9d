/*
 * Keeps the gold as one integer in the settings store; each change reads the balance and writes it
 * back, starting from the new-player amount.
 */
#include "progress/Coin.h"

#include "engine/storage/Settings.h"
#include "progress/BalanceCheck.h"
#include "progress/SaturatingAdd.h"

namespace {

constexpr const char* kGoldKey = "Coin_Save";
constexpr int kNewPlayerGold = 15000;

} // namespace

int Coin::getGold() {
    return engine::Settings::instance().getInt(kGoldKey, kNewPlayerGold);
}

void Coin::addGold(std::uint32_t n) {
    engine::Settings::instance().setInt(kGoldKey, saturatingAdd(getGold(), n));
}

bool Coin::hasGold(std::uint32_t n) {
    return balanceCovers(getGold(), n);
}

bool Coin::useGold(std::uint32_t n) {
    if (!hasGold(n)) {
        return false;
    }
    // hasGold has ruled out a balance below n, so the unsigned subtraction cannot wrap.
    engine::Settings::instance().setInt(kGoldKey, static_cast<int>(getGold() - n));
    return true;
}
