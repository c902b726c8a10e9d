// The user-interface frames: stars, coins, markers, map buttons, reward pictures, dialog
// parts, buttons and icons, packed into one atlas; and the default avatar as a file too.

#include "Atlas.h"
#include "Context.h"
#include "Icons.h"
#include "Painter.h"
#include "Palette.h"
#include "Png.h"

#include <string>

namespace art {

namespace {

namespace p = palette;

TextStyle labelStyle(float size, Color outline = p::kBrown) {
    TextStyle s;
    s.pixelSize = size;
    s.top = p::kWhite;
    s.bottom = p::kCream;
    s.outline = std::max(1.5f, size * 0.09f);
    s.outlineColor = outline;
    s.shadow = std::max(1.0f, size * 0.06f);
    return s;
}

Canvas starFrame(bool earned) {
    Canvas c(48, 48);
    if (earned) {
        paint::star(c, 24, 24, 21, p::kGold, p::kGoldLight, p::kBrown, 2);
    } else {
        paint::star(c, 24, 24, 21, Color::hex(0x8C8579), Color::hex(0xB8B1A4), Color::hex(0x4E4A44),
                    2);
    }
    return c;
}

Canvas coinFrame(int size) {
    Canvas c(size, size);
    paint::coin(c, size / 2.0f, size / 2.0f - 1, size / 2.0f - 2);
    return c;
}

Canvas iconFrame(std::string_view name, int size, Color color = p::kWhite) {
    Canvas c(size, size);
    // A soft dark copy first so white icons read on any button.
    Canvas glyph(size, size);
    drawIcon(glyph, name, size / 2.0f, size / 2.0f, size * 0.86f, color);
    Canvas shadow(size, size);
    drawIcon(shadow, name, size / 2.0f, size / 2.0f, size * 0.86f, Color::hex(0x000000, 0.35f));
    c.draw(shadow, 0, 2);
    c.draw(glyph, 0, 0);
    return c;
}

Canvas musicFrame(bool on) {
    Canvas c(48, 48);
    drawIcon(c, on ? "music" : "music_off", 24, 24, 40, p::kWhite);
    return c;
}

Canvas taskMarker(int kind) {
    Canvas c(24, 32);
    if (kind == 0) {
        paint::roundRect(c, 12, 16, 22, 30, 4, Color::hex(0x000000, 0.25f));
        paint::roundRectStroke(c, 12, 16, 20, 28, 4, 2, p::kCream.withAlpha(0.9f));
    } else {
        paint::miniCard(c, 12, 16, 21, 29, p::kPaper, p::kPaperEdge);
        paint::suit(c, kind == 1 ? 1 : 2, 12, 16, 14, kind == 1 ? p::kInk : p::kRed);
    }
    return c;
}

Canvas challengeStep(const Context& context, int face, int suit, int colour) {
    Canvas c(32, 42);
    paint::miniCard(c, 16, 21, 30, 40, p::kPaper, p::kPaperEdge);
    if (face > 0) {
        static const char* kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                       "8", "9", "10", "J", "Q", "K"};
        TextStyle s;
        s.pixelSize = 24;
        s.top = s.bottom = p::kInk;
        drawText(c, *context.condensed, kRanks[face - 1], s, 16, 20, 26, 26, true);
    } else if (suit > 0) {
        paint::suit(c, suit, 16, 20, 20, suit % 2 == 1 ? p::kInk : p::kRed);
    } else {
        const Color fill = colour == 1 ? p::kInk : p::kRed;
        paint::roundRect(c, 16, 21, 22, 32, 3, fill);
        paint::suit(c, colour == 1 ? 1 : 2, 16, 21, 12, p::kWhite.withAlpha(0.85f));
    }
    return c;
}

Canvas tick(bool good) {
    Canvas c(40, 40);
    const Color body = good ? p::kGreen : p::kRedButton;
    const Color dark = good ? p::kGreenDark : p::kRedDark;
    paint::circle(c, 20, 21, 18, dark);
    paint::circle(c, 20, 20, 17, paint::vertical(body.lighter(0.2f), body, 3, 37));
    if (good) {
        paint::line(c, {11, 20}, {18, 27}, 5, p::kWhite);
        paint::line(c, {18, 27}, {29, 13}, 5, p::kWhite);
    } else {
        paint::line(c, {13, 13}, {27, 27}, 5, p::kWhite);
        paint::line(c, {27, 13}, {13, 27}, 5, p::kWhite);
    }
    return c;
}

Canvas banner(const Context& context, int w, int h, std::string_view text, Color face, Color dark) {
    Canvas c(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    // Ribbon tails behind the band.
    paint::polygon(c,
                   {{2, cy - h * 0.2f},
                    {w * 0.2f, cy - h * 0.2f},
                    {w * 0.2f, cy + h * 0.38f},
                    {2, cy + h * 0.38f},
                    {w * 0.07f, cy + h * 0.09f}},
                   dark);
    paint::polygon(c,
                   {{w - 2.0f, cy - h * 0.2f},
                    {w * 0.8f, cy - h * 0.2f},
                    {w * 0.8f, cy + h * 0.38f},
                    {w - 2.0f, cy + h * 0.38f},
                    {w * 0.93f, cy + h * 0.09f}},
                   dark);
    paint::roundRect(c, cx, cy - h * 0.06f, w * 0.72f, h * 0.7f, h * 0.12f,
                     paint::vertical(face.lighter(0.15f), face, 0, h));
    paint::roundRectStroke(c, cx, cy - h * 0.06f, w * 0.72f, h * 0.7f, h * 0.12f, 2,
                           dark.lighter(-0.2f));
    if (!text.empty()) {
        drawText(c, *context.bold, text, labelStyle(h * 0.42f, dark.lighter(-0.3f)), cx,
                 cy - h * 0.06f, w * 0.66f, h * 0.62f);
    }
    return c;
}

Canvas mapButton(Color face, Color dark, bool challenge, int mark) {
    Canvas c(84, 84);
    paint::circle(c, 42, 46, 38, Color::hex(0x000000, 0.3f));
    paint::circle(c, 42, 44, 38, dark);
    paint::circle(c, 42, 40, 36, paint::vertical(face.lighter(0.25f), face, 6, 76));
    paint::ring(c, 42, 40, 32, 2.5f, p::kWhite.withAlpha(0.55f));
    c.fill(
        6, 4, 78, 40,
        [](float x, float y) {
            return std::max(shape::circle(x, y, 42, 40, 32), -shape::circle(x, y, 42, 58, 34));
        },
        p::kWhite.withAlpha(0.3f));
    if (challenge) {
        paint::star(c, 42, 66, 9, p::kGold, p::kGoldLight, p::kBrown, 1.5f);
    }
    if (mark == 1) {
        paint::circle(c, 66, 66, 11, p::kGreenDark);
        paint::line(c, {60, 66}, {65, 71}, 3.5f, p::kWhite);
        paint::line(c, {65, 71}, {72, 61}, 3.5f, p::kWhite);
    }
    return c;
}

Canvas chest(int w, int h) {
    Canvas c(w, h);
    const float cx = w / 2.0f;
    const float baseTop = h * 0.45f;
    paint::softShadow(c, cx, h - 8.0f, w * 0.8f, 12, 6, 5, p::kShadow);
    paint::roundRect(c, cx, (baseTop + h - 10) / 2, w * 0.84f, h - 10 - baseTop, 8,
                     paint::vertical(p::kWood.lighter(0.1f), p::kWoodDark, baseTop, h - 10.0f));
    paint::roundRect(
        c, cx, baseTop - h * 0.14f, w * 0.88f, h * 0.34f, h * 0.16f,
        paint::vertical(p::kWood.lighter(0.25f), p::kWood, baseTop - h * 0.3f, baseTop));
    for (float fx : {0.2f, 0.8f}) {
        paint::roundRect(c, w * fx, h * 0.52f, w * 0.08f, h * 0.76f, 3, p::kGold);
    }
    paint::roundRect(c, cx, baseTop, w * 0.88f, h * 0.07f, 2, p::kGoldDark);
    paint::roundRect(c, cx, baseTop + h * 0.08f, w * 0.16f, h * 0.22f, 4, p::kGold);
    paint::circle(c, cx, baseTop + h * 0.07f, h * 0.04f, p::kBrown);
    return c;
}

Canvas trophy(const Context& context) {
    Canvas c(140, 140);
    paint::circle(c, 70, 70, 66,
                  paint::radial(p::kGoldLight.withAlpha(0.7f), p::kGold.withAlpha(0), 70, 70, 66));
    paint::miniCard(c, 50, 72, 54, 76, p::kPaper, p::kPaperEdge);
    paint::suit(c, 1, 50, 72, 30, p::kInk);
    paint::miniCard(c, 90, 72, 54, 76, p::kPaper, p::kPaperEdge);
    paint::suit(c, 2, 90, 72, 30, p::kRed);
    paint::star(c, 70, 30, 22, p::kGold, p::kGoldLight, p::kBrown, 2);
    drawText(c, *context.bold, "GOAL", labelStyle(22, p::kPurple.lighter(-0.4f)), 70, 122, 120);
    return c;
}

Canvas rewardPicture(const Context& context, int type) {
    Canvas c(80, 80);
    switch (type) {
    case 1: { // hourly bonus boost: a clock with a lightning bolt
        paint::circle(c, 40, 42, 32, p::kBlueDark);
        paint::circle(c, 40, 40, 31, paint::vertical(p::kBlue.lighter(0.3f), p::kBlue, 9, 71));
        paint::circle(c, 40, 40, 24, p::kCream);
        paint::line(c, {40, 40}, {40, 23}, 4, p::kInk);
        paint::line(c, {40, 40}, {52, 44}, 4, p::kInk);
        paint::polygon(c, {{60, 42}, {72, 42}, {64, 56}, {74, 56}, {54, 78}, {60, 62}, {52, 62}},
                       p::kGold);
        break;
    }
    case 2: // a pile of coins
        for (int i = 0; i < 4; ++i) {
            paint::roundRect(c, 30, 62.0f - i * 8, 40, 12, 6, p::kGoldDark);
            paint::roundRect(c, 30, 60.0f - i * 8, 40, 11, 5.5f, p::kGold);
        }
        paint::coin(c, 56, 52, 18);
        paint::coin(c, 34, 24, 16);
        break;
    case 3: { // a wild card
        paint::miniCard(c, 40, 40, 48, 66, p::kGold, p::kGoldDark);
        paint::roundRectStroke(c, 40, 40, 40, 58, 4, 1.5f, p::kWhite.withAlpha(0.8f));
        paint::star(c, 40, 36, 15, Color::hex(0xFF8F1F), p::kGoldLight, p::kBrown, 1.5f);
        TextStyle s = labelStyle(11);
        drawText(c, *context.bold, "WILD", s, 40, 60, 36);
        break;
    }
    case 4: { // a ticket
        c.fill(
            4, 14, 76, 66,
            [](float x, float y) {
                const float body = shape::roundRect(x, y, 40, 40, 34, 22, 5);
                const float notch =
                    std::min(shape::circle(x, y, 6, 40, 7), shape::circle(x, y, 74, 40, 7));
                return std::max(body, -notch);
            },
            paint::vertical(p::kRedButton.lighter(0.2f), p::kRedButton, 18, 62));
        for (int i = 0; i < 6; ++i) {
            paint::circle(c, 56, 22.0f + i * 7.2f, 1.6f, p::kCream);
        }
        paint::star(c, 31, 40, 13, p::kGold, p::kGoldLight, p::kBrown, 1.5f);
        break;
    }
    default:
        break;
    }
    return c;
}

Canvas avatar() {
    Canvas c(80, 80);
    paint::circle(c, 40, 40, 39, p::kBlueDark);
    paint::circle(c, 40, 40, 37, paint::vertical(p::kBlue.lighter(0.35f), p::kBlue, 3, 77));
    c.fill(
        0, 0, 80, 80,
        [](float x, float y) {
            const float head = shape::circle(x, y, 40, 32, 14);
            const float body =
                std::max(shape::ellipse(x, y, 40, 74, 26, 24), shape::circle(x, y, 40, 40, 37));
            return std::min(head, body);
        },
        p::kCream);
    return c;
}

Canvas medal(const Context& context, int place) {
    const bool numbered = place > 3;
    Canvas c(64, numbered ? 64 : 72);
    if (numbered) {
        paint::circle(c, 32, 33, 27, p::kWood);
        paint::circle(c, 32, 32, 26, paint::vertical(p::kCreamDark, Color::hex(0xD9B98A), 6, 58));
        return c;
    }
    const Color metal[] = {p::kGold, Color::hex(0xC9D1D9), Color::hex(0xD38B4A)};
    const Color ribbon[] = {p::kRedButton, p::kBlue, p::kGreen};
    paint::polygon(c, {{16, 0}, {30, 0}, {38, 30}, {26, 34}}, ribbon[place - 1]);
    paint::polygon(c, {{48, 0}, {34, 0}, {26, 30}, {38, 34}}, ribbon[place - 1].lighter(-0.2f));
    paint::circle(c, 32, 46, 24, metal[place - 1].lighter(-0.35f));
    paint::circle(c, 32, 45, 22,
                  paint::vertical(metal[place - 1].lighter(0.35f), metal[place - 1], 23, 67));
    paint::ring(c, 32, 45, 17, 2, p::kWhite.withAlpha(0.5f));
    TextStyle s = labelStyle(24, metal[place - 1].lighter(-0.5f));
    drawText(c, *context.bold, std::to_string(place), s, 32, 45, 30, 30);
    return c;
}

// A nine-slice body: rounded, with a border and a lip; the caps hold the corners.
Canvas panel(int w, int h, float r, Color face, Color border, Color lip) {
    Canvas c(w, h);
    paint::roundRect(c, w / 2.0f, h / 2.0f + 2, w - 2.0f, h - 4.0f, r, lip);
    paint::roundRect(c, w / 2.0f, h / 2.0f - 1, w - 2.0f, h - 6.0f, r, border);
    paint::roundRect(c, w / 2.0f, h / 2.0f - 1, w - 12.0f, h - 16.0f, r - 5,
                     paint::vertical(face.lighter(0.3f), face, 0, h));
    return c;
}

Canvas button(int w, int h, Color face, Color dark, bool pressed) {
    Canvas c(w, h);
    paint::buttonBody(c, w / 2.0f, h / 2.0f, w - 2.0f, h - 2.0f, h * 0.3f, face, dark, pressed);
    return c;
}

Canvas roundButton(int size, Color face, Color dark) {
    Canvas c(size, size);
    const float r = size / 2.0f - 2;
    paint::circle(c, size / 2.0f, size / 2.0f + 2, r, dark.lighter(-0.2f));
    paint::circle(c, size / 2.0f, size / 2.0f, r, dark);
    paint::circle(c, size / 2.0f, size / 2.0f - 2, r - 3,
                  paint::vertical(face.lighter(0.25f), face, 0, size));
    paint::gloss(c, size / 2.0f, size / 2.0f - 2, (r - 3) * 2, (r - 3) * 2, r - 3, 0.3f);
    return c;
}

Canvas closeButton() {
    Canvas c = roundButton(64, p::kRedButton, p::kRedDark);
    drawIcon(c, "close", 32, 30, 34, p::kWhite);
    return c;
}

Canvas bar(int w, int h, bool fill, Color color) {
    Canvas c(w, h);
    const float r = h / 2.0f;
    if (!fill) {
        paint::roundRect(c, w / 2.0f, h / 2.0f, w, h, r, p::kWoodDark);
        paint::roundRect(c, w / 2.0f, h / 2.0f + 1, w - 4.0f, h - 5.0f, r - 2,
                         Color::hex(0x3B2414));
    } else {
        paint::roundRect(c, w / 2.0f, h / 2.0f, w - 4.0f, h - 5.0f, r - 2,
                         paint::vertical(color.lighter(0.35f), color.lighter(-0.1f), 2, h - 2.0f));
        paint::roundRect(c, w / 2.0f, h * 0.32f, w - 12.0f, h * 0.18f, h * 0.09f,
                         p::kWhite.withAlpha(0.35f));
    }
    return c;
}

Canvas pill(int w, int h) {
    Canvas c(w, h);
    paint::roundRect(c, w / 2.0f, h / 2.0f, w, h, h / 2.0f, Color::hex(0x000000, 0.45f));
    paint::roundRectStroke(c, w / 2.0f, h / 2.0f, w - 2.0f, h - 2.0f, h / 2.0f - 1, 2,
                           p::kGoldLight.withAlpha(0.6f));
    return c;
}

Canvas arrowTag(bool up) {
    Canvas c(48, 48);
    const float d = up ? -1.0f : 1.0f;
    paint::circle(c, 24, 24, 21, p::kOrangeDark);
    paint::circle(c, 24, 23, 19, p::kOrange);
    paint::polygon(c, {{24, 24 + d * 12}, {36, 24 - d * 4}, {12, 24 - d * 4}}, p::kWhite);
    paint::roundRect(c, 24, 24 - d * 8, 8, 10, 2, p::kWhite);
    return c;
}

Canvas ring(int size, Color color, float width) {
    Canvas c(size, size);
    const float r = size / 2.0f - width;
    c.fill(
        0, 0, size, size,
        [=](float x, float y) {
            return std::abs(shape::circle(x, y, size / 2.0f, size / 2.0f, r)) - width / 2;
        },
        color, 3);
    paint::ring(c, size / 2.0f, size / 2.0f, r, width * 0.5f, p::kWhite.withAlpha(0.9f));
    return c;
}

Canvas pointer() {
    Canvas c(60, 80);
    paint::polygon(c, {{30, 78}, {56, 24}, {4, 24}}, p::kRedDark);
    paint::circle(c, 30, 26, 24, p::kRedDark);
    paint::polygon(c, {{30, 72}, {52, 26}, {8, 26}}, p::kRedButton);
    paint::circle(c, 30, 26, 21,
                  paint::vertical(p::kRedButton.lighter(0.3f), p::kRedButton, 5, 47));
    paint::circle(c, 30, 26, 8, p::kGold);
    return c;
}

Canvas spinButton(const Context& context) {
    Canvas c(150, 150);
    paint::circle(c, 75, 78, 70, p::kGoldDark.lighter(-0.3f));
    paint::circle(c, 75, 75, 70, p::kGoldDark);
    paint::circle(c, 75, 72, 63, paint::vertical(p::kRedButton.lighter(0.3f), p::kRedDark, 9, 135));
    paint::gloss(c, 75, 72, 126, 126, 63, 0.3f);
    drawText(c, *context.bold, "SPIN", labelStyle(40, p::kRedDark.lighter(-0.4f)), 75, 72, 110);
    return c;
}

Canvas dayCell(bool today) {
    Canvas c(150, 180);
    const Color face = today ? Color::hex(0xFFE7A8) : p::kCream;
    const Color border = today ? p::kOrange : p::kCreamDark.lighter(-0.15f);
    paint::roundRect(c, 75, 92, 146, 174, 16, border.lighter(-0.2f));
    paint::roundRect(c, 75, 89, 146, 172, 16, border);
    paint::roundRect(c, 75, 89, 136, 162, 12, paint::vertical(face.lighter(0.4f), face, 0, 180));
    paint::roundRect(c, 75, 24, 120, 30, 10, border.lighter(-0.1f));
    return c;
}

Canvas taskItem() {
    Canvas c(600, 120);
    paint::roundRect(c, 300, 62, 596, 114, 18, p::kCreamDark.lighter(-0.25f));
    paint::roundRect(c, 300, 59, 596, 112, 18, p::kCreamDark);
    paint::roundRect(c, 300, 59, 584, 100, 14,
                     paint::vertical(p::kCream.lighter(0.5f), p::kCream, 0, 120));
    return c;
}

Canvas completedBanner(const Context& context) {
    return banner(context, 220, 60, "COMPLETED", p::kGreen, p::kGreenDark);
}

Canvas triangle() {
    Canvas c(28, 28);
    paint::polygon(c, {{6, 4}, {25, 14}, {6, 24}}, p::kOrangeDark);
    paint::polygon(c, {{8, 7}, {22, 14}, {8, 21}}, p::kGold);
    return c;
}

Canvas wildReward(const Context& context) {
    Canvas c(48, 60);
    paint::miniCard(c, 24, 30, 42, 56, p::kGold, p::kGoldDark);
    paint::star(c, 24, 26, 12, Color::hex(0xFF8F1F), p::kGoldLight, p::kBrown, 1.5f);
    drawText(c, *context.bold, "WILD", labelStyle(10), 24, 47, 34);
    return c;
}

} // namespace

void drawInterface(const Context& context) {
    Atlas atlas("GameUI/ui.png");
    atlas.add("xingxing_1.png", starFrame(true));
    atlas.add("xingxing_2.png", starFrame(false));
    atlas.add("jinbi_2.png", coinFrame(40));
    atlas.add("shengying_1.png", musicFrame(false));
    atlas.add("shengying_2.png", musicFrame(true));
    atlas.add("jianli_1.png", taskMarker(0));
    atlas.add("jiangli_2.png", taskMarker(1));
    atlas.add("jiangli_3.png", taskMarker(2));
    for (int face = 1; face <= 13; ++face) {
        atlas.add("challenge_" + std::to_string(face) + ".png", challengeStep(context, face, 0, 0));
    }
    for (int suit = 1; suit <= 4; ++suit) {
        atlas.add("challenge_color_" + std::to_string(suit) + ".png",
                  challengeStep(context, 0, suit, 0));
    }
    atlas.add("challenge_black.png", challengeStep(context, 0, 0, 1));
    atlas.add("challenge_red.png", challengeStep(context, 0, 0, 2));
    atlas.add("gou_1.png", tick(true));
    atlas.add("gou_2.png", tick(false));
    atlas.add("Completed.png", completedBanner(context));
    atlas.add("curbutton.png", mapButton(p::kOrange, p::kOrangeDark, false, 0));
    atlas.add("notbutton.png", mapButton(p::kGrey, p::kGreyDark, false, 0));
    atlas.add("unlockbutton.png", mapButton(p::kGreen, p::kGreenDark, false, 1));
    atlas.add("challengebtn.png", mapButton(p::kPurple, p::kPurple.lighter(-0.35f), true, 0));
    atlas.add("challengeclear.png",
              mapButton(p::kPurple.lighter(0.25f), p::kPurple.lighter(-0.2f), true, 1));
    atlas.add("bao.png", chest(160, 130));
    atlas.add("challenge.png", trophy(context));
    atlas.add("sanjiao.png", triangle());
    atlas.add("bonus.png", rewardPicture(context, 1));
    atlas.add("jinbidui.png", rewardPicture(context, 2));
    atlas.add("wildcard.png", rewardPicture(context, 3));
    atlas.add("rounds.png", rewardPicture(context, 4));
    atlas.add("wildcard_1.png", wildReward(context));
    atlas.add("tou_3.png", avatar());
    for (int place = 1; place <= 3; ++place) {
        atlas.add("medal_" + std::to_string(place) + ".png", medal(context, place));
    }
    atlas.add("medal_rank.png", medal(context, 4));

    atlas.add("panel_dialog.png", panel(120, 120, 30, p::kCream, p::kWood, p::kWoodDark));
    atlas.add("panel_inner.png", panel(80, 80, 18, p::kCreamDark, p::kCreamDark.lighter(-0.2f),
                                       p::kCreamDark.lighter(-0.3f)));
    atlas.add("title_ribbon.png", banner(context, 440, 90, "", p::kRedButton, p::kRedDark));
    const struct {
        const char* name;
        Color face, dark;
    } buttons[] = {{"green", p::kGreen, p::kGreenDark},
                   {"orange", p::kOrange, p::kOrangeDark},
                   {"blue", p::kBlue, p::kBlueDark},
                   {"red", p::kRedButton, p::kRedDark}};
    for (const auto& b : buttons) {
        atlas.add(std::string("btn_") + b.name + ".png", button(240, 88, b.face, b.dark, false));
        atlas.add(std::string("btn_") + b.name + "_p.png", button(240, 88, b.face, b.dark, true));
    }
    atlas.add("btn_close.png", closeButton());
    atlas.add("btn_round.png", roundButton(96, p::kBlue, p::kBlueDark));
    for (const char* icon : {"pause", "undo", "wild", "addcards", "signin", "task", "rank", "map",
                             "replay", "next", "home", "lock", "clock", "gift", "play"}) {
        atlas.add(std::string("icon_") + icon + ".png", iconFrame(icon, 56));
    }
    atlas.add("bar_bg.png", bar(420, 34, false, p::kGreen));
    atlas.add("bar_fill.png", bar(420, 34, true, p::kGreen));
    atlas.add("score_bar_bg.png", bar(360, 26, false, p::kGold));
    atlas.add("score_bar_fill.png", bar(360, 26, true, p::kGold));
    atlas.add("head_bar.png",
              panel(120, 110, 24, p::kWood.lighter(0.1f), p::kWoodDark, Color::hex(0x3B2414)));
    atlas.add("pill.png", pill(160, 52));
    atlas.add("toptag.png", arrowTag(true));
    atlas.add("bottomtag.png", arrowTag(false));
    atlas.add("identification.png", ring(110, p::kGoldLight, 6));
    atlas.add("wheel_select.png", ring(140, p::kGoldLight, 8));
    atlas.add("wheel_pointer.png", pointer());
    atlas.add("btn_spin.png", spinButton(context));
    atlas.add("day_cell.png", dayCell(false));
    atlas.add("day_cell_today.png", dayCell(true));
    atlas.add("day_received.png", tick(true));
    atlas.add("task_item_bg.png", taskItem());
    atlas.write(context.outputDir, "GameUI/ui.atlas.json");
    writePng(avatar(), context.outputDir / "tou_3.png");
}

} // namespace art
