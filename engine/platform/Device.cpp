/*
 * Picks the game's language by trying sources in order: an override, the locale variables of the
 * environment, then English. Each locale text is cut down to its language code before it is
 * compared. The override is a single atomic int, so one load tells both whether it is set and
 * which language it holds.
 */
#include "engine/platform/Device.h"

#include <atomic>
#include <cstdlib>

namespace engine {

namespace {

// -1 while no override is set, else the Language value.
std::atomic<int> g_override{-1};

} // namespace

Language Device::languageOfLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find(':'));
    // For "zh_TW:en" the list is first cut to "zh_TW", then to "zh". When no separator is found,
    // substr keeps the whole text.
    std::string_view code = locale.substr(0, locale.find_first_of("_-.@"));
    if (code.empty() || code == "C" || code == "POSIX" || code == "en") {
        return Language::English;
    }
    if (code == "zh") {
        return Language::Chinese;
    }
    return Language::Other;
}

Language Device::language() {
    if (int forced = g_override.load(); forced >= 0) {
        return static_cast<Language>(forced);
    }
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return languageOfLocale(value);
        }
    }
    return Language::English;
}

void Device::setLanguageOverride(std::optional<Language> language) {
    g_override.store(language ? static_cast<int>(*language) : -1);
}

const char* languageName(Language language) {
    switch (language) {
    case Language::English:
        return "English";
    case Language::Chinese:
        return "Chinese";
    case Language::Other:
        return "Other";
    }
    return "?";
}

} // namespace engine
