/*
 * Feeds argument lists to the command-line parser and checks the fields it fills or the message it
 * leaves. Successful parses are asserted before their fields are read, because the result is an
 * optional. Refusals are matched on a fragment of the error text, which ties the tests to the
 * reason and not to the full wording. The country rules are tested both through the parser and
 * directly on the locale function.
 */
#include "desktop/Options.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// Lets the tests write their arguments as a plain braced list.
std::optional<Options> parse(std::vector<std::string> arguments, std::string& error) {
    return Options::parse(arguments, error);
}

TEST(Options, ScriptOptionsAreRead) {
    std::string error;
    // No --country is given here, so the TW expected below can come only from the --language
    // value, whose encoding suffix must not get in the way.
    auto options = parse({"script",     "-",          "--data",       "/tmp/d",       "--frame",
                          "1440x2960",  "--language", "zh_TW.UTF-8",  "--start-time", "1700000000",
                          "--host",     "script",     "--ad-seconds", "2.5",          "--no-videos",
                          "--app-wall", "0",          "--level",      "10003",        "--seed",
                          "42"},
                         error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->command, Options::Command::Script);
    EXPECT_EQ(options->scriptFile, "-");
    EXPECT_EQ(options->dataDirectory, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(options->frameSize.width, 1440);
    EXPECT_EQ(options->frameSize.height, 2960);
    EXPECT_EQ(options->language, engine::Language::Chinese);
    EXPECT_EQ(options->host.country, "TW") << "the country follows the language's locale";
    EXPECT_EQ(options->startTime, 1700000000);
    EXPECT_EQ(options->host.mode, HostSettings::Mode::Script);
    EXPECT_DOUBLE_EQ(options->host.adSeconds, 2.5);
    EXPECT_FALSE(options->host.videosAvailable);
    EXPECT_EQ(options->host.appWallCount, 0);
    EXPECT_EQ(options->level, 10003);
    EXPECT_EQ(options->seed, 42u);
}

TEST(Options, SheetOptionsAreRead) {
    std::string error;
    // The comma splits --only into two shot names, and their order is kept.
    auto options = parse({"sheet", "pictures", "--language", "zh_TW", "--only", "map,win"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->command, Options::Command::Sheet);
    EXPECT_EQ(options->sheetDirectory, std::filesystem::path("pictures"));
    EXPECT_EQ(options->sheetLanguage, "zh_TW");
    EXPECT_EQ(options->sheetShots, (std::vector<std::string>{"map", "win"}));
    EXPECT_EQ(options->frameSize.width, 720) << "the design size unless --frame says otherwise";
    EXPECT_EQ(options->frameSize.height, 1280);
}

TEST(Options, TheScriptFileMayStandBeforeBetweenOrAfterTheOptions) {
    const std::vector<std::vector<std::string>> orders = {
        {"script", "run.txt", "--data", "/tmp/d", "--seed", "7"},
        {"script", "--data", "/tmp/d", "run.txt", "--seed", "7"},
        {"script", "--data", "/tmp/d", "--seed", "7", "run.txt"},
    };
    for (const auto& arguments : orders) {
        // Items 1 and 3 tell the three orders apart: "run.txt /tmp/d", "--data run.txt" and
        // "--data --seed".
        SCOPED_TRACE(arguments[1] + " " + arguments[3]);
        std::string error;
        auto options = parse(arguments, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->scriptFile, "run.txt");
        EXPECT_EQ(options->dataDirectory, std::filesystem::path("/tmp/d"));
        EXPECT_EQ(options->seed, 7u);
    }
    std::string error;
    auto fromInput = parse({"script", "--seed", "7", "-"}, error);
    ASSERT_TRUE(fromInput) << error;
    EXPECT_EQ(fromInput->scriptFile, "-");
    // The dash follows --data, so it is taken as that option's value. If it counted as the script
    // file, run.txt would be a second file and the parse would be refused.
    auto valueLikeAFile = parse({"script", "--data", "-", "run.txt"}, error);
    ASSERT_TRUE(valueLikeAFile) << error;
    EXPECT_EQ(valueLikeAFile->dataDirectory, std::filesystem::path("-")) << "an option's value";
    EXPECT_EQ(valueLikeAFile->scriptFile, "run.txt");
}

TEST(Options, TheCountryComesFromTheOptionOrTheLocale) {
    std::string error;
    auto given = parse({"play", "--language", "zh_CN", "--country", "HK"}, error);
    ASSERT_TRUE(given) << error;
    EXPECT_EQ(given->host.country, "HK");
    // A bare "en" names no country, and countryOfLocale gives an empty string for it below, so the
    // parser itself supplies US.
    auto noCountry = parse({"play", "--language", "en"}, error);
    ASSERT_TRUE(noCountry) << error;
    EXPECT_EQ(noCountry->host.country, "US");

    struct Case {
        const char* locale;
        const char* country;
    };
    // The encoding and the @ modifier are dropped, a dash works like an underscore, lower case
    // becomes upper case, and a colon-separated list counts by its first entry. The last three
    // have no two-letter region and give an empty string: "x_123" has something after the
    // underscore, but it is three digits.
    for (const Case& c :
         {Case{"zh_CN.UTF-8", "CN"}, Case{"en-gb", "GB"}, Case{"de_DE@euro", "DE"},
          Case{"zh_TW:en_US", "TW"}, Case{"C", ""}, Case{"en", ""}, Case{"x_123", ""}}) {
        EXPECT_EQ(countryOfLocale(c.locale), c.country) << c.locale;
    }
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Several rows sit on an edge. "0x100" has the form of a frame size but a width of 0, "nan"
    // and "inf" are spellings that the standard floating-point parsers accept as numbers, and ","
    // splits into empty names. Level 0 and level 20001 both fall outside the accepted ids. Some
    // options are valid words given to the wrong command, such as --only with script.
    const Case cases[] = {
        {{"fly"}, "unknown command"},
        {{"script"}, "needs a file"},
        {{"script", "--data", "/tmp/d"}, "needs a file"},
        {{"script", "a.txt", "--seed", "1", "b.txt"}, "one file"},
        {{"play", "a.txt"}, "play takes no file"},
        {{"play", "--frame", "1080"}, "not a frame size"},
        {{"play", "--frame", "0x100"}, "not a frame size"},
        {{"play", "--data"}, "needs a value"},
        {{"play", "--host", "manual"}, "auto or script"},
        {{"play", "--level", "0"}, "not a level id"},
        {{"play", "--level", "20001"}, "not a level id"},
        {{"play", "--start-time", "-5"}, "not an epoch time"},
        {{"play", "--country", "USA"}, "two-letter"},
        {{"play", "--ad-seconds", "x"}, "seconds"},
        {{"play", "--ad-seconds", "nan"}, "seconds"},
        {{"play", "--close-after", "inf"}, "above 0"},
        {{"play", "--fullscreen"}, "unknown option"},
        {{"script", "a.txt", "--close-after", "3"}, "an option of play"},
        {{"play", "--close-after", "0"}, "above 0"},
        {{"play", "--host", "script"}, "play has none"},
        {{"sheet"}, "needs a folder"},
        {{"sheet", "out", "--seed", "3"}, "not an option of sheet"},
        {{"sheet", "out", "--language", "fr"}, "one of en, zh_CN and zh_TW"},
        {{"sheet", "out", "--only", ","}, "a list of shot names"},
        {{"script", "a.txt", "--only", "map"}, "an option of sheet"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message from an earlier row cannot satisfy a later
        // one.
        std::string error;
        EXPECT_FALSE(Options::parse(c.arguments, error)) << c.arguments.back();
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.arguments.back() << " -> " << error;
    }
}

} // namespace
} // namespace desktop
