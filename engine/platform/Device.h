#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The languages the game tells apart; every other one reads its texts in English.
enum class Language {
    English,
    Chinese, // any "zh" locale; simplified or traditional is the host's country's choice
    Other,   // a language the game has no texts for
};

// Facts about the device the game runs on.
class Device {
public:
    // The override if set; else, on the desktop, the first non-empty of the variables
    // LANGUAGE, LC_ALL, LC_MESSAGES and LANG, read on every call.
    [[nodiscard]] static Language language();

    // Fixes the language for tests and the script driver; nothing restores the real one.
    static void setLanguageOverride(std::optional<Language> language);

    // The language of one locale text: "zh_CN.UTF-8", "en_US", "zh-TW", "C". A
    // colon-separated list (as in LANGUAGE) counts by its first entry; "C", "POSIX" and
    // an empty text are English.
    [[nodiscard]] static Language languageOfLocale(std::string_view locale);
};

[[nodiscard]] const char* languageName(Language language);

} // namespace engine
