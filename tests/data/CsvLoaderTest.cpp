/*
 * Checks how swCsvMgr turns table files into records, and how GetLineFromBuffer cuts a text into
 * lines. A test first writes the files it cares about; load() then gives the remaining tables a
 * header-only file and builds a manager over the temporary csv folder. Results are mostly read
 * back through the language table, and the log lines captured by the base class tell whether a
 * load was reported as failed.
 */
#include "TableFiles.h"
#include "data/swCsvMgr.h"

#include <map>
#include <memory>
#include <set>

namespace {

// Three lines stand before the first row. The text ends in a line feed, so rows can be appended to
// it directly.
const std::string kHeader = "id,des,CH,EN,TW\nint,text,text,text,text\nremarks\n";
// A table that the manager loads but this list lacks would have no file, and its log line would
// break the tests that expect an empty log.
const char* const kTables[] = {"challenge", "chapter", "dailytask", "language", "reward",
                               "section",   "signin",  "task",      "treasure"};

class CsvLoader : public TableFiles {
protected:
    // Every table but the ones written by the test holds only its header lines.
    std::unique_ptr<swCsvMgr> load() {
        for (const char* name : kTables) {
            const auto path = std::string(name) + ".csv";
            // A table that has only a .dat must not get a header-only .csv beside it, or the test
            // would no longer show that the .dat is read for want of a .csv.
            if (!std::filesystem::exists(csvDir() / path) &&
                !std::filesystem::exists(csvDir() / (std::string(name) + ".dat")) &&
                !m_missing.count(name)) {
                write(path, kHeader);
            }
        }
        return std::make_unique<swCsvMgr>();
    }

    // Leaves the table without any file, so its load fails.
    void leaveMissing(const std::string& name) { m_missing.insert(name); }

    // The base class keeps its directory private, so the path is taken from the search paths,
    // where SetUp put that directory as the only entry.
    std::filesystem::path csvDir() const {
        return engine::Files::instance().searchPaths()[0] / "csv";
    }

    // The language rows as id -> EN text.
    static std::map<int, std::string> english(const swCsvMgr& tables) {
        std::map<int, std::string> out;
        for (const auto& [id, row] : tables.GetCsvlanguage()->records()) {
            out[id] = row.EN;
        }
        return out;
    }

private:
    // Table names without an extension. They have to be entered before load() runs, which is when
    // they are looked up.
    std::set<std::string> m_missing;
};

TEST_F(CsvLoader, TextFormatCases) {
    struct Case {
        const char* name;
        std::string body; // after the three header lines
        std::map<int, std::string> rows;
    };
    // EN is the fourth of five cells, so "1,a,c,hello,t" is expected as id 1 with "hello". The row
    // "4,a" ends before that cell: the row is kept and its EN text is empty.
    const Case cases[] = {
        {"only the header lines give an empty table", "", {}},
        {"a last row without a final line feed is read",
         "1,a,c,hello,t\n2,b,c,last,t",
         {{1, "hello"}, {2, "last"}}},
        {"CR LF ends lines like LF",
         "1,a,c,hello,t\r\n2,b,c,world,t\r\n",
         {{1, "hello"}, {2, "world"}}},
        {"empty lines between rows are skipped",
         "1,a,c,x,t\n\n\r\n3,b,c,y,t\n",
         {{1, "x"}, {3, "y"}}},
        {"a repeated id keeps the first row", "5,a,c,first,t\n5,b,c,second,t\n", {{5, "first"}}},
        {"ids need not be sorted or contiguous", "30,a,c,z,t\n2,b,c,y,t\n", {{2, "y"}, {30, "z"}}},
        {"a row with too few cells reads the rest as empty", "4,a\n", {{4, ""}}},
        {"cells past the last column are ignored", "4,a,c,e,t,extra,more\n", {{4, "e"}}},
        {"a malformed id reads as its leading number", "7x,a,c,e,t\n", {{7, "e"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the file of the case before. load() finds it in place and leaves it alone.
        write("language.csv", kHeader + c.body);
        const auto tables = load();
        EXPECT_EQ(english(*tables), c.rows);
        // Short rows, repeated ids and malformed ids are accepted silently. The log is not cleared
        // between cases, so it has to stay empty through the whole loop.
        EXPECT_TRUE(logLines().empty());
    }
}

TEST_F(CsvLoader, HeaderLinesAreSkippedWhateverTheyHold) {
    // The header is dropped by line count, and the empty third line counts too. If empty lines
    // were skipped first, row 9 would be taken for the third header line and lost.
    write("language.csv", "1,a,c,header,t\n2,a,c,header,t\n\n9,a,c,row,t\n");
    const auto tables = load();
    EXPECT_EQ(english(*tables), (std::map<int, std::string>{{9, "row"}}));
}

TEST_F(CsvLoader, ALineOver4095BytesIsCutAndItsRestReadAsTheNextRow) {
    // Row 1 fills exactly 4095 bytes; its remainder starts with the id of row 2.
    const std::string first = "1,d,c," + std::string(4095 - 6, 'x');
    const std::string line = first + "2,d,c,tail,t";
    ASSERT_EQ(first.size(), 4095u);
    write("language.csv", kHeader + line + "\n3,d,c,after,t\n");
    const auto tables = load();
    const swCsvlanguage& language = *tables->GetCsvlanguage();
    // The cut falls exactly at the end of the EN cell, so all 4095 - 6 = 4089 characters of it
    // survive.
    EXPECT_EQ(language.GetEN(1), std::string(4095 - 6, 'x'));
    EXPECT_EQ(language.GetEN(2), "tail");
    EXPECT_EQ(language.GetEN(3), "after");
    EXPECT_EQ(language.size(), 3u);
}

TEST_F(CsvLoader, ADatFileLoadsTheSameRecordsAsItsCsv) {
    const std::string text = kHeader + "1,a,c,hello,t\r\n2,b,c,world,t";
    write("language.csv", text);
    const auto fromCsv = english(*load());
    // With the .csv gone and the .dat written before the next load(), no new language.csv is made
    // and the second result can only come from the .dat.
    std::filesystem::remove(csvDir() / "language.csv");
    // High bytes are dropped: a unit 0x4168 still reads as 'h'.
    writeDat("language.dat", static_cast<std::int32_t>(text.size()), units(text, 0x41));
    const auto fromDat = english(*load());
    EXPECT_EQ(fromDat, fromCsv);
    EXPECT_EQ(fromDat.size(), 2u);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(CsvLoader, DatFileCases) {
    const std::string text = kHeader + "1,a,c,hello,t\n2,b,c,world,t\n";
    struct Case {
        const char* name;
        // Written in front of the units as it stands; it need not match the number of units in
        // content.
        std::int32_t count;
        std::string content;
        std::map<int, std::string> rows;
        const char* logged; // part of the one log line expected, or nullptr for none
    };
    // The header has 48 characters and "1,a,c,hello,t\n" has 14, so a count of 62 stops right
    // before row 2. In the zero-byte case the count of 76 reaches beyond the zero, yet row 2 still
    // ends at "wo".
    const Case cases[] = {
        {"a count of 0 gives an empty table", 0, text, {}, nullptr},
        {"a negative count gives an empty table", -3, text, {}, nullptr},
        {"a count below the units present reads only that many",
         static_cast<std::int32_t>(kHeader.size() + 14),
         text,
         {{1, "hello"}},
         nullptr},
        {"a unit whose low byte is zero ends the text there",
         static_cast<std::int32_t>(text.size()),
         kHeader + "1,a,c,hello,t\n2,b,c,wo" + std::string(1, '\0') + "rld,t\n3,c,c,gone,t\n",
         {{1, "hello"}, {2, "wo"}},
         nullptr},
        {"a count past the end reads what is there",
         100000,
         text,
         {{1, "hello"}, {2, "world"}},
         "csv/language.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all cases, and the check below expects exactly one line from the
        // current one.
        logLines().clear();
        writeDat("language.dat", c.count, units(c.content));
        const auto tables = load();
        EXPECT_EQ(english(*tables), c.rows);
        if (c.logged) {
            ASSERT_EQ(logLines().size(), 1u);
            EXPECT_NE(logLines()[0].find(c.logged), std::string::npos) << logLines()[0];
        } else {
            EXPECT_TRUE(logLines().empty());
        }
    }
}

TEST_F(CsvLoader, ADatFileTooShortForItsCountIsEmptyAndLogged) {
    // Two bytes cannot hold the four-byte count. The length is passed explicitly because the
    // literal contains a zero byte, where a plain C string would end.
    write("language.dat", std::string("\x05\x00", 2));
    const auto tables = load();
    EXPECT_EQ(tables->GetCsvlanguage()->size(), 0u);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("csv/language.dat"), std::string::npos);
}

TEST_F(CsvLoader, TheSectionDatIsUsedWhenItsCsvIsMissing) {
    // Three filler lines take the place of the header, then one row of 19 cells follows. "seven"
    // is the fifth cell and 50 the sixth, which are the two read back below.
    const std::string text =
        "h\nh\nh\n7,2,10|20,1|2|3,seven,50,1,1,1,1,1,1|2|3|4,9,0,L.csb,0,2,5,0\n";
    writeDat("section.dat", static_cast<std::int32_t>(text.size()), units(text));
    const auto tables = load();
    EXPECT_EQ(tables->GetCsvsection()->Getymeng(7), "seven");
    EXPECT_EQ(tables->GetCsvsection()->Getgold(7), 50);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(CsvLoader, ATableWithNeitherFileIsLoggedByItsCsvPathAndStaysEmpty) {
    leaveMissing("section");
    write("language.csv", kHeader + "1,a,c,still loaded,t\n");
    const auto tables = load();
    EXPECT_EQ(tables->GetCsvsection()->size(), 0u);
    // The getters stay usable on a table that failed to load and give their defaults.
    EXPECT_EQ(tables->GetCsvsection()->Getgold(1), 0);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "swCsvMgr::LoadCsv open file failed : csv/section.csv");
    // Loading went on with the tables after it.
    EXPECT_EQ(tables->GetCsvlanguage()->GetEN(1), "still loaded");
}

TEST_F(CsvLoader, AnEmptyCsvFallsBackToTheDat) {
    // The file exists, so load() does not fill it with a header; the manager meets a .csv of zero
    // bytes.
    write("language.csv", "");
    const std::string text = kHeader + "3,a,c,from dat,t\n";
    writeDat("language.dat", static_cast<std::int32_t>(text.size()), units(text));
    EXPECT_EQ(english(*load()), (std::map<int, std::string>{{3, "from dat"}}));
}

TEST(GetLineFromBuffer, LineCases) {
    struct Case {
        const char* name;
        std::string source;
        std::size_t capacity;
        std::string line;
        // How far the returned pointer lies past the start of the source, which is where the next
        // line would be read from.
        std::size_t consumed;
    };
    // The capacity includes the terminating zero. With 4, "abcdef\n" gives "abc" and the pointer
    // stops at "d", so the rest is left for the next call; with 1 there is room for the zero alone
    // and nothing is consumed.
    const Case cases[] = {
        {"a line feed ends the line and is consumed", "ab\ncd", 16, "ab", 3},
        {"a CR before the line feed is dropped", "ab\r\ncd", 16, "ab", 4},
        {"a lone CR at the end of the text is dropped", "ab\r", 16, "ab", 3},
        {"the end of the text ends the line", "abc", 16, "abc", 3},
        {"an empty source gives an empty line", "", 16, "", 0},
        {"an empty line is consumed", "\nx", 16, "", 1},
        {"a full buffer cuts the line", "abcdef\n", 4, "abc", 3},
        {"a capacity of 1 reads nothing", "abc", 1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler is not a zero, so the terminator has to come from the function itself.
        std::vector<char> buffer(std::max<std::size_t>(c.capacity, 1), '#');
        const char* after =
            swCsvMgr::GetLineFromBuffer(buffer.data(), c.source.c_str(), c.capacity);
        EXPECT_EQ(std::string(buffer.data()), c.line);
        EXPECT_EQ(static_cast<std::size_t>(after - c.source.c_str()), c.consumed);
    }
}

TEST_F(CsvLoader, TheManagerIsCreatedOnceOnFirstUse) {
    write("language.csv", kHeader + "1,a,c,once,t\n");
    load(); // writes the header-only tables
    // Drops an instance that may already exist, so that the next call has to build one from the
    // files just written.
    swCsvMgr::DestroyInstance();
    swCsvMgr* first = swCsvMgr::CreateInstance();
    EXPECT_EQ(swCsvMgr::inst, first);
    EXPECT_EQ(swCsvMgr::CreateInstance(), first);
    EXPECT_EQ(first->GetCsvlanguage()->GetEN(1), "once");
    // Leaves no instance behind for later tests, as its tables belong to this test's directory.
    swCsvMgr::DestroyInstance();
    EXPECT_EQ(swCsvMgr::inst, nullptr);
}

} // namespace
