#pragma once

#include <memory>
#include <string>
#include <vector>

class swCsvMgr;

// Checks the shipped tables against the rules the game applies to them: every table loads
// without a log line, ids are unique and every row has its table's columns, the chapters
// tile the normal levels and end where the chapter groups expect them, every level row is
// complete (ascending star thresholds, four undo prices, pass gold, stock) and its layout
// file exists, every challenge level and goal resolves, every goal can be met by one run of
// distinct cards that a level's layout is long enough for, the task odds add up to 100, and
// the texts the game shows exist in all three languages.
//
// Reads through the engine's resource search paths, as the game does. Used by the
// velloran_content_check command and by the tests of the shipped content.
class TableCheck {
public:
    enum class Missing {
        Error,   // a missing layout file or picture fails the check
        Warning, // reported, but the check still passes (while those assets do not exist yet)
    };

    struct Options {
        Missing layouts = Missing::Error;
        Missing pictures = Missing::Error;
    };

    explicit TableCheck(Options options);
    ~TableCheck();

    // Runs every check; true when no error was found.
    bool run();

    [[nodiscard]] const std::vector<std::string>& errors() const { return m_errors; }
    [[nodiscard]] const std::vector<std::string>& warnings() const { return m_warnings; }

private:
    void checkFiles();
    void checkChapters();
    void checkSections();
    void checkChallenges();
    void checkTasks();
    void checkDailyTasks();
    void checkSignin();
    void checkRewards();
    void checkTreasures();
    void checkLanguage();
    void checkFormat(int languageId, int placeholders, int widestArgument);
    void checkNumbered(int languageId, int numbers);

    void error(std::string message) { m_errors.push_back(std::move(message)); }
    void missing(Missing kind, std::string message);

    Options m_options;
    std::unique_ptr<swCsvMgr> m_tables; // loaded by run(), apart from the game's own manager
    std::vector<std::string> m_errors;
    std::vector<std::string> m_warnings;
};
