/*
 * Loads the data tables from their files. Each table name is registered with a member function as
 * its parser; LoadCsv looks that up, takes the text from ReadTableText, skips the headers and
 * passes each non-empty line to the parser. The parser goes through parseRow, which splits the
 * line and gives the cells to the table's SetData. One line buffer and one cell list serve all
 * tables, so a row must be used up before the next is read.
 */
#include "data/swCsvMgr.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <cstdint>

namespace {

constexpr std::string_view kLogTag = "swCsvMgr";

// The low bytes of the code units of a .dat file. The count is trusted only as far as the
// file goes: a count past the end would read memory that is not the file's.
std::string decodeDat(const std::string& bytes, const std::string& path) {
    if (bytes.size() < 4) {
        engine::logError(kLogTag, "swCsvMgr::LoadCsv file too short for its count : " + path);
        return {};
    }
    // Through uint8_t, so that bytes from 0x80 up are not sign-extended where char is signed.
    const auto byte = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    // Lowest byte first: 5, 1, 0, 0 gives 5 + 256 = 261. A set top bit makes the count negative,
    // which the next check treats like zero.
    const std::int32_t count =
        static_cast<std::int32_t>(std::uint32_t{byte(0)} | std::uint32_t{byte(1)} << 8 |
                                  std::uint32_t{byte(2)} << 16 | std::uint32_t{byte(3)} << 24);
    if (count <= 0) {
        return {};
    }
    // The division drops an odd last byte: a file of 9 bytes holds 2 units.
    const std::size_t present = (bytes.size() - 4) / 2;
    std::size_t units = static_cast<std::size_t>(count);
    if (units > present) {
        engine::logError(kLogTag, "swCsvMgr::LoadCsv file shorter than its count : " + path + " (" +
                                      std::to_string(count) + " code units promised, " +
                                      std::to_string(present) + " present)");
        units = present;
    }
    std::string text(units, '\0');
    for (std::size_t i = 0; i < units; ++i) {
        text[i] = static_cast<char>(bytes[4 + 2 * i]);
    }
    return text;
}

// An empty line is no row (SplitString would leave the previous row's cells in place).
template <typename Table>
void parseRow(Table& table, const std::string& line, std::vector<std::string>& cells) {
    if (line.empty()) {
        return;
    }
    // The line is not empty here, so the split clears cells first and a short row cannot inherit
    // cells from a longer one.
    SplitString(line, ',', cells);
    table.SetData(cells);
}

} // namespace

swCsvMgr* swCsvMgr::inst = nullptr;

swCsvMgr* swCsvMgr::CreateInstance() {
    if (!inst) {
        inst = new swCsvMgr();
    }
    return inst;
}

void swCsvMgr::DestroyInstance() {
    delete inst;
    // Without this reset CreateInstance would go on returning the deleted manager.
    inst = nullptr;
}

swCsvMgr::swCsvMgr() {
    registerTable("challenge", &swCsvMgr::ParseCsvchallenge);
    registerTable("chapter", &swCsvMgr::ParseCsvchapter);
    registerTable("dailytask", &swCsvMgr::ParseCsvdailytask);
    registerTable("language", &swCsvMgr::ParseCsvlanguage);
    registerTable("reward", &swCsvMgr::ParseCsvreward);
    registerTable("section", &swCsvMgr::ParseCsvsection);
    registerTable("signin", &swCsvMgr::ParseCsvsignin);
    registerTable("task", &swCsvMgr::ParseCsvtask);
    registerTable("treasure", &swCsvMgr::ParseCsvtreasure);
    m_lineBuffer.assign(kLineCapacity, '\0');
    // Has to come last: loading needs the registered names and parsers, and it writes into
    // m_lineBuffer, which has no storage before the assign.
    FindAllCsv();
}

void swCsvMgr::registerTable(const std::string& name, ParseOperation parse) {
    // The list sets the load order, the map finds the parser. A name registered twice would be
    // loaded twice, both times with the later parser.
    m_loadList.push_back(name);
    m_parsers[name] = parse;
}

void swCsvMgr::FindAllCsv() {
    for (const std::string& name : m_loadList) {
        LoadCsv(name);
    }
}

std::optional<std::string> swCsvMgr::ReadTableText(const std::string& name) {
    const std::string csvPath = "csv/" + name + ".csv";
    const std::string datPath = "csv/" + name + ".dat";
    const engine::Files& files = engine::Files::instance();
    if (std::optional<std::string> csv = files.readBytes(csvPath); csv && !csv->empty()) {
        return csv;
    }
    // A non-empty .dat settles the result even when it decodes to an empty text, so the message
    // below is not logged for it.
    if (std::optional<std::string> dat = files.readBytes(datPath); dat && !dat->empty()) {
        return decodeDat(*dat, datPath);
    }
    engine::logError(kLogTag, "swCsvMgr::LoadCsv open file failed : " + csvPath);
    return std::nullopt;
}

void swCsvMgr::LoadCsv(const std::string& name) {
    const auto parser = m_parsers.find(name);
    if (parser == m_parsers.end()) {
        engine::logError(kLogTag, "swCsvMgr::LoadCsv unknown table : " + name);
        return;
    }
    const std::optional<std::string> text = ReadTableText(name);
    if (!text) {
        return;
    }
    // The text may hold zero bytes (a .dat unit with a zero low byte); like the end of the
    // text they end the table.
    const char* start = text->c_str();
    const char* end = start + text->size();
    const char* position = start;
    char* line = m_lineBuffer.data();
    // Each pass is one read, so a header longer than the buffer takes up more than one of the
    // three. In a text with fewer lines the position just stays at the end.
    for (int header = 0; header < 3; ++header) {
        position = GetLineFromBuffer(line, position, kLineCapacity);
    }
    // Reading *position at the very end is valid because c_str() puts a zero byte there.
    while (*position != '\0' && position < end) {
        position = GetLineFromBuffer(line, position, kLineCapacity);
        if (line[0] == '\0') {
            continue;
        }
        (this->*(parser->second))(std::string(line));
    }
}

const char* swCsvMgr::GetLineFromBuffer(char* lineBuffer, const char* source,
                                        std::size_t capacity) {
    if (*source == '\0' || capacity <= 1) {
        if (capacity > 0) {
            lineBuffer[0] = '\0';
        }
        return source;
    }
    std::size_t copied = 0;
    // One byte is kept for the terminator. With capacity 4, "abcdef" and an LF give "abc", then
    // "def", then an empty line for the LF left over, which LoadCsv skips.
    while (copied < capacity - 1) {
        const char c = *source;
        if (c == '\0') {
            break;
        }
        // An LF is stepped over before the loop ends, so the next call starts on the next line; a
        // zero byte is not, so the caller can see it.
        ++source;
        if (c == '\n') {
            break;
        }
        lineBuffer[copied++] = c;
    }
    lineBuffer[copied] = '\0';
    if (copied > 0 && lineBuffer[copied - 1] == '\r') {
        lineBuffer[copied - 1] = '\0';
    }
    return source;
}

// This and the parsers below share one signature so that m_parsers can hold them all; they differ
// only in the table member, which selects the parseRow instance.
void swCsvMgr::ParseCsvchallenge(const std::string& line) {
    parseRow(m_challenge, line, m_cells);
}

void swCsvMgr::ParseCsvchapter(const std::string& line) {
    parseRow(m_chapter, line, m_cells);
}

void swCsvMgr::ParseCsvdailytask(const std::string& line) {
    parseRow(m_dailytask, line, m_cells);
}

void swCsvMgr::ParseCsvlanguage(const std::string& line) {
    parseRow(m_language, line, m_cells);
}

void swCsvMgr::ParseCsvreward(const std::string& line) {
    parseRow(m_reward, line, m_cells);
}

void swCsvMgr::ParseCsvsection(const std::string& line) {
    parseRow(m_section, line, m_cells);
}

void swCsvMgr::ParseCsvsignin(const std::string& line) {
    parseRow(m_signin, line, m_cells);
}

void swCsvMgr::ParseCsvtask(const std::string& line) {
    parseRow(m_task, line, m_cells);
}

void swCsvMgr::ParseCsvtreasure(const std::string& line) {
    parseRow(m_treasure, line, m_cells);
}
