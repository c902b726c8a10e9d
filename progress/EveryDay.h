#pragma once

#include <ctime>
#include <string>
#include <vector>

// Decides once per start of the app whether a new local calendar day has begun and counts
// the days the player came back in a row, in a cycle of seven.
//
// Stored under "LoginSystemTime" as "Y,M,D,N," (year - 1900, month 0-11, day 1-31, day
// number 1-7, each followed by a comma).
class EveryDay {
public:
    // Now, as local broken-down time (from the engine's clock, which tests can set).
    static std::tm getCurTime();
    static void saveCurTime(int year, int month, int day, int dayNumber);
    // The leading integer (as atoi reads it, saturating past the int range) of each piece
    // of text that is followed by the separator; a last piece without one is ignored.
    static std::vector<int> splitStringWithSeq(const std::string& text, char separator);
    // 0 when the app already started today; otherwise the new day number (1 to 7), after
    // resetting the day's tasks and raising the sign-in flag (not on the very first start).
    static int getLoginDay();
    // The stored day number, 0 when nothing is stored.
    static int getSignInDay();
};
