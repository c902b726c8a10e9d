/*
 * Loads the game's CSV tables through swCsvMgr, the loader the game data uses, and looks for rows
 * that contradict each other, the files they name or the limits the game code relies on. A run
 * first collects what the loader logs, then reads the raw CSV files, then walks the loaded tables
 * one by one, adding its findings to a list of errors or of warnings. The later checks read the
 * tables held in m_tables, so loading has to come first. Findings do not stop a run: a check skips
 * what it can't examine and goes on, and only errors decide the result. The helpers before the
 * class code include a search that decides whether a challenge goal can be met with one deck.
 */
#include "tools/content-check/TableCheck.h"

#include "data/TextFill.h"
#include "data/swCsvMgr.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"
#include "engine/scene/Node.h"
#include "progress/ChapterGroups.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace {

// Lines logged while the tables load; the sink is a plain function, so they go here.
std::vector<std::string> g_loadLog;

// Copies both views into a string of its own, because a view does not own its text and the lines
// are read only after loading has ended.
void collectLoadLog(engine::LogLevel, std::string_view tag, std::string_view message) {
    g_loadLog.push_back(std::string(tag) + ": " + std::string(message));
}

// The chapter and level limits are also written out as words in several messages below ("chapters
// 1 to 15", "10001 to 20000"), so a change here needs those texts changed too.
constexpr int kChapterCount = 15;
// Splits the section ids in two: 1 to 10000 are normal levels, 10001 to kMaxLevel are challenge
// levels. Nearly every check below tells the two kinds apart by this comparison alone.
constexpr int kMaxNormalLevel = 10000;
constexpr int kMaxLevel = 20000;
constexpr float kButtonSpacing = 90.0f;    // level buttons closer than this overlap on the map
constexpr std::size_t kTaskTextBytes = 99; // what the task dialog keeps of a description

// The name is put between "csv/" and ".csv" to find the file, and the column count is compared
// with the cells of each data row.
struct TableShape {
    const char* name;
    std::size_t columns;
};
// checkFiles reads just the tables listed here, so a new table needs an entry, and a table that
// gains or loses a column needs its count changed along with the CSV file.
constexpr TableShape kTables[] = {
    {"challenge", 5}, {"chapter", 6}, {"dailytask", 6}, {"language", 5}, {"reward", 5},
    {"section", 19},  {"signin", 4},  {"task", 5},      {"treasure", 4},
};

std::string str(int value) {
    return std::to_string(value);
}

// Width and height of a PNG file, from its header.
std::optional<std::pair<int, int>> pngSize(const std::string& bytes) {
    // The array also holds a closing zero byte, which is why the comparison below is given the
    // length 8.
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes cover all that is read here: 8 of signature, 4 of chunk length, 4 of chunk type, 4
    // of width and 4 of height. The size test comes first so that the later reads stay inside the
    // string.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return std::nullopt;
    }
    // Reads four bytes with the highest first, as PNG stores its numbers: 00 00 02 D0 gives 2 *
    // 256 + 208 = 720. The cast to an unsigned byte matters where char is signed, since a byte
    // such as D0 would otherwise fill the upper bits with ones.
    const auto be32 = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
        }
        return static_cast<int>(value);
    };
    return std::make_pair(be32(16), be32(20));
}

// Walks the text sequence by sequence: the first byte gives the length, and each byte after it
// must have the form 10xxxxxx. An empty text passes.
bool validUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        // The shifts leave just the marker bits of the first byte. For E4, E4 >> 4 is 14, so the
        // sequence has three bytes. A continuation byte in first place, such as 80, matches no
        // case and gets length 0, which fails the text; so does a sequence that would run past the
        // end.
        const std::size_t length = c < 0x80         ? 1
                                   : (c >> 5) == 6  ? 2
                                   : (c >> 4) == 14 ? 3
                                   : (c >> 3) == 30 ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<std::uint8_t>(text[i + k]) >> 6) != 2) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// Ranks form a ring: a difference of 12 occurs only between 1 and 13, so the king and the ace are
// neighbours as well. Equal ranks are not. The arguments must be real ranks, as a 0 for "any"
// would count as a neighbour of 1 and of 12.
bool neighbours(int a, int b) {
    const int difference = std::abs(a - b);
    return difference == 1 || difference == 12;
}

// One card of the 52: rank 1 to 13 and suit 1 to 4 from an index 0 to 51.
struct DeckCard {
    int face;
    int suit;
};
// Index 0 is rank 1 of suit 1, index 14 is rank 2 of suit 2 (14 % 13 + 1 and 14 / 13 + 1), and
// index 51 is rank 13 of suit 4. The bit masks in goalReach use the same index as bit number.
DeckCard deckCard(int index) {
    return {index % 13 + 1, index / 13 + 1};
}

// A goal step as the trackers read it: 0 accepts any card; colour 1 is black (odd suits),
// any other non-zero colour red.
bool stepAccepts(int face, int suit, int colour, DeckCard card) {
    return (face == 0 || face == card.face) && (suit == 0 || suit == card.suit) &&
           (colour == 0 || (card.suit % 2 == 1) == (colour == 1));
}

// Whether one unbroken run of collects can meet the goal: a sequence of distinct cards of a
// 52-card deck, each a rank neighbour of the one before (as consecutive collects are),
// meeting the steps in order.
enum class GoalReach { Met, Unmet, Undecided };

// Works in three stages: the cards each step accepts, then the cards from which the remaining
// steps can still follow, then a search that also keeps the cards distinct. The goal must have a
// suit and a colour for every face, because all three lists are indexed by step; checkChallenges
// makes sure of that before calling.
GoalReach goalReach(const swCsvchallengeRecord& goal) {
    const std::size_t steps = goal.faces.size();
    if (steps == 0) {
        return GoalReach::Unmet;
    }
    // One mask per step, with bit c set when card c fits the step. The 52 cards fit in 64 bits, so
    // sets of cards can be combined and counted with single operations.
    std::vector<std::uint64_t> accepts(steps, 0);
    for (std::size_t n = 0; n < steps; ++n) {
        for (int c = 0; c < 52; ++c) {
            if (stepAccepts(goal.faces[n], goal.suits[n], goal.colors[n], deckCard(c))) {
                accepts[n] |= std::uint64_t{1} << c;
            }
        }
    }
    // From the last step back: the cards from which the rest of the goal can follow,
    // leaving aside that the cards must differ. The search only steps onto those.
    std::vector<std::uint64_t> canFinish(steps, 0);
    // The decrement inside the condition lets the unsigned counter run from steps - 1 down to 0
    // without wrapping. Going backwards is required, since each step reads the finished mask of
    // the step after it.
    for (std::size_t n = steps; n-- > 0;) {
        for (int c = 0; c < 52; ++c) {
            // The last step has nothing to follow it, so any card it accepts will do. Starting
            // with true there also skips the loop below, which would otherwise read canFinish one
            // past its end.
            bool rest = n + 1 == steps;
            for (int next = 0; next < 52 && !rest; ++next) {
                rest = (canFinish[n + 1] >> next & 1) != 0 &&
                       neighbours(deckCard(c).face, deckCard(next).face);
            }
            if (rest && (accepts[n] >> c & 1) != 0) {
                canFinish[n] |= std::uint64_t{1} << c;
            }
        }
    }
    // Steps left from n on that take the same cards need as many cards still unused.
    const auto enoughCards = [&](std::size_t from, std::uint64_t used) {
        // Cuts off goals that run out of cards, which canFinish can't see. For ranks 7, 8, 7, 8,
        // 7, 8, 7, 8, 7 in any suit, five steps share the same mask of four sevens; 4 < 5, so the
        // goal is given up before a single card is tried.
        for (std::size_t n = from; n < steps; ++n) {
            std::size_t alike = 0;
            for (std::size_t m = from; m < steps; ++m) {
                alike += accepts[m] == accepts[n] ? 1 : 0;
            }
            if (static_cast<std::size_t>(std::popcount(accepts[n] & ~used)) < alike) {
                return false;
            }
        }
        return true;
    };
    // Depth first over distinct cards, within a budget of cards tried.
    long budget = 2'000'000;
    // The lambda receives itself as its first argument because it can't name itself inside its own
    // body, and it states its return type because the recursive call needs it known. n is the step
    // to fill, last the card just taken (-1 before the first) and used the mask of cards taken so
    // far.
    const auto search = [&](const auto& self, std::size_t n, int last,
                            std::uint64_t used) -> GoalReach {
        if (n == steps) {
            return GoalReach::Met;
        }
        if (!enoughCards(n, used)) {
            return GoalReach::Unmet;
        }
        bool undecided = false;
        for (int c = 0; c < 52; ++c) {
            const std::uint64_t bit = std::uint64_t{1} << c;
            // A card is passed over when the rest of the goal can't follow from it, when it is
            // already in the run, or when it is no rank neighbour of the last card. The first step
            // has no last card, so any starting rank is allowed there.
            if ((canFinish[n] & bit) == 0 || (used & bit) != 0 ||
                (last >= 0 && !neighbours(deckCard(last).face, deckCard(c).face))) {
                continue;
            }
            // The budget is shared by all branches and never refilled. Once it is spent, every
            // further try returns at once, so the search unwinds quickly instead of trying the
            // remaining cards.
            if (--budget < 0) {
                return GoalReach::Undecided;
            }
            const GoalReach reach = self(self, n + 1, c, used | bit);
            if (reach == GoalReach::Met) {
                return reach;
            }
            // An unfinished branch is remembered, because Unmet may be claimed only when every
            // branch was searched to its end. A run found in a later branch still gives Met.
            undecided = undecided || reach == GoalReach::Undecided;
        }
        return undecided ? GoalReach::Undecided : GoalReach::Unmet;
    };
    return search(search, 0, -1, 0);
}

} // namespace

TableCheck::TableCheck(Options options) : m_options(options) {}

// Defaulted here, where the header of swCsvMgr is included, so that the tables in m_tables are
// destroyed with their full type known.
TableCheck::~TableCheck() = default;

// Lets the caller's options decide how serious an absent file is: pictures and layouts each have
// their own setting. A warning is kept for the caller but does not make run() return false.
void TableCheck::missing(Missing kind, std::string message) {
    if (kind == Missing::Error) {
        m_errors.push_back(std::move(message));
    } else {
        m_warnings.push_back(std::move(message));
    }
}

// Starts by emptying all three lists, so a second run on the same object reports only its own
// findings and loads the tables afresh.
bool TableCheck::run() {
    m_errors.clear();
    m_warnings.clear();
    g_loadLog.clear();
    // The sink is in place only while the tables are constructed. Every line logged in that time
    // becomes an error, whatever its level, while lines logged by the checks further down are not
    // collected.
    engine::setLogSink(collectLoadLog);
    m_tables = std::make_unique<swCsvMgr>();
    engine::setLogSink(nullptr);
    for (const std::string& line : g_loadLog) {
        error("loading logged a line: " + line);
    }
    checkFiles();
    checkChapters();
    checkSections();
    checkChallenges();
    checkTasks();
    checkDailyTasks();
    checkSignin();
    checkRewards();
    checkTreasures();
    checkLanguage();
    return m_errors.empty();
}

// What the loader cannot tell: repeated ids (it keeps the first row quietly), cells past
// the last column (a stray comma), and lines long enough to be cut.
void TableCheck::checkFiles() {
    // Has the loader's own line capacity, so that GetLineFromBuffer cuts lines here at the same
    // place as it does while loading.
    std::vector<char> line(swCsvMgr::kLineCapacity);
    for (const TableShape& table : kTables) {
        const std::string path = std::string("csv/") + table.name + ".csv";
        const std::optional<std::string> bytes = engine::Files::instance().readBytes(path);
        if (!bytes) {
            error(path + ": missing");
            continue;
        }
        const char* position = bytes->c_str();
        std::set<int> ids;
        // Moves through the file by the position the line reader returns and stops at the zero
        // byte that ends the string. The line number counts from 1 and includes the three heading
        // lines, so it matches what a text editor shows as long as no line is cut.
        for (int number = 1; *position != '\0'; ++number) {
            const char* start = position;
            position = swCsvMgr::GetLineFromBuffer(line.data(), position, line.size());
            const std::string text(line.data());
            const std::string where = path + " line " + str(number);
            // The reader used up the whole buffer without reaching a line break. That alone is no
            // error: a line of exactly 4095 bytes also fills it, so the next byte decides. If it
            // is neither a line break nor the end, the rest of the line comes back in the next
            // round as a line of its own and may cause follow-up errors.
            const bool filled =
                static_cast<std::size_t>(position - start) == swCsvMgr::kLineCapacity - 1 &&
                position[-1] != '\n';
            if (filled && *position != '\n' && *position != '\0') {
                error(where + ": longer than 4095 bytes, the loader would cut it");
            }
            // The first three lines are headings, not rows. They are still checked for length
            // above, but have no id and need no column count.
            if (number <= 3 || text.empty()) {
                continue;
            }
            std::vector<std::string> cells;
            SplitString(text, ',', cells);
            if (cells.size() != table.columns) {
                error(where + ": " + str(static_cast<int>(cells.size())) +
                      " cells, the table has " + str(static_cast<int>(table.columns)) + " columns");
            }
            const int id = StringToInt(cells.front());
            if (id <= 0) {
                error(where + ": id " + cells.front() + " is not a positive number");
            }
            if (!ids.insert(id).second) {
                error(where + ": id " + str(id) + " repeats an earlier row (that row wins)");
            }
        }
    }
}

void TableCheck::checkChapters() {
    const swCsvchapter& chapters = *m_tables->GetCsvchapter();
    const swCsvsection& sections = *m_tables->GetCsvsection();
    // The level at which the next chapter has to start. If chapter 1 covers 1 to 12, this becomes
    // 13, and a chapter 2 starting at 14 is reported. A missing chapter leaves it as it was, so
    // the chapter after the gap is reported too.
    int expectedStart = 1;
    for (int id = 1; id <= kChapterCount; ++id) {
        const swCsvchapter::Record* chapter = chapters.GetByID(id);
        const std::string where = "chapter " + str(id);
        if (!chapter) {
            error(where + ": missing (the map shows chapters 1 to 15)");
            continue;
        }
        if (chapter->startid != expectedStart) {
            error(where + ": starts at level " + str(chapter->startid) + ", expected " +
                  str(expectedStart) + " (chapters tile the levels without gaps)");
        }
        if (chapter->endid < chapter->startid) {
            error(where + ": ends before it starts");
            expectedStart = chapter->startid;
            continue;
        }
        if (chapter->startid < 1 || chapter->endid > kMaxNormalLevel) {
            // Checked before any loop over the range, which the table does not bound.
            error(where + ": levels " + str(chapter->startid) + " to " + str(chapter->endid) +
                  " leave the normal levels 1 to " + str(kMaxNormalLevel));
            // Set past the last normal level, so that the closing loop of this method does not
            // also report all the levels from here on as lying beyond the last chapter.
            expectedStart = kMaxNormalLevel + 1;
            continue;
        }
        expectedStart = chapter->endid + 1;

        // Stays empty when the picture is unnamed, absent or no PNG. The button check then assumes
        // a width of 720 and leaves out the lower or upper edge that depends on the height.
        std::optional<std::pair<int, int>> size;
        if (chapter->tex.empty()) {
            error(where + ": no picture (tex)");
        } else if (const auto bytes = engine::Files::instance().readBytes(chapter->tex)) {
            size = pngSize(*bytes);
            if (!size) {
                error(where + ": picture " + chapter->tex + " is not a PNG file");
            }
        } else {
            missing(m_options.pictures, where + ": picture " + chapter->tex + " not found");
        }

        // Gathers normal and challenge buttons of the chapter in one list, since both stand on the
        // same map picture and may not overlap each other. Levels without a section row have no
        // position and are left out.
        std::vector<std::pair<int, engine::Vec2>> buttons;
        for (int level = chapter->startid; level <= chapter->endid; ++level) {
            const swCsvsection::Record* row = sections.GetByID(level);
            if (!row) {
                error(where + ": level " + str(level) + " has no section row");
                continue;
            }
            if (row->chapter != id) {
                error("level " + str(level) + ": chapter column " + str(row->chapter) +
                      ", but it lies in the range of chapter " + str(id));
            }
            buttons.emplace_back(level, row->scenepos);
        }
        for (int level : chapter->challengeid) {
            const swCsvsection::Record* row = sections.GetByID(level);
            if (level <= kMaxNormalLevel || level > kMaxLevel || !row) {
                error(where + ": challenge level " + str(level) +
                      " is not a section row with an id from 10001 to 20000");
                continue;
            }
            if (row->chapter != id) {
                error("challenge level " + str(level) + ": listed by chapter " + str(id) +
                      " but its chapter column is " + str(row->chapter));
            }
            buttons.emplace_back(level, row->scenepos);
        }
        const float width = size ? static_cast<float>(size->first) : 720.0f;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const auto [level, position] = buttons[i];
            const bool inside = position.x > 0 && position.x < width && position.y > 0 &&
                                (!size || position.y < static_cast<float>(size->second));
            if (!inside) {
                error("level " + str(level) + ": button outside the picture of chapter " + str(id));
            }
            // Starting at i + 1 compares each pair once. Buttons at (100, 100) and (160, 160) are
            // about 84.9 apart and overlap; at (100, 100) and (190, 100) they are exactly 90 apart
            // and pass.
            for (std::size_t k = i + 1; k < buttons.size(); ++k) {
                if (position.distance(buttons[k].second) < kButtonSpacing) {
                    error("levels " + str(level) + " and " + str(buttons[k].first) +
                          ": buttons overlap on the map");
                }
            }
        }
    }
    for (const auto& [id, chapter] : chapters.records()) {
        if (id > kChapterCount) {
            error("chapter " + str(id) + ": the map shows at most 15 chapters");
        }
    }
    // The last level of the chapter before a group must lie in the group's win range, or
    // the group never opens.
    for (const ChapterGroup& group : chapterGroups()) {
        const int first = group.chapters.front();
        const int last = chapters.Getendid(first - 1);
        if (last < group.winFirst || last > group.winLast) {
            error("chapter " + str(first - 1) + ": ends at level " + str(last) + ", but chapter " +
                  str(first) + " opens with a win of levels " + str(group.winFirst) + " to " +
                  str(group.winLast));
        }
    }
    // By now expectedStart is one past the end of the last chapter that was accepted, so a normal
    // level from there on belongs to no chapter.
    for (const auto& [id, row] : sections.records()) {
        if (id <= kMaxNormalLevel && id >= expectedStart) {
            error("level " + str(id) + ": lies beyond the last chapter");
        }
    }
}

// Goes over the section rows twice. The first pass checks each row and notes which challenge
// levels are unlocked; only when it is complete can the second tell which challenge levels nothing
// unlocks or lists.
void TableCheck::checkSections() {
    const swCsvsection& sections = *m_tables->GetCsvsection();
    const swCsvchallenge& goals = *m_tables->GetCsvchallenge();
    std::map<int, int> openedBy; // challenge level -> normal level whose win unlocks it
    for (int tutorial = 1; tutorial <= 3; ++tutorial) {
        if (!sections.GetByID(tutorial)) {
            error("level " + str(tutorial) + ": the tutorial level is missing");
        }
    }
    for (const auto& [id, row] : sections.records()) {
        const std::string where = (id > kMaxNormalLevel ? "challenge level " : "level ") + str(id);
        if (id > kMaxLevel) {
            error(where + ": ids stop at 20000 (map buttons are told apart by it)");
        }
        if (row.stars.size() != 3) {
            // The thresholds must be above zero and strictly rising: 1000, 2000, 3000 passes,
            // while 1000, 2000, 2000 fails because two stars would be reached at the same score.
            error(where + ": stars needs three thresholds");
        } else if (!(0 < row.stars[0] && row.stars[0] < row.stars[1] &&
                     row.stars[1] < row.stars[2])) {
            error(where + ": star thresholds do not ascend");
        }
        if (row.ymeng.empty()) {
            error(where + ": no analytics name (ymeng)");
        }
        if (row.gold < 0 || row.pokergold < 0 || row.poolpoker < 0 || row.combonum < 0 ||
            row.buypokerprice < 0 || row.wildprice < 0) {
            error(where + ": negative price or reward");
        }
        if (row.undoprice.size() < 4 ||
            std::any_of(row.undoprice.begin(), row.undoprice.end(), [](int p) { return p < 0; })) {
            error(where + ": undoprice needs at least four prices");
        }
        // The order of the tests matters: the empty case comes first, so passgold[0] is read only
        // when it exists. A range with equal ends such as 30|30 passes, 50|30 does not.
        if (row.passgold.empty() || row.passgold.size() > 2 ||
            (row.passgold.size() == 2 && row.passgold[0] > row.passgold[1]) ||
            row.passgold[0] < 0) {
            error(where + ": passgold must be one amount or min|max");
        }
        if (row.startpoker < 0 || row.startpoker > 13) {
            error(where + ": startpoker must be 0 (random) or a rank 1 to 13");
        }
        if (row.pokernum < 1) {
            error(where + ": the stock needs at least one card");
        }
        if (row.numprobability < 1) {
            error(where + ": numprobability must be at least 1");
        }
        if (row.leveldata.empty()) {
            error(where + ": no layout file (leveldata)");
        } else if (!engine::Files::instance().exists(row.leveldata)) {
            missing(m_options.layouts, where + ": layout " + row.leveldata + " not found");
        }
        // A list that is empty or begins with 0 counts as no goal, so a normal level may hold a 0
        // in this column.
        const bool challenge = !row.ChallengeID.empty() && row.ChallengeID.front() != 0;
        if (id > kMaxNormalLevel) {
            if (!challenge) {
                error(where + ": names no challenge goal");
            }
            // A goal is met by collects in a row, each of a layout card.
            std::size_t cards = 0;
            if (!row.leveldata.empty() && engine::Files::instance().exists(row.leveldata)) {
                const engine::Ref<engine::Node> layout(
                    engine::LayoutReader::instance().build(row.leveldata));
                // Each direct child of the layout's root counts as a card. The number stays 0 when
                // the layout is absent or can't be built, and the goal length below is then not
                // compared, as the absence is reported elsewhere.
                cards = layout ? layout->children().size() : 0;
            }
            for (int goal : row.ChallengeID) {
                const swCsvchallengeRecord* record = goals.GetByID(goal);
                if (!record) {
                    error(where + ": goal " + str(goal) + " is not in the challenge table");
                } else if (cards > 0 && record->faces.size() > cards) {
                    error(where + ": goal " + str(goal) + " asks for " +
                          str(static_cast<int>(record->faces.size())) +
                          " collects in a row, but the layout holds only " +
                          str(static_cast<int>(cards)) + " cards");
                }
            }
            if (row.ChallengeID.size() > 3) {
                error(where + ": the challenge dialogs list at most three goals");
            }
        } else if (challenge) {
            error(where + ": a normal level with challenge goals");
        }
        // The order of these cases keeps openedBy correct: a level is entered only after the
        // target has proved to be an existing challenge level and the row a normal level. emplace
        // keeps the first entry, so the message for a second unlock names the level that came
        // first. A target in another chapter is reported but still counts as unlocked.
        if (row.unlocklevel != 0) {
            const swCsvsection::Record* opened = sections.GetByID(row.unlocklevel);
            if (id > kMaxNormalLevel) {
                error(where + ": only a normal level's win applies unlocklevel");
            } else if (row.unlocklevel <= kMaxNormalLevel || !opened) {
                error(where + ": unlocklevel " + str(row.unlocklevel) +
                      " is not a challenge level of the section table");
            } else if (!openedBy.emplace(row.unlocklevel, id).second) {
                error(where + ": unlocks challenge level " + str(row.unlocklevel) +
                      ", which level " + str(openedBy[row.unlocklevel]) + " unlocks already");
            } else if (opened->chapter != row.chapter) {
                error(where + ": unlocks challenge level " + str(row.unlocklevel) +
                      " of another chapter");
            }
        }
    }
    // The tutorial levels switch to a second layout once their tutorial is done.
    for (const char* layout : {"LevelData/LevelData_1_0.csb", "LevelData/LevelData_2_0.csb"}) {
        if (!engine::Files::instance().exists(layout)) {
            missing(m_options.layouts, std::string("tutorial layout ") + layout + " not found");
        }
    }
    std::set<int> listed;
    for (const auto& [chapterId, chapter] : m_tables->GetCsvchapter()->records()) {
        for (int level : chapter.challengeid) {
            if (!listed.insert(level).second) {
                error("challenge level " + str(level) + ": listed by two chapters");
            }
        }
    }
    for (const auto& [id, row] : sections.records()) {
        if (id <= kMaxNormalLevel) {
            continue;
        }
        if (!listed.count(id)) {
            error("challenge level " + str(id) + ": no chapter lists it, so the map has no button");
        }
        if (!openedBy.count(id)) {
            error("challenge level " + str(id) + ": no level's unlocklevel opens it");
        }
    }
}

void TableCheck::checkChallenges() {
    std::set<int> used;
    for (const auto& [id, row] : m_tables->GetCsvsection()->records()) {
        if (id > kMaxNormalLevel) {
            used.insert(row.ChallengeID.begin(), row.ChallengeID.end());
        }
    }
    for (const auto& [id, goal] : m_tables->GetCsvchallenge()->records()) {
        const std::string where = "challenge goal " + str(id);
        if (goal.faces.empty()) {
            error(where + ": has no steps");
        }
        // Skips the rest for this goal, because the loop below and goalReach read suits and colors
        // at every step of faces.
        if (goal.suits.size() < goal.faces.size() || goal.colors.size() < goal.faces.size()) {
            error(where + ": suits and colors need a value for every step");
            continue;
        }
        for (std::size_t n = 0; n < goal.faces.size(); ++n) {
            if (goal.faces[n] < 0 || goal.faces[n] > 13 || goal.suits[n] < 0 || goal.suits[n] > 4 ||
                goal.colors[n] < 0 || goal.colors[n] > 2) {
                error(where + ": step " + str(static_cast<int>(n)) + " is out of range");
            }
            // Finds the exact pair of steps that can't follow each other, such as 5 and then 7,
            // which the goalReach message can't name. A 0 on either side accepts any rank, so such
            // pairs are left to the search.
            if (n > 0 && goal.faces[n] != 0 && goal.faces[n - 1] != 0 &&
                !neighbours(goal.faces[n], goal.faces[n - 1])) {
                error(where + ": ranks " + str(goal.faces[n - 1]) + " and " + str(goal.faces[n]) +
                      " cannot be collected one after the other");
            }
        }
        switch (goalReach(goal)) {
        case GoalReach::Met:
            break;
        case GoalReach::Unmet:
            error(where + ": no run of distinct cards of one deck, each a rank neighbour of the "
                          "one before, meets its steps");
            break;
        // A search that ran out of budget counts as an error, so a goal passes only when a run of
        // cards was actually found.
        case GoalReach::Undecided:
            error(where + ": the check could not settle whether a run of cards meets its steps");
            break;
        }
        if (goal.award <= 0) {
            error(where + ": award must be positive");
        }
        if (!used.count(id)) {
            error(where + ": no challenge level uses it");
        }
    }
}

void TableCheck::checkTasks() {
    const swCsvtask& tasks = *m_tables->GetCsvtask();
    int total = 0;
    for (int id = 1; id <= 3; ++id) {
        const swCsvtask::Record* task = tasks.GetByID(id);
        const std::string where = "task " + str(id);
        if (!task) {
            error(where + ": missing (the game draws among tasks 1 to 3)");
            continue;
        }
        // Adds up just the tasks that exist, so a missing task usually brings a second error about
        // the sum as well.
        total += task->probability;
        if (task->combo < 1) {
            error(where + ": combo must be at least 1");
        }
        if (task->awardtype < 1 || task->awardtype > 3) {
            error(where + ": awardtype must be 1, 2 or 3");
        } else if (task->awardtype != 1 && task->awardnum < 1) {
            error(where + ": a card award needs awardnum");
        }
        if (task->probability < 0) {
            error(where + ": negative probability");
        }
    }
    if (total != 100) {
        error("task: probabilities of tasks 1 to 3 add up to " + str(total) + ", not 100");
    }
}

void TableCheck::checkDailyTasks() {
    const swCsvdailytask& tasks = *m_tables->GetCsvdailytask();
    const int count = static_cast<int>(tasks.size());
    if (count != 6) {
        error("dailytask: " + str(count) + " rows, the task dialog has six tasks");
    }
    for (int id = 1; id <= 6; ++id) {
        const swCsvdailytask::Record* task = tasks.GetByID(id);
        const std::string where = "daily task " + str(id);
        if (!task) {
            error(where + ": missing");
            continue;
        }
        if (task->target_type != id) {
            error(where + ": target_type must be " + str(id));
        }
        if (task->target_num < 1) {
            error(where + ": target_num must be at least 1");
        }
        if ((id == 4 || id == 5) && task->target_num != 1) {
            error(where + ": watches a flag, so its target is 1");
        }
        // Follows the number of rows in the table: with six rows the last task must ask for 5.
        // Adding or removing a row therefore changes the expected target.
        if (id == 6 && task->target_num != count - 1) {
            error(where + ": its target is the number of the other tasks");
        }
        if (task->reward_type != 1 && task->reward_type != 2) {
            error(where + ": reward_type must be 1 (gold) or 2 (wild cards)");
        }
        if (task->reward_num < 1) {
            error(where + ": reward_num must be at least 1");
        }
        // The last task's text is filled with two numbers, the others with three. The last
        // argument is the number whose digits are used to estimate the length of the filled text.
        checkFormat(task->des, id == 6 ? 2 : 3, id == 6 ? count - 1 : task->target_num);
    }
    if (const swCsvdailytask::Record* first = tasks.GetByID(1); first && first->target_num != 3) {
        error("daily task 1: the map marks it complete at three wins, so its target is 3");
    }
}

void TableCheck::checkSignin() {
    std::set<int> kinds;
    for (int day = 1; day <= 7; ++day) {
        const swCsvsignin::Record* row = m_tables->GetCsvsignin()->GetByID(day);
        const std::string where = "sign-in day " + str(day);
        if (!row) {
            error(where + ": missing");
            continue;
        }
        if (row->reward_type < 1 || row->reward_type > 4) {
            error(where + ": reward_type must be 1 to 4");
        }
        if (row->reward_num < 1) {
            error(where + ": reward_num must be at least 1");
        }
        kinds.insert(row->reward_type);
    }
    // The loop above finds missing days; this count also finds surplus rows, such as an eighth
    // day.
    if (m_tables->GetCsvsignin()->size() != 7) {
        error("signin: the cycle has exactly seven days");
    }
    if (kinds.size() < 4) {
        error("signin: every reward kind 1 to 4 should appear in the week");
    }
}

void TableCheck::checkRewards() {
    const swCsvreward& tiers = *m_tables->GetCsvreward();
    const int unlock[] = {0, 5, 15, 30};
    if (tiers.size() != 4) {
        error("reward: the wheel has four tiers");
    }
    for (int id = 1; id <= 4; ++id) {
        const swCsvreward::Record* tier = tiers.GetByID(id);
        const std::string where = "reward tier " + str(id);
        if (!tier) {
            error(where + ": missing");
            continue;
        }
        if (tier->unlocknum != unlock[id - 1]) {
            error(where + ": unlocknum must be " + str(unlock[id - 1]));
        }
        // Both lists need all six entries before the loop below may index them by slot.
        if (tier->rewardtype.size() != 6 || tier->rewardnum.size() != 6) {
            error(where + ": needs six slot types and six amounts");
            continue;
        }
        for (std::size_t slot = 0; slot < 6; ++slot) {
            if (tier->rewardtype[slot] < 0 || tier->rewardtype[slot] > 4) {
                error(where + ": slot " + str(static_cast<int>(slot) + 1) + " has no picture");
            }
            // Type 0 is a slot without a prize, so only the other types need an amount. Slots are
            // numbered from 1 in the messages.
            if (tier->rewardtype[slot] != 0 && tier->rewardnum[slot] < 1) {
                error(where + ": slot " + str(static_cast<int>(slot) + 1) + " pays nothing");
            }
        }
    }
}

void TableCheck::checkTreasures() {
    const swCsvsection& sections = *m_tables->GetCsvsection();
    std::map<int, int> chestOfLevel;
    // Chests grouped by the chapter column of the level they stand on. A chest whose level is not
    // a normal level is left out, so a chapter that lists it is reported as well; a second chest
    // on one level is reported but still belongs to the group.
    std::map<int, std::set<int>> chestsOfChapter;
    for (const auto& [id, chest] : m_tables->GetCsvtreasure()->records()) {
        const std::string where = "treasure " + str(id);
        const swCsvsection::Record* level = sections.GetByID(chest.unlocklevel);
        if (!level || chest.unlocklevel > kMaxNormalLevel) {
            error(where + ": unlocklevel " + str(chest.unlocklevel) + " is not a normal level");
            continue;
        }
        if (!chestOfLevel.emplace(chest.unlocklevel, id).second) {
            error(where + ": level " + str(chest.unlocklevel) +
                  " carries another chest already; only one shows");
        }
        if (chest.gold < 1) {
            error(where + ": holds no gold");
        }
        chestsOfChapter[level->chapter].insert(id);
    }
    for (const auto& [id, chapter] : m_tables->GetCsvchapter()->records()) {
        const std::set<int> listed(chapter.treasureid.begin(), chapter.treasureid.end());
        // Compared as sets, so neither order nor repeats in treasureid matter: 2|1 matches chests
        // 1 and 2. The lookup creates an empty set for a chapter without chests, which an empty
        // treasureid then matches.
        if (listed != chestsOfChapter[id]) {
            error("chapter " + str(id) + ": treasureid does not list the chests on its levels");
        }
    }
}

void TableCheck::checkLanguage() {
    // Texts the code shows by id; the layouts' and the pictures' texts are checked with them.
    for (int id : {1, 7, 8, 9, 11, 501, 502, 503, 504}) {
        if (!m_tables->GetCsvlanguage()->GetByID(id)) {
            error("language " + str(id) + ": missing; the game shows this text");
        }
    }
    // Texts filled with one count (the spin wheel's challenges, the hourly bonus's stars).
    for (int id : {301, 302, 303}) {
        checkNumbered(id, 1);
    }
    for (const auto& [id, text] : m_tables->GetCsvlanguage()->records()) {
        for (const std::string* column : {&text.CH, &text.EN, &text.TW}) {
            if (column->empty()) {
                error("language " + str(id) + ": a language column is empty");
            } else if (!validUtf8(*column)) {
                error("language " + str(id) + ": not UTF-8");
            }
        }
    }
}

// A text the code fills with `numbers` numbers must show each of them, and nothing else.
void TableCheck::checkNumbered(int languageId, int numbers) {
    const swCsvlanguage::Record* text = m_tables->GetCsvlanguage()->GetByID(languageId);
    if (!text) {
        error("language " + str(languageId) + ": missing; the game shows this text");
        return;
    }
    for (const std::string* column : {&text->CH, &text->EN, &text->TW}) {
        const textfill::Placeholders found = textfill::scan(*column);
        // The count must match exactly, unlike in checkFormat, where a text may use fewer numbers
        // than the dialog passes.
        if (found.malformed || found.numbersNeeded != numbers) {
            error("language " + str(languageId) + ": must show its " + str(numbers) +
                  " number(s) with %d placeholders");
        }
    }
}

// The task dialog fills the description with integer numbers (textfill::fill): it may hold
// only placeholders, none reading past the numbers the dialog passes, and the filled text
// must fit the 99 bytes the dialog keeps (a cut could split a character).
void TableCheck::checkFormat(int languageId, int placeholders, int widestArgument) {
    const swCsvlanguage::Record* text = m_tables->GetCsvlanguage()->GetByID(languageId);
    if (!text) {
        error("language " + str(languageId) + ": missing; a daily task describes itself with it");
        return;
    }
    for (const std::string* column : {&text->CH, &text->EN, &text->TW}) {
        const textfill::Placeholders found = textfill::scan(*column);
        if (found.malformed) {
            error("language " + str(languageId) + ": only %d and %N$d placeholders may appear");
        }
        if (found.numbersNeeded > placeholders) {
            error("language " + str(languageId) + ": reads " + str(found.numbersNeeded) +
                  " numbers, the task dialog passes " + str(placeholders));
        }
        // Adds the digits of the widest number for each placeholder without taking off the
        // placeholder's own bytes, so the estimate is on the high side as long as no wider number
        // is passed. A text of 90 bytes with three placeholders gives 90 + 3 * 2 = 96 for the
        // number 20 and passes, but 90 + 3 * 4 = 102 for 1000 and is reported.
        const std::size_t filled =
            column->size() + static_cast<std::size_t>(found.count) * str(widestArgument).size();
        if (filled > kTaskTextBytes) {
            error("language " + str(languageId) + ": " + std::to_string(filled) +
                  " bytes once filled in, the task dialog shows at most " +
                  std::to_string(kTaskTextBytes));
        }
    }
}
