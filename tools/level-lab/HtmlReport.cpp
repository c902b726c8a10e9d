// The HTML page of the lab's report: charts drawn as inline SVG, then the tables.

#include "tools/level-lab/Report.h"

#include <algorithm>
#include <cstdio>

namespace {

// Both charts share this frame, in viewBox units: the margins leave a plot 942 wide (1000 - 46 -
// 12) and 204 high (260 - 26 - 30).
constexpr double kWidth = 1000;
constexpr double kHeight = 260;
constexpr double kLeft = 46;
constexpr double kRight = 12;
constexpr double kTop = 26; // room for the legend above the plot
constexpr double kBottom = 30;

// One line of a level chart or one bar colour of a chapter chart. The charts index values by level
// or chapter position, so the list must follow the order of the chart's items and hold a value for
// each.
struct Series {
    std::string name;
    std::string colour;
    std::vector<double> values; // 0 to 1
};

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Makes text fit for element content. Going character by character means an ampersand it has just
// written is not escaped again. Quotes pass through, so the result is not meant for quoted
// attribute values.
std::string escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '&') {
            out += "&amp;";
        } else {
            out += c;
        }
    }
    return out;
}

// Spreads the items from edge to edge: of three, they fall at 46, 517 and 988. A lone item goes to
// the middle, 517, which also avoids dividing by count - 1 = 0.
double plotX(std::size_t i, std::size_t count) {
    const double span = kWidth - kLeft - kRight;
    return kLeft + (count <= 1 ? span / 2 : span * static_cast<double>(i) / (count - 1));
}

// SVG's y grows downwards, so the share is turned over: 1 lands at 26, 0.5 at 128 and 0 at 230.
// Clamping keeps a value outside 0 to 1 from leaving the plot.
double plotY(double value) {
    return kTop + (kHeight - kTop - kBottom) * (1 - std::clamp(value, 0.0, 1.0));
}

std::string axes() {
    std::string svg;
    for (int tick = 0; tick <= 4; ++tick) {
        const double v = tick / 4.0;
        const double y = plotY(v);
        svg += "<line x1='" + number(kLeft) + "' x2='" + number(kWidth - kRight) + "' y1='" +
               number(y) + "' y2='" + number(y) + "' stroke='#ddd'/>";
        // number() keeps one decimal, too few for the ticks 0.25 and 0.75, so the label has its
        // own format.
        char label[16];
        std::snprintf(label, sizeof label, "%.2f", v);
        svg += "<text x='" + number(kLeft - 6) + "' y='" + number(y + 4) +
               "' text-anchor='end' font-size='11'>" + label + "</text>";
    }
    return svg;
}

std::string legend(const std::vector<Series>& series) {
    std::string svg;
    double x = kLeft + 10;
    for (const Series& s : series) {
        svg += "<rect x='" + number(x) + "' y='8' width='12' height='4' fill='" + s.colour + "'/>";
        svg +=
            "<text x='" + number(x + 16) + "' y='14' font-size='11'>" + escape(s.name) + "</text>";
        // Text cannot be measured here, so the step to the next entry is estimated at 7 units per
        // byte of the name plus 30 for the swatch and the gap. "perfect play" has 12 characters
        // and takes 30 + 84 = 114 units.
        x += 30 + 7.0 * static_cast<double>(s.name.size());
    }
    return svg;
}

// Lines across the normal levels, with the chapters as bands and flagged levels marked.
std::string levelChart(const std::vector<const LevelFigures*>& levels,
                       const std::vector<bool>& flagged, const std::vector<Series>& series,
                       double guide) {
    // The entries of levels, flagged and each series' values are matched by position, so they need
    // equal lengths. Levels of one chapter must also stand next to each other to share a band.
    const std::size_t count = levels.size();
    std::string svg = "<svg viewBox='0 0 " + number(kWidth) + " " + number(kHeight) +
                      "' width='100%' xmlns='http://www.w3.org/2000/svg' font-family='sans-serif'>";
    // Chapter bands.
    std::size_t start = 0;
    int band = 0;
    // Runs one past the last level so that the final chapter is closed too. The i == count test
    // comes first and keeps levels[i] from being read there.
    for (std::size_t i = 1; i <= count; ++i) {
        if (i == count || levels[i]->level->chapter != levels[start]->level->chapter) {
            // A band reaches half a step beyond its first and last level, so neighbouring bands
            // meet midway between two levels. With five levels the step is 942 / 4 = 235.5 and the
            // overhang 117.75.
            const double x0 =
                plotX(start, count) - (count > 1 ? 0.5 * (plotX(1, count) - plotX(0, count)) : 0);
            const double x1 =
                plotX(i - 1, count) + (count > 1 ? 0.5 * (plotX(1, count) - plotX(0, count)) : 0);
            // Only every other band is shaded, which separates the chapters without borders. The
            // count follows the bands drawn, not the chapter numbers, so a gap in the numbering
            // does not put two equal bands side by side.
            if (band++ % 2 == 0) {
                svg += "<rect x='" + number(x0) + "' y='" + number(kTop) + "' width='" +
                       number(x1 - x0) + "' height='" + number(kHeight - kTop - kBottom) +
                       "' fill='#f3f3f8'/>";
            }
            svg += "<text x='" + number((x0 + x1) / 2) + "' y='" + number(kHeight - 12) +
                   "' text-anchor='middle' font-size='11'>" +
                   std::to_string(levels[start]->level->chapter) + "</text>";
            start = i;
        }
    }
    // SVG paints in document order, so the grid, guide and lines must follow the bands or the
    // shading would cover them.
    svg += axes();
    // A guide of 0 means none, as the star charts pass it.
    if (guide > 0) {
        svg += "<line x1='" + number(kLeft) + "' x2='" + number(kWidth - kRight) + "' y1='" +
               number(plotY(guide)) + "' y2='" + number(plotY(guide)) +
               "' stroke='#c44' stroke-dasharray='4 4'/>";
    }
    for (const Series& s : series) {
        std::string points;
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            points += number(plotX(i, count)) + "," + number(plotY(s.values[i])) + " ";
        }
        svg += "<polyline fill='none' stroke='" + s.colour + "' stroke-width='1.5' points='" +
               points + "'/>";
    }
    // The red marks sit on the first series' line, so the caller's series order decides which line
    // carries them. The nested title element shows the level's label on hover.
    if (!series.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            if (flagged[i]) {
                svg += "<circle cx='" + number(plotX(i, count)) + "' cy='" +
                       number(plotY(series.front().values[i])) +
                       "' r='3' fill='#d22'><title>level " + escape(levels[i]->level->label) +
                       "</title></circle>";
            }
        }
    }
    svg += legend(series);
    svg += "<text x='" + number(kWidth / 2) + "' y='" + number(kHeight - 1) +
           "' text-anchor='middle' font-size='11'>chapter</text></svg>";
    return svg;
}

// Bars per chapter, one group of bars per chapter.
std::string chapterChart(const std::vector<ChapterSummary>& chapters,
                         const std::vector<Series>& series) {
    std::string svg = "<svg viewBox='0 0 " + number(kWidth) + " " + number(kHeight) +
                      "' width='100%' xmlns='http://www.w3.org/2000/svg' font-family='sans-serif'>";
    svg += axes();
    // The max with 1 keeps both divisions defined when there are no chapters or no series. The
    // bars fill 80% of a chapter's slot: with 10 chapters and 2 series the slot is 94.2 wide and
    // each bar's share 37.68.
    const double span = (kWidth - kLeft - kRight) / std::max<std::size_t>(chapters.size(), 1);
    const double bar = span * 0.8 / std::max<std::size_t>(series.size(), 1);
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        const double x0 = kLeft + span * static_cast<double>(c) + span * 0.1;
        for (std::size_t s = 0; s < series.size(); ++s) {
            const double v = series[s].values[c];
            // A rect is placed by its top edge, so the bar starts at the value and its height
            // reaches down to the zero line: 0.5 gives y 128 and height 102. One unit is taken off
            // the width as a gap between bars.
            svg += "<rect x='" + number(x0 + bar * static_cast<double>(s)) + "' y='" +
                   number(plotY(v)) + "' width='" + number(bar - 1) + "' height='" +
                   number(plotY(0) - plotY(v)) + "' fill='" + series[s].colour + "'><title>" +
                   escape(series[s].name) + " " + number(100 * v) + "%</title></rect>";
        }
        // x0 already skips a tenth of the slot, and 0.4 more is half of the 80% the bars take, so
        // the label is centred under its group.
        svg += "<text x='" + number(x0 + span * 0.4) + "' y='" + number(kHeight - 12) +
               "' text-anchor='middle' font-size='11'>" + std::to_string(chapters[c].chapter) +
               "</text>";
    }
    svg += legend(series);
    svg += "<text x='" + number(kWidth / 2) + "' y='" + number(kHeight - 1) +
           "' text-anchor='middle' font-size='11'>chapter</text></svg>";
    return svg;
}

} // namespace

std::string htmlReport(const std::vector<LevelFigures>& levels, const RunInfo& run) {
    // One list of notes per level, in the order of levels. It is indexed with the full list's i
    // both in the chart loop and in the table, never with a position in the filtered list.
    const std::vector<std::vector<std::string>> flags = levelFlags(levels);
    std::vector<const LevelFigures*> normal;
    std::vector<bool> flagged;
    Series bot{"good-player bot", "#2a62c9", {}};
    Series solver{"perfect play", "#3a9a4a", {}};
    Series star1{"1 star or more", "#e0a020", {}};
    Series star2{"2 stars or more", "#d06010", {}};
    Series star3{"3 stars", "#a02060", {}};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelFigures& f = levels[i];
        // Challenge levels and labels with a space, such as "1 after its tutorial", stay out of
        // the level charts but keep their row in the table.
        if (f.level->rules.challenge || f.level->label.find(' ') != std::string::npos) {
            continue;
        }
        // These pushes must stay together behind the same filter, because levelChart() matches the
        // lists by position.
        normal.push_back(&f);
        flagged.push_back(!flags[i].empty());
        bot.values.push_back(f.bot.winRate());
        solver.values.push_back(f.solver.winRate());
        star1.values.push_back(f.bot.starShare(1));
        star2.values.push_back(f.bot.starShare(2));
        star3.values.push_back(f.bot.starShare(3));
    }
    // The summaries are made from the full list, not from the filtered one.
    const std::vector<ChapterSummary> chapters = chapterSummaries(levels);
    Series chapterBot{"good-player bot", "#2a62c9", {}};
    Series chapterSolver{"perfect play", "#3a9a4a", {}};
    Series chapterStar1{"1 star or more", "#e0a020", {}};
    Series chapterStar2{"2 stars or more", "#d06010", {}};
    Series chapterStar3{"3 stars", "#a02060", {}};
    for (const ChapterSummary& c : chapters) {
        chapterBot.values.push_back(c.bot);
        chapterSolver.values.push_back(c.solver);
        // The index is one below the star count: stars[0] feeds "1 star or more" and stars[2]
        // feeds "3 stars".
        chapterStar1.values.push_back(c.stars[0]);
        chapterStar2.values.push_back(c.stars[1]);
        chapterStar3.values.push_back(c.stars[2]);
    }

    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset='utf-8'><title>Level lab</title>"
        "<style>body{font-family:sans-serif;max-width:1060px;margin:auto;padding:12px}"
        "table{border-collapse:collapse;font-size:12px}td,th{padding:2px 6px;"
        "text-align:right}tr:nth-child(even){background:#f4f4f4}td.l{text-align:"
        "left}tr.flag td{color:#b00}pre{font-size:12px}</style></head><body>\n";
    html += "<h1>Level lab</h1>\n<p>" + std::to_string(levels.size()) + " levels, " +
            std::to_string(run.options.botDeals) + " games of the good-player bot and " +
            std::to_string(run.options.solverDeals) +
            " deals solved exactly per level. Perfect play uses the stock help and no paid "
            "help, and leaves out the task's awards. Red dots: levels out of line with their "
            "chapter (see the notes in the table).</p>\n";
    // The bot comes first, so the red dots ride on its line. The 0.5 draws the dashed guide at a
    // win rate of one half.
    html += "<h2>Win rate across the levels</h2>\n" +
            levelChart(normal, flagged, {bot, solver}, 0.5) + "\n";
    html += "<h2>Star shares across the levels (bot)</h2>\n" +
            levelChart(normal, flagged, {star1, star2, star3}, 0) + "\n";
    html += "<h2>Win rate by chapter</h2>\n" + chapterChart(chapters, {chapterBot, chapterSolver}) +
            "\n";
    html += "<h2>Star shares by chapter (bot)</h2>\n" +
            chapterChart(chapters, {chapterStar1, chapterStar2, chapterStar3}) + "\n";

    html += "<h2>Levels</h2>\n<table><tr><th>level</th><th>chapter</th><th>cards</th>"
            "<th>stock</th><th>help after</th><th>bot</th><th>perfect</th><th>score median</th>"
            "<th>score p90</th><th>1&#9733;</th><th>2&#9733;</th><th>3&#9733;</th>"
            "<th>best median</th><th>goals met</th><th class='l'>notes</th></tr>\n";
    // One buffer serves the whole table, so each formatted piece has to be copied into goals or
    // html before the next snprintf overwrites it.
    char cell[160];
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelFigures& f = levels[i];
        const LevelRules& r = f.level->rules;
        std::string notes;
        for (const std::string& note : flags[i]) {
            notes += (notes.empty() ? "" : "; ") + note;
        }
        std::string goals = "";
        // Stays blank for a level without goals, and for a challenge level with no deals to check,
        // which would divide by zero. Goals met on 3 of 4 such deals show as 0.75.
        if (r.challenge && f.solver.goalDeals > 0) {
            std::snprintf(cell, sizeof cell, "%.2f",
                          double(f.solver.goalWins) / f.solver.goalDeals);
            goals = cell;
        }
        std::snprintf(cell, sizeof cell,
                      "<td>%d</td><td>%zu</td><td>%d</td><td>%d</td><td>%.2f</td><td>%.2f</td>",
                      f.level->chapter, f.level->places.size(), r.stockCount, r.helpThreshold,
                      f.bot.winRate(), f.solver.winRate());
        // The flag class turns the row's text red through the style sheet above.
        html += std::string("<tr") + (flags[i].empty() ? "" : " class='flag'") + "><td class='l'>" +
                escape(f.level->label) + (f.level->peak ? " (peak)" : "") + "</td>" + cell;
        // percentile() gives 0 for an empty list, so a level the bot never won shows 0 for its
        // median and p90.
        std::snprintf(cell, sizeof cell,
                      "<td>%d</td><td>%d</td><td>%.2f</td><td>%.2f</td><td>%.2f</td><td>%d</td>",
                      percentile(f.bot.winningScores, 0.5), percentile(f.bot.winningScores, 0.9),
                      f.bot.starShare(1), f.bot.starShare(2), f.bot.starShare(3),
                      percentile(f.solver.bestScores, 0.5));
        html += std::string(cell) + "<td>" + goals + "</td><td class='l'>" + escape(notes) +
                "</td></tr>\n";
    }
    // The pre element keeps the summary's line breaks and column spacing, and escaping lets it
    // hold markup characters.
    html += "</table>\n<h2>Summary and speed</h2>\n<pre>" + escape(summaryText(levels, run)) +
            "</pre>\n</body></html>\n";
    return html;
}
