/*
 * Keeps the player's counters and flags in the settings store, with no copy in memory that could
 * go stale. Getters fall back to 0, or to true for the two daily flags, when a key was never
 * written. Opened chests are the exception: init() loads them into a list, queries search that
 * list, and a change writes it back whole. So init() must run before a chest is marked, or the
 * save would replace the stored ids with the new one alone.
 */
#include "progress/UserData.h"

#include "data/StringConvert.h"
#include "engine/storage/Settings.h"
#include "progress/BalanceCheck.h"
#include "progress/IdList.h"
#include "progress/SaturatingAdd.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

constexpr const char* kTicketKey = "save_ticket";
constexpr const char* kWildPokerKey = "save_wildpoker";
constexpr const char* kReduceTimeKey = "save_reduce_time";
constexpr const char* kBonusReciveTimeKey = "save_bonus_recive_time";
constexpr const char* kChallengeNumKey = "save_challenge_num";
constexpr const char* kGameTimesKey = "save_game_times";
constexpr const char* kFirstLoginTodayKey = "save_sign_reward";
constexpr const char* kSignRewardKey = "save_signin_reward";
constexpr const char* kRewardedTreasureKey = "save_rewarded_treasure_list";

engine::Settings& store() {
    return engine::Settings::instance();
}

int readInt(const char* key) {
    return store().getInt(key, 0);
}

// 2147483640 stored plus 10 gives 2147483647, not a negative number.
void addInt(const char* key, std::uint32_t n) {
    store().setInt(key, saturatingAdd(readInt(key), n));
}

} // namespace

UserData* UserData::inst = nullptr;

// Returns null when the allocation fails. A new object has no chests loaded and no wheel offer
// until init().
UserData* UserData::getInstance() {
    if (inst == nullptr) {
        inst = new (std::nothrow) UserData();
    }
    return inst;
}

bool UserData::init() {
    readRewardedTreasureList();
    m_runWheelOffer = true;
    return true;
}

// Reads and clears the offer in one step, so a second call gets false until init() arms it again.
bool UserData::takeRunWheelOffer() {
    return std::exchange(m_runWheelOffer, false);
}

int UserData::getTicket() const {
    return readInt(kTicketKey);
}
void UserData::addTicket(std::uint32_t n) {
    addInt(kTicketKey, n);
}
bool UserData::hasTicket(std::uint32_t n) const {
    return balanceCovers(getTicket(), n);
}
// A request the balance does not cover is dropped silently, so callers that need to know ask
// hasTicket first.
void UserData::useTicket(std::uint32_t n) {
    if (hasTicket(n)) {
        // The subtraction is unsigned because n is; the check above keeps n within the balance, so
        // 5 tickets less 2 store 3.
        store().setInt(kTicketKey, static_cast<int>(getTicket() - n));
    }
}

int UserData::getWildPoker() const {
    return readInt(kWildPokerKey);
}
void UserData::addWildPoker(std::uint32_t n) {
    addInt(kWildPokerKey, n);
}
bool UserData::hasWildPoker(std::uint32_t n) const {
    return balanceCovers(getWildPoker(), n);
}
void UserData::useWildPoker(std::uint32_t n) {
    store().setInt(kWildPokerKey, static_cast<int>(getWildPoker() - n));
}

int UserData::getReduceTime() const {
    return readInt(kReduceTimeKey);
}
void UserData::setReduceTime(int moment) {
    store().setInt(kReduceTimeKey, moment);
}
int UserData::getBonusReciveTime() const {
    return readInt(kBonusReciveTimeKey);
}
void UserData::setBonusReciveTime(int moment) {
    store().setInt(kBonusReciveTimeKey, moment);
}

int UserData::getChallengeNum() const {
    return readInt(kChallengeNumKey);
}
void UserData::setChallengeNum(int n) {
    store().setInt(kChallengeNumKey, n);
}
void UserData::addChallengeNum(std::uint32_t n) {
    addInt(kChallengeNumKey, n);
}

int UserData::getGameTimes() const {
    return readInt(kGameTimesKey);
}
void UserData::setGameTimes(int n) {
    store().setInt(kGameTimesKey, n);
}
void UserData::addGameTimes(std::uint32_t n) {
    addInt(kGameTimesKey, n);
}

bool UserData::getFirstLoginToday() const {
    return store().getBool(kFirstLoginTodayKey, true);
}
void UserData::setFirstLoginToday(bool flag) {
    store().setBool(kFirstLoginTodayKey, flag);
}
bool UserData::getSignReward() const {
    return store().getBool(kSignRewardKey, true);
}
void UserData::setSignReward(bool flag) {
    store().setBool(kSignRewardKey, flag);
}

void UserData::readRewardedTreasureList() {
    // Without this a second load from an empty store would keep the earlier chests.
    m_rewardedTreasures.clear();
    std::string text = store().getString(kRewardedTreasureKey, "");
    if (!text.empty()) {
        StringToIntVec(text, '|', m_rewardedTreasures);
    }
}

void UserData::saveRewardedTreasureList() const {
    store().setString(kRewardedTreasureKey, joinIds(m_rewardedTreasures));
}

void UserData::setRewardedTreasure(int id, bool opened) {
    // Marking an opened chest again adds no second entry, but the list is still saved.
    setIdInList(m_rewardedTreasures, id, opened);
    saveRewardedTreasureList();
}

bool UserData::getRewardedTreasure(int id) const {
    return std::find(m_rewardedTreasures.begin(), m_rewardedTreasures.end(), id) !=
           m_rewardedTreasures.end();
}
