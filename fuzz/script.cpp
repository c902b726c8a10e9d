// The desktop program's script reader.
//
// Input: the text of a script.
//
// Promises checked: a script is read whole or refused with "line N: ..." naming a line it
// has, never both; the steps keep their lines in order; a line's words, each written back
// in quotes with its quotes and backslashes escaped, read back as the same words.

#include "desktop/Script.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <sstream>

namespace {

std::string quoted(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += line.empty() ? "\"" : " \"";
        for (char c : word) {
            if (c == '"' || c == '\\') {
                line += '\\';
            }
            line += c;
        }
        line += '"';
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    std::string error;
    const std::optional<desktop::Script> script = desktop::Script::parse(text, error);
    fuzz::require(script.has_value() == error.empty(), "read whole, or refused with a message");
    if (!script) {
        fuzz::require(error.rfind("line ", 0) == 0, "a refusal names its line");
        const int line = std::atoi(error.c_str() + 5);
        fuzz::require(line >= 1 && line <= lines, "the line named is one of the script's");
    } else {
        int previous = 0;
        for (const desktop::ScriptStep& step : script->steps) {
            fuzz::require(step.line > previous && step.line <= lines,
                          "steps keep their lines in order");
            previous = step.line;
        }
    }

    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::string problem;
        const auto words = desktop::splitWords(line, problem);
        if (!words) {
            continue;
        }
        const auto again = desktop::splitWords(quoted(*words), problem);
        fuzz::require(again && *again == *words, "quoted words read back as themselves");
    }
    return 0;
}
