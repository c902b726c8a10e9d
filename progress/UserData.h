#pragma once

#include <cstdint>
#include <vector>

// The player's counters other than gold: tickets, wild cards, the hourly-bonus timers, the
// challenge and game counts, the two daily flags and the opened treasure chests.
//
// Every counter is read from and written to the store on each call. Only the list of
// opened chests is held in memory (loaded by init(), rewritten whole on every change).
// Additions saturate at the largest storable value; a count below 0 (a damaged store)
// covers nothing.
class UserData {
public:
    // The single instance, created on first use; it lives until the process ends.
    static UserData* inst;
    static UserData* getInstance();

    // Loads the opened chests and arms the run's wheel offer (below). The loading scene
    // calls it once per start of the app.
    bool init();

    [[nodiscard]] int getTicket() const;
    void addTicket(std::uint32_t n);
    [[nodiscard]] bool hasTicket(std::uint32_t n) const;
    void useTicket(std::uint32_t n);

    [[nodiscard]] int getWildPoker() const;
    void addWildPoker(std::uint32_t n);
    [[nodiscard]] bool hasWildPoker(std::uint32_t n) const;
    // No check of its own: the one caller checks hasWildPoker(1) first.
    void useWildPoker(std::uint32_t n);

    // Seconds since 1970 until which the hourly bonus comes every half hour.
    [[nodiscard]] int getReduceTime() const;
    void setReduceTime(int moment);
    // Seconds since 1970 of the last hourly bonus collected; 0 = never.
    [[nodiscard]] int getBonusReciveTime() const;
    void setBonusReciveTime(int moment);

    [[nodiscard]] int getChallengeNum() const;
    void setChallengeNum(int n);
    void addChallengeNum(std::uint32_t n);

    [[nodiscard]] int getGameTimes() const;
    void setGameTimes(int n);
    void addGameTimes(std::uint32_t n);

    // Stored under "save_sign_reward" (the key names do not match the flags).
    [[nodiscard]] bool getFirstLoginToday() const;
    void setFirstLoginToday(bool flag);
    // Stored under "save_signin_reward".
    [[nodiscard]] bool getSignReward() const;
    void setSignReward(bool flag);
    // Not stored: true for the first caller after init(), false after. The first map of a
    // run asks it, so that the map offers the day's wheel by itself once per start; later
    // maps (after a level, say) leave the wheel to the sign-in's close.
    [[nodiscard]] bool takeRunWheelOffer();

    void readRewardedTreasureList();
    void saveRewardedTreasureList() const;
    void setRewardedTreasure(int id, bool opened);
    [[nodiscard]] bool getRewardedTreasure(int id) const;

private:
    UserData() = default;

    std::vector<int> m_rewardedTreasures;
    bool m_runWheelOffer = false;
};
