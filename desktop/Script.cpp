/*
 * Turns script text into a list of ScriptStep values. Script::parse goes through the lines, skips
 * blanks and comments, splits the rest with splitWords and hands the words to readStep, which
 * picks the kind by the first word and fills names, numbers or text. A problem travels back as a
 * message in `error`, to which parse adds the line number. The first bad line ends the reading and
 * drops the steps gathered so far, so a caller gets the whole script or nothing.
 */
#include "desktop/Script.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <sstream>

namespace desktop {

namespace {

using Kind = ScriptStep::Kind;

// The whole word must be a finite number. from_chars stops at the first character it cannot use,
// so "1.5x" reads as 1.5 and is refused only because `end` falls short of the word's end. It also
// accepts "inf" and "nan", which isfinite turns away, and it takes no leading "+".
std::optional<double> number(const std::string& word) {
    double value = 0;
    auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (status != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A part such as "#12" must be a complete integer after the sign, so "#12a" is refused. Other
// parts may not be empty, a lone "#", or hold a slash. An empty list passes, which `dump tree`
// without a path relies on.
bool validTagSegments(const std::vector<std::string>& names, std::string& error) {
    for (const std::string& name : names) {
        if (name.size() > 1 && name.front() == '#') {
            int tag = 0;
            auto [end, status] = std::from_chars(name.data() + 1, name.data() + name.size(), tag);
            if (status != std::errc{} || end != name.data() + name.size()) {
                error = "\"" + name + "\" is not a tag (#N)";
                return false;
            }
        } else if (name.empty() || name == "#" || name.find('/') != std::string::npos) {
            error = "\"" + name + "\" is not a node name";
            return false;
        }
    }
    return true;
}

// Reads one step from its words (the first is the command); false with `error` set.
bool readStep(const std::vector<std::string>& words, ScriptStep& step, std::string& error) {
    // Needs at least one word; parse sees to that by skipping blank lines.
    const std::string& command = words[0];
    const std::size_t args = words.size() - 1;
    // Appends in word order, so the numbers can be addressed by position: for a drag, 0 to 3 are
    // the coordinates and 4 is the seconds.
    auto numbersFrom = [&](std::size_t first, std::size_t count) {
        for (std::size_t i = first; i < first + count; ++i) {
            auto value = number(words[i]);
            if (!value) {
                error = "\"" + words[i] + "\" is not a number";
                return false;
            }
            step.numbers.push_back(*value);
        }
        return true;
    };
    // The result is false in every case, so a branch can report the right form and leave in one
    // statement.
    auto usage = [&](const char* form) {
        error = "usage: " + std::string(form);
        return false;
    };

    if (command == "wait") {
        step.kind = Kind::Wait;
        if (args != 1) {
            return usage("wait SECONDS");
        }
        if (!numbersFrom(1, 1)) {
            return false;
        }
        if (step.numbers[0] < 0) {
            error = "cannot wait a negative time";
            return false;
        }
        return true;
    }
    if (command == "tap") {
        step.kind = Kind::Tap;
        if (args < 1) {
            return usage("tap NAME...");
        }
        step.names.assign(words.begin() + 1, words.end());
        return validTagSegments(step.names, error);
    }
    if (command == "touch") {
        step.kind = Kind::Touch;
        return args == 2 ? numbersFrom(1, 2) : usage("touch X Y");
    }
    if (command == "drag") {
        step.kind = Kind::Drag;
        if (args != 5) {
            return usage("drag X1 Y1 X2 Y2 SECONDS");
        }
        if (!numbersFrom(1, 5)) {
            return false;
        }
        if (step.numbers[4] < 0) {
            error = "a drag cannot take a negative time";
            return false;
        }
        return true;
    }
    if (command == "back") {
        step.kind = Kind::Back;
        return args == 0 ? true : usage("back");
    }
    if (command == "host") {
        step.kind = Kind::Host;
        if (args < 1 || words[1].find('.') == std::string::npos) {
            return usage("host CLASS.METHOD ARGS...");
        }
        // names[0] is the callback and its arguments follow. They stay plain words here because
        // their types depend on the callback; hostArguments in the runner converts them.
        step.names.assign(words.begin() + 1, words.end());
        return true;
    }
    if (command == "clock") {
        if (args != 1) {
            return usage("clock +SECONDS | clock EPOCH");
        }
        bool relative = words[1].starts_with('+');
        step.kind = relative ? Kind::ClockAdvance : Kind::ClockSet;
        // The "+" is cut off first because from_chars refuses it: "+90" gives 90 as a
        // ClockAdvance, "90" gives 90 as a ClockSet. "+-5" becomes -5 and fails the check below.
        auto value = number(relative ? words[1].substr(1) : words[1]);
        if (!value || *value < 0) {
            error = "\"" + words[1] + "\" is not a time (+SECONDS or EPOCH seconds)";
            return false;
        }
        step.numbers.push_back(*value);
        return true;
    }
    if (command == "background" || command == "foreground") {
        step.kind = command == "background" ? Kind::Background : Kind::Foreground;
        return args == 0 ? true : usage(command.c_str());
    }
    if (command == "restart") {
        step.kind = Kind::Restart;
        return args == 0 ? true : usage("restart");
    }
    if (command == "expect") {
        const char* forms = "expect present NAME... | expect missing NAME... | "
                            "expect shown NAME... | expect hidden NAME... | "
                            "expect text NAME... = TEXT | expect setting KEY = VALUE | "
                            "expect unset KEY";
        if (args < 2) {
            return usage(forms);
        }
        const std::string& form = words[1];
        if (form == "present" || form == "missing" || form == "shown" || form == "hidden") {
            step.kind = form == "present"   ? Kind::ExpectPresent
                        : form == "missing" ? Kind::ExpectMissing
                        : form == "shown"   ? Kind::ExpectShown
                                            : Kind::ExpectHidden;
            step.names.assign(words.begin() + 2, words.end());
            return validTagSegments(step.names, error);
        }
        if (form == "text") {
            step.kind = Kind::ExpectText;
            // Counted from the end, since the path may have several names. In `expect text Panel
            // label = "Level 3"` the last word is the text, the one before it must be "=", and
            // names becomes Panel and label. Asking for four arguments leaves at least one name.
            if (args < 4 || words[words.size() - 2] != "=") {
                return usage("expect text NAME... = TEXT");
            }
            step.names.assign(words.begin() + 2, words.end() - 2);
            step.text = words.back();
            return validTagSegments(step.names, error);
        }
        if (form == "setting") {
            step.kind = Kind::ExpectSetting;
            // Exactly one word follows the "=", so a value with blanks needs quotes, and ""
            // expects an empty value.
            if (args != 4 || words[3] != "=") {
                return usage("expect setting KEY = VALUE");
            }
            step.names = {words[2]};
            step.text = words[4];
            return true;
        }
        if (form == "unset") {
            step.kind = Kind::ExpectUnset;
            if (args != 2) {
                return usage("expect unset KEY");
            }
            step.names = {words[2]};
            return true;
        }
        error = "unknown expectation \"" + form + "\"; " + forms;
        return false;
    }
    if (command == "dump") {
        if (args < 1) {
            return usage("dump tree [NAME...] | dump store | dump host | dump sounds");
        }
        const std::string& what = words[1];
        if (what == "tree") {
            step.kind = Kind::DumpTree;
            step.names.assign(words.begin() + 2, words.end());
            return validTagSegments(step.names, error);
        }
        if (what == "store" || what == "host" || what == "sounds") {
            step.kind = what == "store"  ? Kind::DumpStore
                        : what == "host" ? Kind::DumpHost
                                         : Kind::DumpSounds;
            // The joined string is a temporary, but it lives until the end of this statement, and
            // usage has copied it into `error` by then.
            return args == 1 ? true : usage(("dump " + what).c_str());
        }
        error = "unknown dump \"" + what + "\"; dump tree|store|host|sounds";
        return false;
    }
    if (command == "screenshot") {
        step.kind = Kind::Screenshot;
        if (args != 1 || words[1].empty()) {
            return usage("screenshot FILE");
        }
        step.text = words[1];
        return true;
    }
    error = "unknown step \"" + command + "\"";
    return false;
}

} // namespace

std::optional<std::vector<std::string>> splitWords(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // Carriage return counts as a blank, so a file with CRLF line ends leaves nothing stuck to
        // the last word.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        // A quote opens a quoted word only at the word's start; inside `a"b` it is an ordinary
        // character. The closing quote ends the word even with no blank after it, so `"a"b` gives
        // two words.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Other backslashes are kept as they are: "a\nb" in quotes yields a backslash
                // followed by an n.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    c = line[i++];
                }
                word += c;
            }
            if (!closed) {
                error = "a quote is not closed";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<Script> Script::parse(std::istream& in, std::string& error) {
    Script script;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before the skip below, so that messages and ScriptStep::line agree with the line
        // in the file.
        ++number;
        std::size_t first = line.find_first_not_of(" \t\r");
        // Only a "#" that is the first character after the blanks makes a comment; in `tap #5` it
        // begins a tag.
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::string problem;
        auto words = splitWords(line, problem);
        // Wait is only a starting value. readStep sets the kind on each path that returns true, so
        // a step that is kept has its real one.
        ScriptStep step{Kind::Wait, number, {}, {}, {}};
        if (!words || !readStep(*words, step, problem)) {
            error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

std::optional<Script> Script::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return parse(in, error);
}

} // namespace desktop
