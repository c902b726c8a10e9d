#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// One step of a script, as read from its line.
struct ScriptStep {
    enum class Kind {
        Wait,          // wait SECONDS
        Tap,           // tap NAME...
        Touch,         // touch X Y
        Drag,          // drag X1 Y1 X2 Y2 SECONDS
        Back,          // back
        Host,          // host CLASS.METHOD ARGS...
        ClockAdvance,  // clock +SECONDS
        ClockSet,      // clock EPOCH
        Restart,       // restart
        Background,    // background
        Foreground,    // foreground
        ExpectPresent, // expect present NAME...
        ExpectMissing, // expect missing NAME...
        ExpectShown,   // expect shown NAME...
        ExpectHidden,  // expect hidden NAME...
        ExpectText,    // expect text NAME... = TEXT
        ExpectSetting, // expect setting KEY = VALUE
        ExpectUnset,   // expect unset KEY
        DumpTree,      // dump tree [NAME...]
        DumpStore,     // dump store
        DumpHost,      // dump host
        DumpSounds,    // dump sounds
        Screenshot,    // screenshot FILE
    };

    Kind kind;
    int line = 0;
    std::vector<std::string> names; // node path, or the callback name and its arguments
    std::vector<double> numbers;    // seconds, coordinates
    std::string text;               // expected text or value, setting key, file
};

// A script read whole before it runs, so that a bad line stops it before anything happens.
//
// Lines hold one step each; blank lines and lines starting with "#" are skipped. Words are
// separated by blanks; a word in double quotes may hold blanks, "" is the empty word, and
// \" and \\ stand for a quote and a backslash inside quotes.
struct Script {
    std::vector<ScriptStep> steps;

    // The script, or nothing with `error` set to "line N: what is wrong".
    [[nodiscard]] static std::optional<Script> parse(std::istream& in, std::string& error);
    [[nodiscard]] static std::optional<Script> parse(const std::string& text, std::string& error);
};

// The words of one line; nothing with `error` set for an unclosed quote.
[[nodiscard]] std::optional<std::vector<std::string>> splitWords(const std::string& line,
                                                                 std::string& error);

} // namespace desktop
