// The playing cards: faces, back, shadows, rank glyphs, suit pips and the wild card.

#include "Atlas.h"
#include "Context.h"
#include "Painter.h"
#include "Palette.h"

#include <array>
#include <string>

namespace art {

namespace {

// Size of a card in pixels. The other measures of the faces, backs and shadows are derived from
// it, while the rank and suit pictures have sizes of their own.
constexpr int kCardW = 78;
constexpr int kCardH = 108;
constexpr float kCorner = 8;

// A blank card without rank or suit, which are frames of their own. The inner paper is 2.5 pixels
// smaller than the edge shape, so a rim of 1.25 pixels stays visible on each side.
Canvas face() {
    Canvas c(kCardW, kCardH);
    paint::roundRect(c, kCardW / 2.0f, kCardH / 2.0f, kCardW, kCardH, kCorner, palette::kPaperEdge);
    paint::roundRect(c, kCardW / 2.0f, kCardH / 2.0f, kCardW - 2.5f, kCardH - 2.5f, kCorner - 1,
                     paint::vertical(palette::kPaper, Color::hex(0xF7F0E2), 0, kCardH));
    return c;
}

// Built from the outside in: every layer covers the middle of the one before, so changing the
// order would hide the frame, the lattice or the emblem.
Canvas back() {
    Canvas c(kCardW, kCardH);
    const float cx = kCardW / 2.0f, cy = kCardH / 2.0f;
    const Color red = Color::hex(0xB8323A);
    paint::roundRect(c, cx, cy, kCardW, kCardH, kCorner, palette::kPaperEdge);
    paint::roundRect(c, cx, cy, kCardW - 2.5f, kCardH - 2.5f, kCorner - 1, palette::kPaper);
    paint::roundRect(c, cx, cy, kCardW - 10, kCardH - 10, kCorner - 3,
                     paint::vertical(red.lighter(0.08f), red.lighter(-0.12f), 0, kCardH));
    // A lattice of small diamonds inside the frame.
    const float inner = 5;
    c.fill(
        inner, inner, kCardW - inner, kCardH - inner,
        [=](float x, float y) {
            // u is zero on one set of diagonals and v on the other, each repeating when x + y or x
            // - y grows by 12. At (20, 26) the sum with 200 is 246, which leaves 6 and so u = 0, a
            // point on a line. The 200 keeps x - y positive, because fmod of a negative number is
            // negative and would break the pattern.
            const float u = std::fmod(x + y + 200, 12.0f) - 6;
            const float v = std::fmod(x - y + 200, 12.0f) - 6;
            const float lattice = std::min(std::abs(u), std::abs(v)) - 0.8f;
            // Taking the larger of two distances keeps only what lies inside both shapes, so the
            // lines stop at a rounded frame 8 pixels inside the card's edge.
            return std::max(lattice, shape::roundRect(x, y, cx, cy, kCardW / 2.0f - 8,
                                                      kCardH / 2.0f - 8, kCorner - 4));
        },
        Color::hex(0xE06A6A, 0.55f));
    paint::roundRectStroke(c, cx, cy, kCardW - 14, kCardH - 14, kCorner - 4, 1.5f,
                           palette::kGoldLight.withAlpha(0.8f));
    // The emblem: a gold medallion with a cream star.
    paint::circle(c, cx, cy, 17, palette::kGoldDark);
    paint::circle(c, cx, cy, 15,
                  paint::vertical(palette::kGoldLight, palette::kGold, cy - 15, cy + 15));
    paint::star(c, cx, cy, 10, palette::kCream, palette::kWhite, red.lighter(-0.2f), 1.2f);
    return c;
}

// The canvas is 3 pixels larger than the card on each side and the shape 1 pixel smaller, which
// leaves a margin of 4 for the blur. Whoever places it has to allow for the larger size.
Canvas shadow() {
    Canvas c(kCardW + 6, kCardH + 6);
    paint::softShadow(c, (kCardW + 6) / 2.0f, (kCardH + 6) / 2.0f, kCardW - 2, kCardH - 2, kCorner,
                      4, Color::hex(0x000000, 0.38f));
    return c;
}

// colour 1 gives ink and any other value red. rankValue runs from 1 (ace) to 13 (king) and is not
// checked, so a value outside that range would read past the table.
Canvas rank(const Context& context, int colour, int rankValue) {
    static const std::array<const char*, 13> kRanks = {"A", "2", "3",  "4", "5", "6", "7",
                                                       "8", "9", "10", "J", "Q", "K"};
    Canvas c(24, 30);
    TextStyle style;
    style.pixelSize = 32;
    style.top = style.bottom = colour == 1 ? palette::kInk : palette::kRed;
    drawText(c, *context.condensed, kRanks[rankValue - 1], style, 12, 15, 24, 28, true);
    return c;
}

Canvas pip(int suitValue) {
    Canvas c(48, 48);
    // Odd suits are ink and even ones red, so 1 and 3 are dark and 2 and 4 red.
    const Color color = suitValue % 2 == 1 ? palette::kInk : palette::kRed;
    paint::suit(c, suitValue, 24, 24, 42, color);
    return c;
}

// The word is painted into the picture itself, which is why a separate frame is needed for each
// language.
Canvas wild(const Context& context, std::string_view word) {
    Canvas c(kCardW, kCardH);
    const float cx = kCardW / 2.0f, cy = kCardH / 2.0f;
    paint::roundRect(c, cx, cy, kCardW, kCardH, kCorner, palette::kGoldDark);
    paint::roundRect(c, cx, cy, kCardW - 3, kCardH - 3, kCorner - 1,
                     paint::vertical(palette::kGoldLight, palette::kGold, 0, kCardH));
    paint::roundRectStroke(c, cx, cy, kCardW - 10, kCardH - 10, kCorner - 3, 2,
                           palette::kWhite.withAlpha(0.85f));
    // Rays behind the star.
    for (int i = 0; i < 12; ++i) {
        // Twelve rays stand 30 degrees apart, counted from straight up. Each spans 0.26 radians,
        // about 15 degrees, so rays and gaps are equally wide. They come before the star, which
        // covers the point where they meet.
        const float a = i * 3.14159265f / 6;
        paint::polygon(c,
                       {{cx, cy - 6},
                        {cx + 40 * std::sin(a - 0.13f), cy - 6 - 40 * std::cos(a - 0.13f)},
                        {cx + 40 * std::sin(a + 0.13f), cy - 6 - 40 * std::cos(a + 0.13f)}},
                       palette::kWhite.withAlpha(0.22f));
    }
    paint::star(c, cx, cy - 8, 26, Color::hex(0xFF8F1F), palette::kGoldLight, palette::kBrown, 2);
    TextStyle style;
    style.pixelSize = 20;
    style.top = palette::kWhite;
    style.bottom = palette::kCream;
    style.outline = 2;
    style.outlineColor = palette::kBrown;
    drawText(c, *context.bold, word, style, cx, kCardH - 19, kCardW - 16, 24);
    return c;
}

} // namespace

// Adds every card picture to one atlas and writes it once at the end. The frame names are the link
// to whatever shows the cards, so renaming one here breaks its lookup elsewhere.
void drawCards(const Context& context) {
    Atlas atlas("GameUI/cards.png");
    atlas.add("card_front.png", face());
    atlas.add("card_back.png", back());
    atlas.add("card_shadow.png", shadow());
    // The same picture under a second name. The atlas compares names only, so it stores and packs
    // both copies.
    atlas.add("paiguoduyingying.png", shadow());
    addInEveryLanguage(atlas, "wildbrand.png", wordsOf(context), word::kWild,
                       [&](std::string_view word) { return wild(context, word); });
    for (int colour = 1; colour <= 2; ++colour) {
        for (int r = 1; r <= 13; ++r) {
            // Gives 26 frames named by colour and then rank: A_2_12.png is the red queen, as rank
            // 12 picks the twelfth entry of the table.
            atlas.add("A_" + std::to_string(colour) + "_" + std::to_string(r) + ".png",
                      rank(context, colour, r));
        }
    }
    for (int s = 1; s <= 4; ++s) {
        atlas.add("A_type1_" + std::to_string(s) + ".png", pip(s));
    }
    atlas.write(context.outputDir, "GameUI/cards.atlas.json");
}

} // namespace art
