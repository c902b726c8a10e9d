/*
 * Feeds script text to Script::parse and checks what comes back: for good text a list of steps,
 * for bad text an empty result plus a message. A step carries its kind, the line it came from, and
 * its operands sorted into numbers, names and text. The first test parses one long script and then
 * looks at single steps by index, so the script, the list of kinds and the indexes must stay in
 * step. Quoting is tested apart from that through splitWords.
 */
#include "desktop/Script.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

using Kind = ScriptStep::Kind;

TEST(Script, ReadsEveryStepWithItsLine) {
    std::string error;
    auto script = Script::parse("# first launch\n"
                                "wait 4.5\n"
                                "\n"
                                "tap StartDialog btn_play #3\n"
                                "touch 540 960\n"
                                "drag 100 200 300 400 0.5\n"
                                "back\n"
                                "host AppActivity.BannerShow 145.5\n"
                                "host RankGoogleServer.topReturn board \"a,b,c,1,1|d,e f,g,2,2\"\n"
                                "clock +86400\n"
                                "clock 1700000000\n"
                                "restart\n"
                                "background\n"
                                "foreground\n"
                                "  expect present SectionScene\n"
                                "expect missing LoadingScene\n"
                                "expect text GameScene score = \"1 200\"\n"
                                "expect setting Coin_Save = 500\n"
                                "expect unset save_ticket\n"
                                "dump tree\n"
                                "dump tree SectionScene #7\n"
                                "dump store\n"
                                "dump host\n"
                                "dump sounds\n"
                                "screenshot out/map.png\n"
                                "expect shown GameScene taskbg\n"
                                "expect hidden GameScene taskbg combo0\n",
                                error);
    ASSERT_TRUE(script) << error;
    // One entry for each of the 25 steps, in script order. The sign makes "clock +86400" a
    // ClockAdvance, while the bare "clock 1700000000" is a ClockSet.
    const std::vector<Kind> kinds = {
        Kind::Wait,          Kind::Tap,           Kind::Touch,      Kind::Drag,
        Kind::Back,          Kind::Host,          Kind::Host,       Kind::ClockAdvance,
        Kind::ClockSet,      Kind::Restart,       Kind::Background, Kind::Foreground,
        Kind::ExpectPresent, Kind::ExpectMissing, Kind::ExpectText, Kind::ExpectSetting,
        Kind::ExpectUnset,   Kind::DumpTree,      Kind::DumpTree,   Kind::DumpStore,
        Kind::DumpHost,      Kind::DumpSounds,    Kind::Screenshot, Kind::ExpectShown,
        Kind::ExpectHidden};
    // Must be an ASSERT: the loop and the checks after it index into steps, and a shorter list
    // would be read past its end.
    ASSERT_EQ(script->steps.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(script->steps[i].kind, kinds[i]) << "step " << i;
    }
    const auto& steps = script->steps;
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].line, 4) << "blank lines and comments count as lines";
    EXPECT_DOUBLE_EQ(steps[0].numbers[0], 4.5);
    EXPECT_EQ(steps[1].names, (std::vector<std::string>{"StartDialog", "btn_play", "#3"}));
    EXPECT_EQ(steps[3].numbers, (std::vector<double>{100, 200, 300, 400, 0.5}));
    // The quotes are gone and the blank in "e f" survives, so the whole quoted part is a single
    // name.
    EXPECT_EQ(steps[6].names, (std::vector<std::string>{"RankGoogleServer.topReturn", "board",
                                                        "a,b,c,1,1|d,e f,g,2,2"}));
    EXPECT_DOUBLE_EQ(steps[7].numbers[0], 86400);
    EXPECT_DOUBLE_EQ(steps[8].numbers[0], 1700000000);
    // The words before "=" become names and the value after it becomes text, so "score" is the
    // last name here and "1 200" is not among the names.
    EXPECT_EQ(steps[14].names, (std::vector<std::string>{"GameScene", "score"}));
    EXPECT_EQ(steps[14].text, "1 200");
    EXPECT_EQ(steps[15].names, std::vector<std::string>{"Coin_Save"});
    EXPECT_EQ(steps[15].text, "500");
    // A plain "dump tree" is valid and has no names; steps[18] is the form with a scene and a tag.
    EXPECT_TRUE(steps[17].names.empty());
    EXPECT_EQ(steps[22].text, "out/map.png");
    EXPECT_EQ(steps[24].names, (std::vector<std::string>{"GameScene", "taskbg", "combo0"}));
}

TEST(Script, ABadLineIsRejectedWithItsNumber) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The messages are fragments looked for anywhere in the error, so wording around them may
    // change. "wait nan" is listed because common number parsers such as strtod accept "nan"; here
    // it has to be refused.
    const Case cases[] = {
        {"jump 3", "unknown step \"jump\""},
        {"wait", "usage: wait SECONDS"},
        {"wait soon", "\"soon\" is not a number"},
        {"wait -1", "negative"},
        {"wait nan", "\"nan\" is not a number"},
        {"tap", "usage: tap NAME..."},
        {"tap #x", "\"#x\" is not a tag"},
        {"tap a/b", "\"a/b\" is not a node name"},
        {"touch 1", "usage: touch X Y"},
        {"drag 1 2 3 4", "usage: drag"},
        {"drag 1 2 3 4 -1", "negative"},
        {"back now", "usage: back"},
        {"host", "usage: host"},
        {"host Banner", "usage: host"},
        {"clock tomorrow", "not a time"},
        {"clock +-5", "not a time"},
        {"restart 2", "usage: restart"},
        {"background now", "usage: background"},
        {"expect", "usage: expect"},
        {"expect present", "usage: expect"},
        {"expect shown", "usage: expect"},
        {"expect text a b", "usage: expect text"},
        {"expect text = x", "usage: expect text"},
        {"expect setting Coin_Save 5", "usage: expect setting"},
        {"expect soon a", "unknown expectation \"soon\""},
        {"dump", "usage: dump"},
        {"dump everything", "unknown dump \"everything\""},
        {"dump store now", "usage: dump store"},
        {"screenshot", "usage: screenshot FILE"},
        {"tap \"unclosed", "quote is not closed"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto script = Script::parse(std::string("wait 1\n# note\n") + c.line + "\nwait 1\n", error);
        EXPECT_FALSE(script) << c.line;
        // rfind with start position 0 can match at the very beginning alone, which makes this a
        // test for a prefix.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(Script, QuotedWordsKeepBlanksAndEscapes) {
    std::string error;
    auto words = splitWords(R"(host X.y "" "a b" "say \"hi\"" back\slash "c:\\d")", error);
    ASSERT_TRUE(words) << error;
    EXPECT_EQ(*words, (std::vector<std::string>{"host", "X.y", "", "a b", "say \"hi\"",
                                                "back\\slash", "c:\\d"}));
}

} // namespace
} // namespace desktop
