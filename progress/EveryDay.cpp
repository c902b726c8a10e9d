/*
 * Counts consecutive login days in a cycle of 1 to 7, stored as text with the date of the last
 * counted login. getLoginDay compares that date with today and yesterday and advances the record,
 * so it returns a day number once per date and 0 after that. getSignInDay reads the number without
 * changing anything.
 */
#include "progress/EveryDay.h"

#include "data/StringConvert.h"
#include "engine/platform/Clock.h"
#include "engine/storage/Settings.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include <cstdio>

namespace {

constexpr const char* kLoginTimeKey = "LoginSystemTime";
constexpr int kCycleDays = 7;
constexpr std::time_t kSecondsPerDay = 86400;

std::tm localDateOf(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

// Both sides hold raw tm values, with years from 1900 and months from 0, so they compare without
// conversion.
bool sameDate(int year, int month, int day, const std::tm& date) {
    return year == date.tm_year && month == date.tm_mon && day == date.tm_mday;
}

} // namespace

std::tm EveryDay::getCurTime() {
    return engine::Clock::localTime();
}

void EveryDay::saveCurTime(int year, int month, int day, int dayNumber) {
    char text[64];
    // The trailing comma is needed: splitStringWithSeq takes a number only when a separator
    // follows it, so the day number would otherwise be lost.
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,", year, month, day, dayNumber);
    engine::Settings::instance().setString(kLoginTimeKey, text);
}

std::vector<int> EveryDay::splitStringWithSeq(const std::string& text, char separator) {
    std::vector<int> numbers;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string::npos;
         end = text.find(separator, start)) {
        // atoi's reading, without its undefined result for numbers past the int range.
        numbers.push_back(StringToInt(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return numbers;
}

int EveryDay::getLoginDay() {
    std::string stored = engine::Settings::instance().getString(kLoginTimeKey, "");
    std::time_t now = static_cast<std::time_t>(engine::Clock::epochSeconds());
    std::tm today = localDateOf(now);

    if (stored.empty()) {
        saveCurTime(today.tm_year, today.tm_mon, today.tm_mday, 1);
        return 1;
    }

    std::vector<int> fields = splitStringWithSeq(stored, ',');
    // Short text is padded with zeros: a missing day matches no date, and a missing day number
    // restarts the cycle at 1.
    fields.resize(4, 0);
    const int year = fields[0], month = fields[1], day = fields[2], dayNumber = fields[3];
    if (sameDate(year, month, day, today)) {
        return 0;
    }

    // Reached on the first call of a new date; the record saved below makes later calls that day
    // return 0 before this point. A first login with nothing stored returns earlier, without these
    // resets.
    TaskData::getInstance()->resetAllTasks();
    UserData::getInstance()->setSignReward(true);

    int next = 1;
    // Going back in seconds lets the local date conversion handle month ends: 31 January stored
    // with number 3 gives 4 on 1 February. Number 7 fails the test below and wraps to 1, as does a
    // skipped day.
    if (sameDate(year, month, day, localDateOf(now - kSecondsPerDay))) {
        // A stored day number outside 1..7 (damaged text) restarts the cycle too.
        next = dayNumber >= 1 && dayNumber < kCycleDays ? dayNumber + 1 : 1;
    }
    saveCurTime(today.tm_year, today.tm_mon, today.tm_mday, next);
    return next;
}

int EveryDay::getSignInDay() {
    std::string stored = engine::Settings::instance().getString(kLoginTimeKey, "");
    std::vector<int> fields = splitStringWithSeq(stored, ',');
    return fields.size() >= 4 ? fields[3] : 0;
}
