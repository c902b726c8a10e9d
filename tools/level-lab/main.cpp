// velloran_level_lab: plays every level of the shipped tables and layouts and reports how
// hard each one is.
//
//   --assets DIR       tables and layouts (default: the game's assets)
//   --plan FILE        the level plan, for the levels marked as deliberate peaks
//                      (default: tools/tables/level_plan.csv)
//   --levels A-B       only normal levels A to B (and the challenge levels of their chapters)
//   --no-challenges    leave the challenge levels out
//   --deals N          games of the good-player bot per level (default 400)
//   --solve N          deals solved exactly per level, the first N of the bot's (default 40)
//   --best N           search the best score of the first N solved deals (default 5)
//   --no-best          decide the deals without searching their best scores
//   --threads N        worker threads (default 2)
//   --out DIR          write report.txt, report.html and figures.csv there
//   --tune FILE        instead of the report: tune every level to the plan's target win rate
//                      (stock count, then the star thresholds from the scores) and write the
//                      tuning there, for tools/tables/generate_tables.py
//
// The report goes to standard output, a progress line to standard error. Exit status 0
// when every level was read and played, 1 when a level file or row could not be read (each
// named on standard error) or a game refused a move, 2 for a bad command line.

#include "data/swCsvMgr.h"
#include "engine/platform/Files.h"
#include "tools/level-lab/Evaluation.h"
#include "tools/level-lab/LabLevel.h"
#include "tools/level-lab/Report.h"
#include "tools/level-lab/Tuning.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace {

struct Options {
    std::filesystem::path assets = VELLORAN_ASSET_DIR;
    std::filesystem::path plan = VELLORAN_LEVEL_PLAN;
    std::filesystem::path out;
    std::filesystem::path tune;
    LevelSelection selection;
    EvaluationOptions evaluation;
    int threads = 2;
};

bool parseRange(std::string_view text, LevelSelection& selection) {
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) {
        return false;
    }
    selection.first = std::atoi(std::string(text.substr(0, dash)).c_str());
    selection.last = std::atoi(std::string(text.substr(dash + 1)).c_str());
    return selection.first >= 1 && selection.last >= selection.first;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (argument == "--plan" && hasValue) {
            options.plan = argv[++i];
        } else if (argument == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (argument == "--tune" && hasValue) {
            options.tune = argv[++i];
        } else if (argument == "--levels" && hasValue) {
            if (!parseRange(argv[++i], options.selection)) {
                return false;
            }
        } else if (argument == "--no-challenges") {
            options.selection.challenges = false;
        } else if (argument == "--deals" && hasValue) {
            options.evaluation.botDeals = std::atoi(argv[++i]);
        } else if (argument == "--solve" && hasValue) {
            options.evaluation.solverDeals = std::atoi(argv[++i]);
        } else if (argument == "--best" && hasValue) {
            options.evaluation.bestDeals = std::atoi(argv[++i]);
        } else if (argument == "--no-best") {
            options.evaluation.bestScores = false;
        } else if (argument == "--threads" && hasValue) {
            options.threads = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return options.threads >= 1 && options.evaluation.botDeals >= 0 &&
           options.evaluation.solverDeals >= 0;
}

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// "level 123 of 346, 41 s" on one line of a terminal, or a line at every tenth elsewhere.
class Progress {
public:
    explicit Progress(std::size_t total) : m_total(total), m_tty(::isatty(2) != 0) {}

    void done(const std::string& label) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_done;
        const auto seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        if (m_tty) {
            std::fprintf(stderr, "\rlevel lab: %zu of %zu levels (last %s), %.0f s   ", m_done,
                         m_total, label.c_str(), seconds);
        } else if (m_done * 10 / m_total != (m_done - 1) * 10 / m_total || m_done == m_total) {
            std::fprintf(stderr, "level lab: %zu of %zu levels, %.0f s\n", m_done, m_total,
                         seconds);
        }
        if (m_tty && m_done == m_total) {
            std::fprintf(stderr, "\n");
        }
    }

private:
    std::size_t m_total;
    bool m_tty;
    std::size_t m_done = 0;
    std::mutex m_mutex;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// Runs `work(i)` for every level index on the option's threads, with the progress line.
template <class Work>
std::vector<double> forEachLevel(const std::vector<LabLevel>& levels, int threads, Work work) {
    std::vector<double> busy(static_cast<std::size_t>(threads), 0);
    std::atomic<std::size_t> next{0};
    Progress progress(levels.size());
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const auto began = std::chrono::steady_clock::now();
            for (std::size_t i = next++; i < levels.size(); i = next++) {
                work(i);
                progress.done(levels[i].label);
            }
            busy[static_cast<std::size_t>(t)] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return busy;
}

int tuneAll(const std::vector<LabLevel>& all, const Options& options, bool readAll) {
    std::vector<LabLevel> levels;
    for (const LabLevel& level : all) {
        if (level.label == std::to_string(level.id)) { // not a tutorial's second layout
            levels.push_back(level);
        }
    }
    TuningOptions tuning;
    tuning.final = options.evaluation;
    tuning.final.bestScores = false;
    std::vector<Tuning> tunings(levels.size());
    forEachLevel(levels, options.threads,
                 [&](std::size_t i) { tunings[i] = tune(levels[i], tuning); });
    std::sort(tunings.begin(), tunings.end(),
              [](const Tuning& a, const Tuning& b) { return a.level < b.level; });
    bool ok = readAll;
    for (const Tuning& t : tunings) {
        std::printf("level %5d: stock %2d, help after %d, bot %.2f (target %.2f), perfect play "
                    "%.2f, stars %d|%d|%d%s\n",
                    t.level, t.stock, t.help, t.bot, t.target, t.solver, t.stars[0], t.stars[1],
                    t.stars[2], t.reached ? "" : "  (target out of reach)");
    }
    if (!writeFile(options.tune, tuningCsv(tunings))) {
        std::fprintf(stderr, "error: cannot write %s\n", options.tune.string().c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--assets DIR] [--plan FILE] [--levels A-B] [--no-challenges] "
                     "[--deals N] [--solve N] [--best N] [--no-best] [--threads N] [--out DIR] "
                     "[--tune FILE]\n",
                     argv[0]);
        return 2;
    }
    engine::Files::instance().setSearchPaths({options.assets});
    const swCsvMgr tables;
    if (tables.GetCsvsection()->size() == 0) {
        std::fprintf(stderr, "error: no section table under %s\n", options.assets.string().c_str());
        return 1;
    }
    std::vector<std::string> errors;
    const std::vector<LabLevel> levels =
        loadLevels(tables, options.selection, options.plan, errors);
    for (const std::string& error : errors) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
    }
    if (levels.empty()) {
        std::fprintf(stderr, "error: no level to play\n");
        return 1;
    }

    if (!options.tune.empty()) {
        return tuneAll(levels, options, errors.empty());
    }

    const auto start = std::chrono::steady_clock::now();
    std::vector<LevelFigures> figures(levels.size());
    const std::vector<double> busy = forEachLevel(levels, options.threads, [&](std::size_t i) {
        figures[i] = evaluate(levels[i], options.evaluation);
    });

    RunInfo run;
    run.options = options.evaluation;
    run.threads = options.threads;
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const double seconds : busy) {
        run.cpuSeconds += seconds;
    }
    const std::string text = textReport(figures, run);
    std::fputs(text.c_str(), stdout);
    bool ok = errors.empty();
    for (const LevelFigures& f : figures) {
        if (!f.error.empty()) {
            std::fprintf(stderr, "error: level %s: %s\n", f.level->label.c_str(), f.error.c_str());
            ok = false;
        }
    }
    if (!options.out.empty()) {
        std::filesystem::create_directories(options.out);
        if (!writeFile(options.out / "report.txt", text) ||
            !writeFile(options.out / "report.html", htmlReport(figures, run)) ||
            !writeFile(options.out / "figures.csv", csvFigures(figures))) {
            std::fprintf(stderr, "error: cannot write the report into %s\n",
                         options.out.string().c_str());
            return 1;
        }
    }
    return ok ? 0 : 1;
}
