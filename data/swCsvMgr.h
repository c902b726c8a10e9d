#pragma once

#include "data/swCsvchallenge.h"
#include "data/swCsvchapter.h"
#include "data/swCsvdailytask.h"
#include "data/swCsvlanguage.h"
#include "data/swCsvreward.h"
#include "data/swCsvsection.h"
#include "data/swCsvsignin.h"
#include "data/swCsvtask.h"
#include "data/swCsvtreasure.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Reads the nine data tables once and keeps them for the life of the process.
//
// A table is "csv/<name>.csv" through the engine's resource search paths, or, when that
// cannot be read (missing or empty), "csv/<name>.dat": a little-endian 32-bit count N and
// N 16-bit little-endian code units of which only the low bytes are kept. A .dat whose
// count promises more units than the file holds is read as far as it goes, with a log line.
// A table with neither file logs "swCsvMgr::LoadCsv open file failed : csv/<name>.csv" and
// stays empty, so its getters give their defaults.
//
// Text format: the first three lines are headers and skipped; every further line is a row
// of comma-separated cells (no quoting); LF or CR LF line ends; empty lines are skipped; a
// line longer than 4095 bytes is cut there and its rest read as the next line.
//
// Not reentrant: the line buffer and the cell list are reused for every row. Main thread.
class swCsvMgr {
public:
    // The one manager of the game, or nullptr before CreateInstance.
    static swCsvMgr* inst;

    // The manager, created (and so every table loaded) on first use.
    static swCsvMgr* CreateInstance();
    // Deletes the manager; the next CreateInstance reads the tables again. For tests and
    // tools that change the search paths.
    static void DestroyInstance();

    // Loads all nine tables through the current search paths.
    swCsvMgr();
    swCsvMgr(const swCsvMgr&) = delete;
    swCsvMgr& operator=(const swCsvMgr&) = delete;

    // The tables; never null, and alive as long as the manager.
    [[nodiscard]] const swCsvchallenge* GetCsvchallenge() const { return &m_challenge; }
    [[nodiscard]] const swCsvchapter* GetCsvchapter() const { return &m_chapter; }
    [[nodiscard]] const swCsvdailytask* GetCsvdailytask() const { return &m_dailytask; }
    [[nodiscard]] const swCsvlanguage* GetCsvlanguage() const { return &m_language; }
    [[nodiscard]] const swCsvreward* GetCsvreward() const { return &m_reward; }
    [[nodiscard]] const swCsvsection* GetCsvsection() const { return &m_section; }
    [[nodiscard]] const swCsvsignin* GetCsvsignin() const { return &m_signin; }
    [[nodiscard]] const swCsvtask* GetCsvtask() const { return &m_task; }
    [[nodiscard]] const swCsvtreasure* GetCsvtreasure() const { return &m_treasure; }

    // The table names in load order.
    [[nodiscard]] const std::vector<std::string>& loadList() const { return m_loadList; }

    void FindAllCsv();
    // Reads one table by name ("section"); rows go into the table already loaded, so a
    // second load of the same name adds only ids that are new. Unknown names are logged.
    void LoadCsv(const std::string& name);

    // The text of a table file as the loader sees it: the .csv bytes, or the low bytes of
    // the .dat code units; nothing when neither file can be read. Logs like LoadCsv.
    [[nodiscard]] static std::optional<std::string> ReadTableText(const std::string& name);

    // Copies one line of source into lineBuffer (zero-terminated, without its LF, and
    // without a CR right before it) and returns the position after what was consumed.
    // Stops at a zero byte (returned position points at it) or after capacity - 1 bytes
    // (returned position points at the first byte not copied). An empty source or a
    // capacity of 1 or less stores an empty line and returns source.
    static const char* GetLineFromBuffer(char* lineBuffer, const char* source,
                                         std::size_t capacity);

    void ParseCsvchallenge(const std::string& line);
    void ParseCsvchapter(const std::string& line);
    void ParseCsvdailytask(const std::string& line);
    void ParseCsvlanguage(const std::string& line);
    void ParseCsvreward(const std::string& line);
    void ParseCsvsection(const std::string& line);
    void ParseCsvsignin(const std::string& line);
    void ParseCsvtask(const std::string& line);
    void ParseCsvtreasure(const std::string& line);

    static constexpr std::size_t kLineCapacity = 4096;

private:
    using ParseOperation = void (swCsvMgr::*)(const std::string& line);

    void registerTable(const std::string& name, ParseOperation parse);

    swCsvchallenge m_challenge;
    swCsvchapter m_chapter;
    swCsvdailytask m_dailytask;
    swCsvlanguage m_language;
    swCsvreward m_reward;
    swCsvsection m_section;
    swCsvsignin m_signin;
    swCsvtask m_task;
    swCsvtreasure m_treasure;

    std::map<std::string, ParseOperation> m_parsers;
    std::vector<std::string> m_loadList;
    std::vector<char> m_lineBuffer;
    std::vector<std::string> m_cells;
};
