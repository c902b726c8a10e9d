#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace desktop::testing {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velloran-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// What a run of the program left: its exit status and its two output streams.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string shellQuoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

#ifdef VELLORAN_PROGRAM
// Runs the program with the arguments (already quoted for the shell), `input` on its
// standard input, its files kept in `dir`.
inline Outcome runProgram(const TemporaryDirectory& dir, const std::string& arguments,
                          const std::string& input = {}, const std::string& prefix = {}) {
    std::filesystem::path in = dir.path() / "stdin.txt";
    std::filesystem::path out = dir.path() / "stdout.txt";
    std::filesystem::path err = dir.path() / "stderr.txt";
    std::ofstream(in) << input;
    std::string command = "SDL_AUDIODRIVER=dummy " + prefix + shellQuoted(VELLORAN_PROGRAM) + " " +
                          arguments + " <" + shellQuoted(in) + " >" + shellQuoted(out) + " 2>" +
                          shellQuoted(err);
    int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = readFile(out);
    outcome.err = readFile(err);
    return outcome;
}

// Runs a script read from standard input.
inline Outcome runScript(const TemporaryDirectory& dir, const std::string& script,
                         const std::string& options = {}) {
    return runProgram(dir, "script - " + options, script);
}
#endif

} // namespace desktop::testing
