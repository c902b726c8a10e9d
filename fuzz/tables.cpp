// The table loader and the content check on nine arbitrary tables.
//
// Input: the nine table texts in load order (challenge, chapter, dailytask, language,
// reward, section, signin, task, treasure), joined by NUL.
//
// Promises checked: every table loads without a crash, whatever its bytes; a ".dat" file
// holding the same bytes as code units (with anything in their high bytes) loads the same
// records as the ".csv"; the content check ends, and passes exactly when it lists no error.

#include "FuzzSupport.h"
#include "data/swCsvMgr.h"
#include "engine/platform/Files.h"
#include "tools/content-check/TableCheck.h"

#include <cmath>

namespace {

const char* const kTables[] = {"challenge", "chapter", "dailytask", "language", "reward",
                               "section",   "signin",  "task",      "treasure"};

std::string datBytes(const std::string& text) {
    std::string bytes;
    const auto count = static_cast<std::uint32_t>(text.size());
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>(count >> shift & 0xFF));
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes.push_back(text[i]);
        bytes.push_back(static_cast<char>(i * 37 & 0xFF)); // dropped by the loader
    }
    return bytes;
}

// A point that is not a number never equals itself; the same bytes give the same NaN.
template <class Record> std::map<int, Record> comparable(const std::map<int, Record>& records) {
    std::map<int, Record> out = records;
    for (auto& [id, record] : out) {
        for (float* coordinate : {&record.scenepos.x, &record.scenepos.y}) {
            if (std::isnan(*coordinate)) {
                *coordinate = 0.5f;
            }
        }
    }
    return out;
}

void loadFrom(const std::filesystem::path& dir, const std::vector<std::string>& texts, bool dat) {
    std::filesystem::remove_all(dir);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string name = std::string("csv/") + kTables[i];
        fuzz::writeFile(dir / (name + (dat ? ".dat" : ".csv")),
                        dat ? datBytes(texts[i]) : texts[i]);
    }
    engine::Files::instance().setSearchPaths({dir});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::vector<std::string> texts = fuzz::fields(data, size, 9);
    const std::filesystem::path csvDir = fuzz::scratch() / "csv-tables";
    const std::filesystem::path datDir = fuzz::scratch() / "dat-tables";

    loadFrom(csvDir, texts, false);
    const swCsvMgr fromCsv;
    loadFrom(datDir, texts, true);
    const swCsvMgr fromDat;
    fuzz::require(fromCsv.GetCsvchallenge()->records() == fromDat.GetCsvchallenge()->records() &&
                      fromCsv.GetCsvchapter()->records() == fromDat.GetCsvchapter()->records() &&
                      fromCsv.GetCsvdailytask()->records() ==
                          fromDat.GetCsvdailytask()->records() &&
                      fromCsv.GetCsvlanguage()->records() == fromDat.GetCsvlanguage()->records() &&
                      fromCsv.GetCsvreward()->records() == fromDat.GetCsvreward()->records() &&
                      comparable(fromCsv.GetCsvsection()->records()) ==
                          comparable(fromDat.GetCsvsection()->records()) &&
                      fromCsv.GetCsvsignin()->records() == fromDat.GetCsvsignin()->records() &&
                      fromCsv.GetCsvtask()->records() == fromDat.GetCsvtask()->records() &&
                      comparable(fromCsv.GetCsvtreasure()->records()) ==
                          comparable(fromDat.GetCsvtreasure()->records()),
                  "a .dat of the same bytes loads the same records as the .csv");

    engine::Files::instance().setSearchPaths({csvDir});
    TableCheck check({TableCheck::Missing::Warning, TableCheck::Missing::Warning});
    const bool passed = check.run();
    fuzz::quietLog(); // the check puts the default log back
    fuzz::require(passed == check.errors().empty(),
                  "the check passes exactly when it lists no error");
    return 0;
}
