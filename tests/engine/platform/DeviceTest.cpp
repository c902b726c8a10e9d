/*
 * Checks how Device picks a language: first from the locale variables of the process, then from a
 * bare locale text, then from an override set in code. A scoped helper sets the variables for one
 * case and restores them when it goes out of scope, so cases do not leak into each other. The
 * override is state kept by Device itself, so the test that sets it also has to clear it.
 */
#include "engine/platform/Device.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using engine::Device;
using engine::Language;

namespace {

// Highest priority first. Every four-value array below uses the same order, so index i there
// always belongs to name i here.
constexpr std::array<const char*, 4> kVariables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the four locale variables for one case and puts the old ones back afterwards.
class LocaleEnvironment {
public:
    explicit LocaleEnvironment(const std::array<const char*, 4>& values) {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            const char* old = std::getenv(kVariables[i]);
            // Copied into a string, because a later setenv or unsetenv may invalidate the pointer
            // that getenv returned. An unset variable is saved as nullopt, which keeps it apart
            // from one that is set but empty.
            m_saved[i] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
            // A null value removes the variable, while "" leaves it set and empty; the cases below
            // use both.
            if (values[i] != nullptr) {
                ::setenv(kVariables[i], values[i], 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
    }
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (m_saved[i]) {
                ::setenv(kVariables[i], m_saved[i]->c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
    }
    // A copy would restore the variables a second time, perhaps in the middle of another case.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    std::array<std::optional<std::string>, 4> m_saved;
};

} // namespace

TEST(DeviceTest, TheLanguageComesFromTheFirstSetLocaleVariable) {
    struct Case {
        std::array<const char*, 4> values; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        Language expected;
    };
    // Only the first entry of a LANGUAGE list counts: "de_DE:zh_CN" gives Other although Chinese
    // is its second entry.
    const std::vector<Case> cases = {
        {{nullptr, nullptr, nullptr, "zh_CN.UTF-8"}, Language::Chinese},
        {{nullptr, nullptr, nullptr, "zh_TW.UTF-8"}, Language::Chinese},
        {{nullptr, nullptr, nullptr, "en_US.UTF-8"}, Language::English},
        {{nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, Language::Other},
        {{nullptr, nullptr, "zh_HK.UTF-8", "en_US.UTF-8"}, Language::Chinese},
        {{nullptr, "en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8"}, Language::English},
        {{"zh_CN:en_US", "en_US.UTF-8", nullptr, nullptr}, Language::Chinese},
        {{"de_DE:zh_CN", nullptr, nullptr, "zh_CN.UTF-8"}, Language::Other},
        {{"", "", "", "zh_SG.UTF-8"}, Language::Chinese}, // empty variables are skipped
        {{nullptr, nullptr, nullptr, "C"}, Language::English},
        {{nullptr, nullptr, nullptr, nullptr}, Language::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.values[0] ? c.values[0] : "-") + " / " +
                     (c.values[1] ? c.values[1] : "-") + " / " + (c.values[2] ? c.values[2] : "-") +
                     " / " + (c.values[3] ? c.values[3] : "-"));
        // Lives for one pass of the loop, so the old values are back before the next case saves
        // them again. The language has to be worked out anew at each call, since the variables
        // change between calls.
        LocaleEnvironment environment(c.values);
        EXPECT_EQ(Device::language(), c.expected);
    }
}

// The code ends at '_', '-', '.', '@' or the end of the text. So "zh@stroke" is Chinese, but "zhx"
// is a different code and gives Other.
TEST(DeviceTest, LocaleTextsAreReadByTheirLanguageCode) {
    const std::vector<std::pair<const char*, Language>> cases = {
        {"zh", Language::Chinese},         {"zh_CN", Language::Chinese},
        {"zh-Hant-TW", Language::Chinese}, {"zh.GB18030", Language::Chinese},
        {"zh@stroke", Language::Chinese},  {"zu_ZA", Language::Other},
        {"zhx", Language::Other},          {"en", Language::English},
        {"POSIX", Language::English},      {"", Language::English},
        {"ja_JP.UTF-8", Language::Other},
    };
    for (auto [locale, expected] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(Device::languageOfLocale(locale), expected);
    }
}

TEST(DeviceTest, AnOverrideWinsOverTheEnvironmentUntilCleared) {
    LocaleEnvironment environment({nullptr, nullptr, nullptr, "en_US.UTF-8"});
    Device::setLanguageOverride(Language::Chinese);
    EXPECT_EQ(Device::language(), Language::Chinese);
    Device::setLanguageOverride(Language::Other);
    EXPECT_EQ(Device::language(), Language::Other);
    // Clearing differs from overriding with Other: the environment decides again. It also keeps
    // the override from reaching later tests in this process.
    Device::setLanguageOverride(std::nullopt);
    EXPECT_EQ(Device::language(), Language::English);
}
