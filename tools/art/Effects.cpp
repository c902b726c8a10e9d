// Frames that only the skeletal animations show: glows, sparkles, firework sparks, clouds,
// the opening chest, the pointing hand, coin turns, wheel bulbs and the dialog titles.

#include "Atlas.h"
#include "Context.h"
#include "Painter.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace art {

namespace {

namespace p = palette;
constexpr float kPi = 3.14159265f;

// The alpha falls with the square of the distance left to the rim, so the light gathers in the
// middle: halfway out only a quarter of the colour's own alpha remains.
Canvas glow(int size, Color color) {
    Canvas c(size, size);
    const float m = size / 2.0f;
    c.fill(
        0, 0, size, size, [=](float x, float y) { return shape::circle(x, y, m, m, m - 1); },
        [=](float x, float y) {
            // The clamp keeps t at 1 in the corners of the square, where the distance is greater
            // than m; without it the squared factor would rise again there.
            const float t = std::clamp(shape::length(x - m, y - m) / m, 0.0f, 1.0f);
            return color.withAlpha(color.a * (1 - t) * (1 - t));
        });
    return c;
}

// Builds the twinkle in layers: the star, a white core, then a half-strength glow over both, which
// softens the points into the halo.
Canvas sparkle(int size, Color color) {
    Canvas c(size, size);
    const float m = size / 2.0f;
    c.fill(
        0, 0, size, size,
        [=](float x, float y) {
            // A four-pointed twinkle: the union of two thin diamonds.
            const float dx = std::abs(x - m), dy = std::abs(y - m);
            // A diamond's edge is where the two ratios add up to 1, so the result is negative
            // inside and positive outside. At size 48 this one reaches 4.32 sideways and 22.8 up
            // and down; the next is the same turned on its side.
            const float a = dx / (m * 0.18f) + dy / (m * 0.95f) - 1;
            const float b = dx / (m * 0.95f) + dy / (m * 0.18f) - 1;
            // The smaller value joins the two diamonds. The factor turns the bare ratio into
            // roughly pixels near the long edges, as the other shapes measure distance.
            return std::min(a, b) * m * 0.16f;
        },
        color);
    paint::circle(c, m, m, m * 0.22f, p::kWhite);
    Canvas halo = glow(size, color.withAlpha(0.5f));
    c.draw(halo, 0, 0);
    return c;
}

// The shape depends on the angle alone, so the rays widen outwards without end, and it is the
// fading colour that stops them at the rim.
Canvas burst(int size, Color color) {
    Canvas c(size, size);
    const float m = size / 2.0f;
    c.fill(
        0, 0, size, size,
        [=](float x, float y) {
            const float a = std::atan2(y - m, x - m);
            // The wave runs from 0 to 1 twelve times round the circle. A ray is where it exceeds
            // 0.75, that is where the cosine exceeds 0.5: 10 degrees of ray in every 30.
            const float wave = std::cos(a * 12) * 0.5f + 0.5f;
            return (0.75f - wave) * 6;
        },
        [=](float x, float y) {
            const float t = std::clamp(shape::length(x - m, y - m) / m, 0.0f, 1.0f);
            return color.withAlpha(color.a * (1 - t));
        });
    return c;
}

Canvas ringFrame(int size, Color color) {
    Canvas c(size, size);
    const float m = size / 2.0f;
    c.fill(
        0, 0, size, size,
        [=](float x, float y) { return std::abs(shape::circle(x, y, m, m, m * 0.8f)) - m * 0.06f; },
        color, m * 0.08f);
    return c;
}

// Drawn from the outside in, glow, tinted core and white centre, since each layer would hide a
// smaller one drawn before it.
Canvas spark(Color color) {
    Canvas c(28, 28);
    Canvas halo = glow(28, color.withAlpha(0.8f));
    c.draw(halo, 0, 0);
    paint::circle(c, 14, 14, 5, color.lighter(0.5f));
    paint::circle(c, 14, 14, 2.5f, p::kWhite);
    return c;
}

Canvas streak(Color color) {
    Canvas c(16, 64);
    c.fill(
        0, 0, 16, 64,
        [](float x, float y) {
            return shape::segment(x, y, {8, 6}, {8, 58}, 4);
        },
        [=](float, float y) {
            // Brightest at the top and fading downwards: at y = 16 the alpha is 0.75. The lower
            // limit of 0.1 holds from y = 57.6, so the tail stays faintly visible.
            return color.lighter(0.3f).withAlpha(std::clamp(1 - y / 64, 0.1f, 1.0f));
        });
    return c;
}

// The numbers come from the seed alone, so a given seed and size give the same cloud on every run.
// Adding or reordering calls of next changes the shape of every cloud.
Canvas cloud(int w, int h, unsigned seed) {
    Canvas c(w, h);
    // Overlapping puffs on a flat base; the seed varies the puffs from cloud to cloud.
    unsigned state = seed * 2654435761u + 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits of a 32-bit state leaves 24, which a float holds exactly, so the
        // result is at least 0 and stays below 1.
        return (state >> 8) / static_cast<float>(1 << 24);
    };
    struct Puff {
        float x, y, r;
    };
    std::vector<Puff> puffs;
    const int count = 6;
    for (int i = 0; i < count; ++i) {
        const float t = (i + 0.5f) / count;
        // The sine makes the middle puffs the largest. Before the random part, at height 170, the
        // first radius is about 36 and the third about 50.
        const float r = h * (0.18f + 0.12f * std::sin(t * kPi) + 0.05f * next());
        puffs.push_back({w * (0.12f + 0.76f * t), h * 0.6f - r * 0.4f - 4 * next(), r});
    }
    // The smallest distance wins, which merges the base and the puffs into one outline with no
    // seams between them.
    auto distance = [&puffs, w, h](float x, float y) {
        float d = shape::roundRect(x, y, w / 2.0f, h * 0.72f, w * 0.44f, h * 0.14f, h * 0.14f);
        for (const Puff& q : puffs) {
            d = std::min(d, shape::circle(x, y, q.x, q.y, q.r));
        }
        return d;
    };
    // Sampling at y - 6 moves the whole shape six pixels down. This shaded copy must come first,
    // so that the white cloud leaves only its lower rim showing.
    c.fill(
        0, 0, w, h, [&](float x, float y) { return distance(x, y - 6); },
        Color::hex(0x8FA3B8, 0.6f), 4);
    c.fill(0, 0, w, h, distance, paint::vertical(p::kWhite, Color::hex(0xDCE6F0), 0, h));
    return c;
}

// The order of drawing is the order of depth: wood, upright bands, the rim across them, the lock
// plate, and the keyhole on the plate.
Canvas chestBase(int w, int h) {
    Canvas c(w, h);
    const float cx = w / 2.0f;
    paint::roundRect(c, cx, h / 2.0f, w - 4.0f, h - 4.0f, 16,
                     paint::vertical(p::kWood.lighter(0.1f), p::kWoodDark, 0, h));
    for (float fx : {0.18f, 0.82f}) {
        paint::roundRect(c, w * fx, h / 2.0f, w * 0.08f, h - 4.0f, 4, p::kGold);
    }
    paint::roundRect(c, cx, 10, w - 4.0f, 16, 4, p::kGoldDark);
    paint::roundRect(c, cx, h * 0.32f, w * 0.16f, h * 0.34f, 6, p::kGold);
    paint::circle(c, cx, h * 0.3f, h * 0.06f, p::kBrown);
    return c;
}

Canvas chestLid(int w, int h) {
    Canvas c(w, h);
    const float cx = w / 2.0f;
    // The extra 6 on the centre and the 12 off the height leave the space at the top: at height
    // 110 the lid runs from 12 to 110.
    paint::roundRect(c, cx, h / 2.0f + 6, w - 4.0f, h - 12.0f, h * 0.45f,
                     paint::vertical(p::kWood.lighter(0.3f), p::kWood, 0, h));
    paint::roundRect(c, cx, h - 8.0f, w - 4.0f, 12, 3, p::kGoldDark);
    for (float fx : {0.18f, 0.82f}) {
        paint::roundRect(c, w * fx, h / 2.0f + 6, w * 0.08f, h - 16.0f, 4, p::kGold);
    }
    return c;
}

Canvas hand() {
    Canvas c(90, 110);
    // A pointing hand, the index finger up and to the right; the fingertip is near (62, 6).
    auto distance = [](float x, float y) {
        const float finger = shape::segment(x, y, {62, 14}, {48, 58}, 9);
        const float palm = shape::roundRect(x, y, 42, 76, 24, 22, 14);
        const float thumb = shape::segment(x, y, {22, 66}, {12, 50}, 8);
        const float knuckles =
            std::min(shape::circle(x, y, 56, 66, 10), shape::circle(x, y, 60, 82, 9));
        // The parts overlap and merge into one silhouette, so the outline below runs round the
        // hand and not round each finger.
        return std::min({finger, palm, thumb, knuckles});
    };
    // Subtracting 3 grows the silhouette by three pixels on every side. Filled first in brown, it
    // remains as an outline once the skin is drawn over it.
    c.fill(
        0, 0, 90, 110, [&](float x, float y) { return distance(x, y) - 3; }, p::kBrown);
    c.fill(0, 0, 90, 110, distance,
           paint::vertical(Color::hex(0xFFE2C6), Color::hex(0xF2BE94), 0, 110));
    paint::roundRect(c, 42, 101, 44, 10, 4, p::kBlue);
    return c;
}

// The step indexes the table of widths and must be 0 to 3. Steps 1 and 3 give the same picture,
// the coin narrowing and then widening again.
Canvas coinTurn(int step) {
    // A coin seen at four angles of one turn, for spinning coins.
    Canvas c(48, 48);
    const float squeeze[] = {1.0f, 0.7f, 0.25f, 0.7f};
    Canvas flat(48, 48);
    paint::coin(flat, 24, 24, 21);
    const float s = squeeze[step];
    // Edge-on, the coin is drawn as a plain gold bar, as a squeezed face would not show the coin's
    // thickness.
    if (step == 2) {
        paint::roundRect(c, 24, 24, 8, 42, 3, p::kGoldDark);
        paint::roundRect(c, 24, 24, 5, 40, 2, p::kGold);
        return c;
    }
    // Moving the left edge by half of the lost width keeps the coin centred: at 0.7 it starts at
    // 7.2 and ends at 40.8, around 24.
    c.draw(flat, 24 - 24 * s, 0, s, 1);
    return c;
}

Canvas bulb(bool on) {
    Canvas c(48, 48);
    if (on) {
        Canvas halo = glow(48, p::kGoldLight.lighter(0.3f));
        // The same halo is laid down twice because one pass is translucent; the second strengthens
        // the light without widening it.
        c.draw(halo, 0, 0);
        c.draw(halo, 0, 0);
    }
    paint::circle(c, 24, 24, 10, on ? p::kWhite : Color::hex(0xB87A22));
    paint::circle(c, 24, 24, 7, on ? p::kGoldLight.lighter(0.5f) : Color::hex(0xD99A3E));
    return c;
}

// The canvas size is fixed, so the title has the same frame in each language, whatever the length
// of its word.
Canvas title(const Context& context, std::string_view text, Color face, Color dark) {
    Canvas c(440, 120);
    TextStyle s;
    s.pixelSize = 64;
    s.top = p::kGoldLight.lighter(0.4f);
    s.bottom = face;
    s.outline = 6;
    s.outlineColor = dark;
    s.shadow = 5;
    s.shadowColor = Color::hex(0x000000, 0.4f);
    drawText(c, *context.bold, text, s, 220, 60, 420, 110);
    return c;
}

Canvas frameGlow(int w, int h, Color color) {
    Canvas c(w, h);
    c.fill(
        0, 0, w, h,
        [=](float x, float y) {
            // A band three pixels to each side of a rounded rectangle that is inset by 10, which
            // leaves room at the canvas edge for the light to fade out. The middle stays empty.
            return std::abs(shape::roundRect(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 10, h / 2.0f - 10,
                                             14)) -
                   3;
        },
        color, 8);
    return c;
}

// A slanted band of light that sweeps over a title ribbon.
Canvas sweep() {
    Canvas c(70, 110);
    c.fill(
        0, 0, 70, 110,
        [](float x, float y) {
            return shape::polygon(x, y, {{30, 4}, {66, 4}, {40, 106}, {4, 106}});
        },
        [](float x, float y) {
            // The bright line leans with the band: its centre is 47.75 at y = 4 and 22.25 at y =
            // 106, close to the middles of the polygon's top and bottom edges, 48 and 22. Change
            // the slant of one and the other must follow.
            const float centre = 35 + (55 - y) * 0.25f;
            const float t = std::clamp(1 - std::abs(x - centre) / 22, 0.0f, 1.0f);
            return p::kWhite.withAlpha(0.75f * t);
        },
        4);
    return c;
}

Canvas cardGlow() {
    // A halo around a card's edge, hollow inside so the card stays readable under it.
    Canvas c(100, 130);
    c.fill(
        0, 0, 100, 130,
        [](float x, float y) { return std::abs(shape::roundRect(x, y, 50, 65, 42, 57, 10)) - 4; },
        p::kGoldLight.withAlpha(0.95f), 7);
    return c;
}

} // namespace

// Pictures are collected in the atlas first and written only by the last call, so each add has to
// come before it. The names are the keys under which the frames are added, and the numbered ones
// count from 1 while the arrays count from 0.
void drawEffects(const Context& context) {
    Atlas atlas("animation/effects.png");
    atlas.add("fx_glow.png", glow(128, p::kGoldLight));
    atlas.add("fx_glow_white.png", glow(128, p::kWhite));
    atlas.add("fx_sparkle.png", sparkle(48, p::kGoldLight));
    atlas.add("fx_burst.png", burst(256, p::kGoldLight.withAlpha(0.8f)));
    atlas.add("fx_ring.png", ringFrame(128, p::kGoldLight));
    // Firework colours, in the order the movements use them: cyan, red, yellow, green, purple.
    const Color fireworks[] = {Color::hex(0x46D8F0), Color::hex(0xFF4D5E), Color::hex(0xFFD23F),
                               Color::hex(0x62E36B), Color::hex(0xC07BFF)};
    for (int i = 0; i < 5; ++i) {
        atlas.add("fx_spark_" + std::to_string(i + 1) + ".png", spark(fireworks[i]));
        atlas.add("fx_streak_" + std::to_string(i + 1) + ".png", streak(fireworks[i]));
        atlas.add("fx_flash_" + std::to_string(i + 1) + ".png",
                  glow(96, fireworks[i].lighter(0.4f)));
    }
    for (int i = 1; i <= 3; ++i) {
        atlas.add("fx_cloud_" + std::to_string(i) + ".png",
                  cloud(320, 170, static_cast<unsigned>(i)));
    }
    atlas.add("chest_base.png", chestBase(300, 150));
    atlas.add("chest_lid.png", chestLid(312, 110));
    atlas.add("fx_hand.png", hand());
    for (int i = 0; i < 4; ++i) {
        atlas.add("fx_coin_" + std::to_string(i + 1) + ".png", coinTurn(i));
    }
    atlas.add("fx_bulb_off.png", bulb(false));
    atlas.add("fx_bulb_on.png", bulb(true));
    // Without a language table the program stops here, before the atlas is written.
    const Words& words = wordsOf(context);
    addInEveryLanguage(
        atlas, "title_fantastic.png", words, word::kFantastic,
        [&](std::string_view w) { return title(context, w, p::kGold, p::kRedDark); });
    addInEveryLanguage(atlas, "title_try.png", words, word::kTryAgain, [&](std::string_view w) {
        return title(context, w, Color::hex(0xB9D8FF), p::kBlueDark);
    });
    atlas.add("fx_frame_glow.png", frameGlow(200, 110, p::kGoldLight));
    atlas.add("fx_card_glow.png", cardGlow());
    atlas.add("fx_sweep.png", sweep());
    atlas.write(context.outputDir, "animation/effects.atlas.json");
}

} // namespace art
