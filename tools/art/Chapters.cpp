// The map's chapter pictures: one landscape per chapter with a road that runs through the
// places of its level buttons (read from the section table), so the buttons sit on the way.
// Roads enter at the bottom middle and leave at the top middle, and each picture's lower band
// fades from the look of the chapter below into its own, over ground patterns laid out in
// map coordinates, so a chapter's top edge and the next one's bottom edge are the same pixels.

#include "Context.h"
#include "Noise.h"
#include "Painter.h"
#include "Palette.h"
#include "Png.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace art {

namespace {

namespace p = palette;
using shape::Point;

std::vector<std::vector<std::string>> readCsv(const std::filesystem::path& file, int headerRows) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "velloran_art: cannot read %s\n", file.c_str());
        std::exit(1);
    }
    std::vector<std::vector<std::string>> rows;
    std::string line;
    for (int i = 0; std::getline(in, line); ++i) {
        if (i < headerRows || line.empty()) {
            continue;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        std::stringstream s(line);
        std::string field;
        while (std::getline(s, field, ',')) {
            fields.push_back(field);
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

enum class Decor { Tree, Pine, Rock, Flower, Cactus, Palm };

struct Theme {
    Color ground, groundDark, road, roadEdge;
    Decor decor, second;
    Color leaf, accent;
    bool water;
};

// One look per chapter, in order: meadow, forest, autumn, desert, beach, snow, lavender,
// canyon, jungle, night, blossom, volcano, ice, harvest, candy.
const Theme kThemes[] = {
    {Color::hex(0x8CCB5E), Color::hex(0x5FA544), Color::hex(0xF1DDAF), Color::hex(0xC9A86E),
     Decor::Tree, Decor::Flower, Color::hex(0x3E9A44), Color::hex(0xFF6F91), true},
    {Color::hex(0x5FAE5B), Color::hex(0x3E8643), Color::hex(0xE6CFA0), Color::hex(0xA98855),
     Decor::Pine, Decor::Tree, Color::hex(0x2E7A3E), Color::hex(0xFFD166), true},
    {Color::hex(0xD9B45B), Color::hex(0xB98B3C), Color::hex(0xF5E3BD), Color::hex(0xB58D58),
     Decor::Tree, Decor::Rock, Color::hex(0xE0702D), Color::hex(0xC0392B), false},
    {Color::hex(0xEBCB8B), Color::hex(0xD4A860), Color::hex(0xF8EBCD), Color::hex(0xC39A5C),
     Decor::Cactus, Decor::Rock, Color::hex(0x5E9E4E), Color::hex(0xE86A4A), false},
    {Color::hex(0xF3DDA2), Color::hex(0xE2C07A), Color::hex(0xFFF4DA), Color::hex(0xCFAE76),
     Decor::Palm, Decor::Rock, Color::hex(0x3FA35B), Color::hex(0x4FB7E0), true},
    {Color::hex(0xEAF3F8), Color::hex(0xC8DCE8), Color::hex(0xFFFFFF), Color::hex(0xA9C1D1),
     Decor::Pine, Decor::Rock, Color::hex(0x3E8A6A), Color::hex(0x9CC9E8), false},
    {Color::hex(0xB7A4DA), Color::hex(0x9781C4), Color::hex(0xF2E6D2), Color::hex(0xB9A083),
     Decor::Flower, Decor::Tree, Color::hex(0x6F4DB0), Color::hex(0xE9D3FF), true},
    {Color::hex(0xD98B5F), Color::hex(0xB8653E), Color::hex(0xF4D8B8), Color::hex(0xA7714D),
     Decor::Rock, Decor::Cactus, Color::hex(0x6E9F4A), Color::hex(0x8E3B22), false},
    {Color::hex(0x4F9E57), Color::hex(0x34793F), Color::hex(0xD9C48F), Color::hex(0x9C8450),
     Decor::Palm, Decor::Tree, Color::hex(0x237A3A), Color::hex(0xFF9F1C), true},
    {Color::hex(0x3D4F7C), Color::hex(0x2A3862), Color::hex(0xB9C3DA), Color::hex(0x7886A8),
     Decor::Pine, Decor::Flower, Color::hex(0x2F6A5A), Color::hex(0xFFE98A), true},
    {Color::hex(0xA7D58A), Color::hex(0x82B96A), Color::hex(0xFBE7EC), Color::hex(0xD6A9B5),
     Decor::Tree, Decor::Flower, Color::hex(0xF4A7C0), Color::hex(0xFFFFFF), true},
    {Color::hex(0x7A5B55), Color::hex(0x5A403C), Color::hex(0xD8C2B0), Color::hex(0x8E6E5E),
     Decor::Rock, Decor::Pine, Color::hex(0x4F6B3E), Color::hex(0xFF7A3C), false},
    {Color::hex(0xCDEBF5), Color::hex(0xA3D3E6), Color::hex(0xF7FCFF), Color::hex(0x8FB9CC),
     Decor::Rock, Decor::Pine, Color::hex(0x4E9C8A), Color::hex(0x7FD3F0), true},
    {Color::hex(0xE4C65C), Color::hex(0xC9A83F), Color::hex(0xF6E9C2), Color::hex(0xAE9252),
     Decor::Tree, Decor::Flower, Color::hex(0x6FA63A), Color::hex(0xE2553F), false},
    {Color::hex(0xF2B8D2), Color::hex(0xDE93B7), Color::hex(0xFFF1F7), Color::hex(0xCC8AAA),
     Decor::Flower, Decor::Tree, Color::hex(0x9E6AD6), Color::hex(0x6FD3E0), true},
};

// How far the chapter below shows in a picture's lower band: 1 at the bottom edge, 0 from
// kBlendHeight up.
constexpr float kBlendHeight = 360;
float belowShare(float y, int height) {
    const float t = std::clamp((height - y) / kBlendHeight, 0.0f, 1.0f);
    const float s = 1 - t;
    return s * s * (3 - 2 * s);
}

// The chapter's colours where the picture's band shades into those of the chapter below.
Theme blended(const Theme& own, const Theme& below, float share) {
    Theme t = own;
    t.ground = mix(own.ground, below.ground, share);
    t.groundDark = mix(own.groundDark, below.groundDark, share);
    t.road = mix(own.road, below.road, share);
    t.roadEdge = mix(own.roadEdge, below.roadEdge, share);
    return t;
}

// `mapY` is the height of the picture's top edge above the map's bottom, so the patterns run
// on across the pictures' joins.
void ground(Canvas& c, const Theme& theme, const Theme& below, float mapY) {
    constexpr std::uint32_t kSeed = 41;
    for (int y = 0; y < c.height(); ++y) {
        const Theme look = blended(theme, below, belowShare(y, c.height()));
        for (int x = 0; x < c.width(); ++x) {
            // Broad patches of two greens (or sands) with soft edges.
            const float my = y - mapY;
            const float n =
                noise::value(x, my, 160, kSeed) * 0.7f + noise::value(x, my, 50, kSeed + 1) * 0.3f;
            const float t = std::clamp((n - 0.42f) * 6, 0.0f, 1.0f);
            const Color col = mix(look.ground, look.groundDark, t * 0.55f);
            float* px = c.pixel(x, y);
            px[0] = col.r;
            px[1] = col.g;
            px[2] = col.b;
            px[3] = 1;
        }
    }
}

float roadDistance(const std::vector<Point>& road, float x, float y) {
    float d = 1e9f;
    for (std::size_t i = 1; i < road.size(); ++i) {
        d = std::min(d, shape::segment(x, y, road[i - 1], road[i], 0));
    }
    return d;
}

// A smooth road: each corner rounded with a few points of a quadratic curve.
std::vector<Point> smooth(const std::vector<Point>& corners) {
    if (corners.size() < 3) {
        return corners;
    }
    std::vector<Point> out{corners.front()};
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const Point a = corners[i - 1], b = corners[i], c = corners[i + 1];
        const Point from{(a.x + b.x) / 2, (a.y + b.y) / 2}, to{(b.x + c.x) / 2, (b.y + c.y) / 2};
        for (int k = 0; k <= 6; ++k) {
            const float t = k / 6.0f;
            const float u = 1 - t;
            out.push_back({u * u * from.x + 2 * u * t * b.x + t * t * to.x,
                           u * u * from.y + 2 * u * t * b.y + t * t * to.y});
        }
    }
    out.push_back(corners.back());
    return out;
}

// A thick line whose colour follows the picture's band (the road of the chapter below
// turning into this one's).
void bandLine(Canvas& c, Point a, Point b, float width, const Theme& theme, const Theme& below,
              Color Theme::*colour) {
    const float r = width / 2;
    c.fill(
        std::min(a.x, b.x) - r - 2, std::min(a.y, b.y) - r - 2, std::max(a.x, b.x) + r + 2,
        std::max(a.y, b.y) + r + 2, [=](float x, float y) { return shape::segment(x, y, a, b, r); },
        [&](float, float y) { return blended(theme, below, belowShare(y, c.height())).*colour; });
}

void drawRoad(Canvas& c, const std::vector<Point>& road, const Theme& theme, const Theme& below) {
    for (std::size_t i = 1; i < road.size(); ++i) {
        bandLine(c, road[i - 1], road[i], 62, theme, below, &Theme::roadEdge);
    }
    for (std::size_t i = 1; i < road.size(); ++i) {
        bandLine(c, road[i - 1], road[i], 50, theme, below, &Theme::road);
    }
    // Stepping stones along the middle.
    float carry = 0;
    for (std::size_t i = 1; i < road.size(); ++i) {
        const float dx = road[i].x - road[i - 1].x, dy = road[i].y - road[i - 1].y;
        const float length = std::sqrt(dx * dx + dy * dy);
        for (float s = carry; s < length; s += 34) {
            const float t = s / length;
            const float sy = road[i - 1].y + dy * t;
            paint::circle(
                c, road[i - 1].x + dx * t, sy, 4,
                blended(theme, below, belowShare(sy, c.height())).roadEdge.withAlpha(0.55f));
            carry = s + 34 - length;
        }
    }
}

void drawDecor(Canvas& c, Decor decor, float x, float y, float s, const Theme& theme,
               noise::Random& rng) {
    const Color shadow = Color::hex(0x000000, 0.18f);
    c.fill(
        x - 40 * s, y - 10 * s, x + 40 * s, y + 14 * s,
        [=](float px, float py) {
            return shape::ellipse(px, py, x + 6 * s, y + 2 * s, 28 * s, 9 * s);
        },
        shadow, 3);
    switch (decor) {
    case Decor::Tree:
        paint::roundRect(c, x, y - 14 * s, 10 * s, 30 * s, 3 * s, p::kWood);
        paint::circle(c, x - 14 * s, y - 38 * s, 18 * s, theme.leaf.lighter(-0.15f));
        paint::circle(c, x + 14 * s, y - 36 * s, 17 * s, theme.leaf.lighter(-0.1f));
        paint::circle(c, x, y - 52 * s, 22 * s, theme.leaf);
        paint::circle(c, x - 6 * s, y - 60 * s, 9 * s, theme.leaf.lighter(0.2f));
        break;
    case Decor::Pine:
        paint::roundRect(c, x, y - 8 * s, 8 * s, 18 * s, 2 * s, p::kWood);
        for (int i = 0; i < 3; ++i) {
            const float top = y - 70 * s + i * 16 * s, w = (20 + i * 8) * s;
            paint::polygon(c, {{x, top}, {x + w, top + 34 * s}, {x - w, top + 34 * s}},
                           theme.leaf.lighter(-0.05f * i));
        }
        break;
    case Decor::Rock:
        paint::circle(c, x - 8 * s, y - 10 * s, 16 * s, Color::hex(0x8B8680));
        paint::circle(c, x + 10 * s, y - 8 * s, 12 * s, Color::hex(0x9E9890));
        paint::circle(c, x - 12 * s, y - 16 * s, 6 * s, Color::hex(0xB9B3AA));
        break;
    case Decor::Flower:
        for (int i = 0; i < 5; ++i) {
            const float fx = x + rng.uniform(-22, 22) * s, fy = y + rng.uniform(-14, 6) * s;
            paint::line(c, {fx, fy}, {fx, fy + 10 * s}, 2 * s, theme.leaf);
            for (int k = 0; k < 5; ++k) {
                const float a = k * 2 * 3.14159265f / 5;
                paint::circle(c, fx + 5 * s * std::cos(a), fy + 5 * s * std::sin(a), 3.5f * s,
                              theme.accent);
            }
            paint::circle(c, fx, fy, 2.5f * s, p::kGold);
        }
        break;
    case Decor::Cactus:
        paint::roundRect(c, x, y - 30 * s, 16 * s, 60 * s, 8 * s, theme.leaf);
        paint::roundRect(c, x - 14 * s, y - 36 * s, 10 * s, 24 * s, 5 * s, theme.leaf);
        paint::roundRect(c, x + 14 * s, y - 44 * s, 10 * s, 22 * s, 5 * s, theme.leaf);
        paint::roundRect(c, x - 10 * s, y - 26 * s, 14 * s, 8 * s, 4 * s, theme.leaf);
        paint::roundRect(c, x + 10 * s, y - 34 * s, 14 * s, 8 * s, 4 * s, theme.leaf);
        break;
    case Decor::Palm:
        for (int i = 0; i < 6; ++i) {
            const float t = i / 5.0f;
            paint::circle(c, x + 10 * s * t * t, y - 10 * s - 60 * s * t, 5 * s, p::kWood);
        }
        for (int k = 0; k < 5; ++k) {
            const float a = -3.14159265f * (0.1f + 0.2f * k);
            const Point base{x + 10 * s, y - 72 * s};
            paint::line(c, base,
                        {base.x + 36 * s * std::cos(a), base.y + 24 * s * std::sin(a) + 10 * s},
                        8 * s, theme.leaf);
        }
        break;
    }
}

// The crown of a challenge, pressed into a plaza.
void drawCrown(Canvas& c, float cx, float cy, float size, Color color) {
    const float s = size;
    paint::polygon(c,
                   {{cx - s, cy + s * 0.55f},
                    {cx - s * 1.1f, cy - s * 0.5f},
                    {cx - s * 0.5f, cy},
                    {cx, cy - s * 0.8f},
                    {cx + s * 0.5f, cy},
                    {cx + s * 1.1f, cy - s * 0.5f},
                    {cx + s, cy + s * 0.55f}},
                   color);
}

} // namespace

static void drawChapters(const Context& context, int parity) {
    std::map<int, std::vector<std::pair<int, Point>>> levels; // chapter -> (id, place)
    for (const auto& row : readCsv(context.tablesDir / "section.csv", 3)) {
        if (row.size() < 3) {
            continue;
        }
        const int id = std::stoi(row[0]);
        const int chapter = std::stoi(row[1]);
        const auto bar = row[2].find('|');
        levels[chapter].push_back(
            {id, {std::stof(row[2].substr(0, bar)), std::stof(row[2].substr(bar + 1))}});
    }
    float mapTop = 0; // the height of this chapter's top edge above the map's bottom
    for (const auto& row : readCsv(context.chapterSizes, 1)) {
        const int chapter = std::stoi(row[0]);
        const std::string tex = row[1];
        const int width = std::stoi(row[2]), height = std::stoi(row[3]);
        mapTop += static_cast<float>(height);
        if (chapter % 2 != parity) {
            continue;
        }
        const Theme& theme = kThemes[(chapter - 1) % 15];
        const Theme& below = chapter > 1 ? kThemes[(chapter - 2) % 15] : theme;
        Canvas c(width, height);
        ground(c, theme, below, mapTop);

        // The road joins the normal levels in id order; challenge levels get a spur each.
        auto& places = levels[chapter];
        std::sort(places.begin(), places.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // The road crosses the picture's edges upright in the middle, where the next chapter's
        // road goes on.
        std::vector<Point> corners{{width / 2.0f, static_cast<float>(height) + 40},
                                   {width / 2.0f, static_cast<float>(height) - 30}};
        std::vector<Point> challenges;
        for (const auto& [id, at] : places) {
            const Point canvasPoint{at.x, height - at.y}; // button places are y up
            (id > 10000 ? challenges : corners).push_back(canvasPoint);
        }
        corners.push_back({width / 2.0f, 30});
        corners.push_back({width / 2.0f, -40});
        const std::vector<Point> road = smooth(corners);

        std::vector<Point> ponds;
        if (theme.water) {
            noise::Random rng(static_cast<std::uint32_t>(chapter) * 31u);
            for (int i = 0; i < height / 900 + 1; ++i) {
                const float x = rng.uniform(0, 1) < 0.5f ? 70.0f : width - 70.0f;
                const float y = rng.uniform(200, height - 200.0f);
                if (roadDistance(road, x, y) < 130) {
                    continue;
                }
                c.fill(
                    x - 110, y - 70, x + 110, y + 70,
                    [=](float px, float py) { return shape::ellipse(px, py, x, y, 95, 52); },
                    Color::hex(0xC9B17A));
                c.fill(
                    x - 110, y - 70, x + 110, y + 70,
                    [=](float px, float py) { return shape::ellipse(px, py, x, y, 86, 45); },
                    paint::vertical(Color::hex(0x7FD0EE), Color::hex(0x3F9ED2), y - 45, y + 45));
                paint::roundRect(c, x - 20, y - 12, 40, 5, 2.5f, p::kWhite.withAlpha(0.5f));
                ponds.push_back({x, y});
            }
        }
        for (const Point& challenge : challenges) {
            // A paved plaza under each challenge button, joined to the road: the button stands
            // on it once its challenge opens, and the empty plaza with its crown tells of it
            // before.
            float best = 1e9f;
            Point nearest = road.front();
            for (const Point& q : road) {
                const float d = shape::length(q.x - challenge.x, q.y - challenge.y);
                if (d < best) {
                    best = d;
                    nearest = q;
                }
            }
            paint::line(c, nearest, challenge, 40, theme.roadEdge);
            paint::line(c, nearest, challenge, 30, theme.road);
            paint::circle(c, challenge.x, challenge.y, 62, theme.roadEdge);
            paint::circle(c, challenge.x, challenge.y, 56, theme.road);
            paint::ring(c, challenge.x, challenge.y, 44, 3, theme.roadEdge.withAlpha(0.45f));
            drawCrown(c, challenge.x, challenge.y, 17, theme.roadEdge.withAlpha(0.7f));
        }
        drawRoad(c, road, theme, below);
        // Plates under the level buttons (the corners but the road's two ends at each edge).
        for (std::size_t i = 2; i + 2 < corners.size(); ++i) {
            const Point at = corners[i];
            c.fill(
                at.x - 70, at.y - 40, at.x + 70, at.y + 50,
                [&](float x, float y) { return shape::ellipse(x, y, at.x, at.y + 18, 60, 26); },
                Color::hex(0x000000, 0.15f), 4);
        }

        // Scenery, kept off the road and the buttons; drawn top to bottom so nearer things overlap.
        noise::Random rng(static_cast<std::uint32_t>(chapter) * 977u);
        std::vector<Point> spots;
        for (int tries = 0; tries < height / 6; ++tries) {
            // Kept off the picture's edges, so no crown of a tree is cut by the next chapter.
            const Point q{rng.uniform(20, width - 20.0f), rng.uniform(110, height - 20.0f)};
            bool clear =
                roadDistance(road, q.x, q.y) > 70 && roadDistance(road, q.x, q.y - 50) > 70;
            for (const Point& ch : challenges) {
                clear = clear && shape::length(q.x - ch.x, q.y - ch.y) > 110;
            }
            for (const Point& s : spots) {
                clear = clear && shape::length(q.x - s.x, q.y - s.y) > 70;
            }
            for (const Point& pond : ponds) {
                clear = clear && shape::ellipse(q.x, q.y, pond.x, pond.y, 120, 60) > 0 &&
                        shape::ellipse(q.x, q.y - 60, pond.x, pond.y, 100, 50) > 0;
            }
            if (clear) {
                spots.push_back(q);
            }
        }
        std::sort(spots.begin(), spots.end(),
                  [](const Point& a, const Point& b) { return a.y < b.y; });
        for (const Point& s : spots) {
            const Decor decor = rng.uniform(0, 1) < 0.65f ? theme.decor : theme.second;
            drawDecor(c, decor, s.x, s.y, rng.uniform(0.8f, 1.25f), theme, rng);
        }
        writePng(c, context.outputDir / tex);
    }
}

void drawOddChapters(const Context& context) {
    drawChapters(context, 1);
}

void drawEvenChapters(const Context& context) {
    drawChapters(context, 0);
}

} // namespace art
