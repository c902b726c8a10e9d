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

// Shared look for the labels in this atlas: cream-white letters whose outline and shadow grow with
// the pixel size. A 40 pixel label gets an outline of 3.6 and a shadow of 2.4.
TextStyle labelStyle(float size, Color outline = p::kBrown) {
    TextStyle s;
    s.pixelSize = size;
    s.top = p::kWhite;
    s.bottom = p::kCream;
    // The floors take over below about 16.7 pixels. The small card labels of 10 to 12 pixels would
    // otherwise get an outline of about 1 pixel; here they get 1.5, and a shadow of 1.
    s.outline = std::max(1.5f, size * 0.09f);
    s.outlineColor = outline;
    s.shadow = std::max(1.0f, size * 0.06f);
    return s;
}

// An earned star is bright gold with a dark outline; one not earned is an empty, darker
// socket with a light rim, so the two tell apart on light dialogs and on the map buttons'
// dark star shelf alike.
Canvas starFrame(bool earned) {
    Canvas c(48, 48);
    if (earned) {
        paint::star(c, 24, 24, 22, Color::hex(0xFFC21F), Color::hex(0xFFF1A6), Color::hex(0x4A2508),
                    2.5f);
    } else {
        // Both states use the same 48 x 48 canvas and centre, so one frame can replace the other
        // in place.
        paint::star(c, 24, 24, 21, Color::hex(0x5E554C, 0.85f), Color::hex(0x786E63, 0.85f),
                    Color::hex(0xD9D2C7), 1.5f);
    }
    return c;
}

// The centre sits one pixel high and the radius stops two short of the half size. For size 40 the
// circle has centre (20, 19) and radius 18, which leaves three pixels free below it and one above.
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

// Unlike iconFrame this adds no dark copy: the white note goes straight onto a clear canvas, and
// both states use the same size and centre.
Canvas musicFrame(bool on, int size) {
    Canvas c(size, size);
    drawIcon(c, on ? "music" : "music_off", size / 2.0f, size / 2.0f, size * 0.84f, p::kWhite);
    return c;
}

// Kind 0 is an empty slot, a faint fill with a cream outline. Kind 1 is a paper card with suit 1
// in ink, and any other kind a card with suit 2 in red.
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

Canvas tick(bool good, int size = 40) {
    Canvas c(size, size);
    // Coordinates below are laid out for a 40 pixel frame and multiplied by k. The 34 pixel marks
    // use k = 0.85, so their 5 pixel strokes come out at 4.25.
    const float k = size / 40.0f;
    const Color body = good ? p::kGreen : p::kRedButton;
    const Color dark = good ? p::kGreenDark : p::kRedDark;
    paint::circle(c, 20 * k, 21 * k, 18 * k, dark);
    paint::circle(c, 20 * k, 20 * k, 17 * k,
                  paint::vertical(body.lighter(0.2f), body, 3 * k, 37 * k));
    if (good) {
        // The two strokes of the tick share the point (18, 27); move it in both lines or the
        // corner opens.
        paint::line(c, {11 * k, 20 * k}, {18 * k, 27 * k}, 5 * k, p::kWhite);
        paint::line(c, {18 * k, 27 * k}, {29 * k, 13 * k}, 5 * k, p::kWhite);
    } else {
        paint::line(c, {13 * k, 13 * k}, {27 * k, 27 * k}, 5 * k, p::kWhite);
        paint::line(c, {27 * k, 13 * k}, {13 * k, 27 * k}, 5 * k, p::kWhite);
    }
    return c;
}

// A band with ribbon tails behind its ends; `band` is the band's share of the width.
Canvas banner(const Context& context, int w, int h, std::string_view text, Color face, Color dark,
              float band = 0.72f) {
    // The tails are painted before the band, which hides their inner ends. They reach in to 0.2 of
    // the width, while a band of 0.72 starts at 0.14, so 0.06 of the width overlaps on each side.
    // A band wider than 0.86 would start left of 0.07 and cover the notches in the tails.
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
    // Mirror image of the left tail. The notch point at +0.09 of the height is midway between the
    // tail's top at -0.2 and bottom at +0.38, so both forks are equal.
    paint::polygon(c,
                   {{w - 2.0f, cy - h * 0.2f},
                    {w * 0.8f, cy - h * 0.2f},
                    {w * 0.8f, cy + h * 0.38f},
                    {w - 2.0f, cy + h * 0.38f},
                    {w * 0.93f, cy + h * 0.09f}},
                   dark);
    paint::roundRect(c, cx, cy - h * 0.06f, w * band, h * 0.7f, h * 0.12f,
                     paint::vertical(face.lighter(0.15f), face, 0, h));
    paint::roundRectStroke(c, cx, cy - h * 0.06f, w * band, h * 0.7f, h * 0.12f, 2,
                           dark.lighter(-0.2f));
    // An empty text leaves a bare ribbon, as for title_ribbon.png. Otherwise the text shares the
    // band's centre, 0.06 of the height above the middle of the frame, and is given slightly less
    // width than the band.
    if (!text.empty()) {
        drawText(c, *context.bold, text, labelStyle(h * 0.42f, dark.lighter(-0.3f)), cx,
                 cy - h * 0.06f, w * (band - 0.06f), h * 0.62f);
    }
    return c;
}

// A level button: a disc with a rim, and a dark shelf along its lower edge where the three
// stars sit (a challenge button carries a crown there instead). A locked button shows a
// padlock pressed into its face behind the level number, clear of the stars.
Canvas mapButton(int size, Color face, Color dark, int emblem, bool lock) {
    Canvas c(size, size);
    // All measures are laid out for an 84 pixel button. At the 100 pixels used by drawInterface, k
    // is about 1.19.
    const float k = size / 84.0f;
    const float m = size / 2.0f;
    // Three stacked discs make the depth: shadow, dark rim, then the face, each higher than the
    // one before. In 84 pixel units the shadow ends at 42 + 4 + 38 = 84, exactly the canvas edge,
    // so a larger radius or offset would be cut off.
    paint::circle(c, m, m + 4 * k, 38 * k, Color::hex(0x000000, 0.3f));
    paint::circle(c, m, m + 2 * k, 38 * k, dark);
    paint::circle(c, m, m - 2 * k, 36 * k,
                  paint::vertical(face.lighter(0.25f), face, 6 * k, 76 * k));
    paint::ring(c, m, m - 2 * k, 32 * k, 2.5f * k, p::kWhite.withAlpha(0.55f));
    // A highlight on the upper half. The shape functions give a distance that is negative inside,
    // so max(a, -b) keeps what is in a but outside b. Here that is a crescent between the inner
    // disc and a lower circle; in 84 pixel units it runs from y 8 to y 24 on the centre line.
    c.fill(
        0, 0, size, m,
        [=](float x, float y) {
            return std::max(shape::circle(x, y, m, m - 2 * k, 32 * k),
                            -shape::circle(x, y, m, m + 16 * k, 34 * k));
        },
        p::kWhite.withAlpha(0.3f));
    if (emblem == 0) {
        // The shelf: the disc below an arc, in the rim's dark colour.
        c.fill(
            0, m, size, size,
            [=](float x, float y) {
                // The same subtraction with a large circle centred above the button. In 84 pixel
                // units its lowest point is y 63 and the disc ends at y 75, so the shelf is 12
                // high in the middle, about 14 pixels on a 100 pixel button.
                return std::max(shape::circle(x, y, m, m - 2 * k, 35 * k),
                                -shape::circle(x, y, m, m - 34 * k, 55 * k));
            },
            dark.lighter(-0.35f).withAlpha(0.92f));
    }
    if (lock) {
        // Pressed into the face: a light lock with a dark shadow below it.
        Canvas shade(size, size);
        // The lock is 40 units high and centred 8 above the middle, so it ends 12 below the
        // middle. The shelf starts 21 below, which leaves 9 units between them.
        drawIcon(shade, "lock", m, m - 8 * k, 40 * k, dark.lighter(-0.3f));
        c.draw(shade, 0, 1.5f * k, 1, 1, 0.35f);
        Canvas glyph(size, size);
        drawIcon(glyph, "lock", m, m - 8 * k, 40 * k, face.lighter(0.45f));
        // The glyph has its own canvas so that one opacity applies to the finished picture, not to
        // each of the shapes that make it up.
        c.draw(glyph, 0, 0, 1, 1, 0.8f);
    }
    if (emblem == 1) { // a crown along the bottom rim
        // The crown spans from 16 to 32 units below the middle, and the face ends at 34, so it
        // stays on the disc. It takes the place of the shelf: emblem 0 draws the shelf, 1 the
        // crown, and other values neither.
        const float cy = m + 26 * k;
        paint::polygon(c,
                       {{m - 13 * k, cy + 6 * k},
                        {m - 15 * k, cy - 7 * k},
                        {m - 7 * k, cy - 1 * k},
                        {m, cy - 10 * k},
                        {m + 7 * k, cy - 1 * k},
                        {m + 15 * k, cy - 7 * k},
                        {m + 13 * k, cy + 6 * k}},
                       p::kGold);
    }
    return c;
}

// Built from back to front: ground shadow, body, lid, straps, then the band and lock over the
// seam. Most measures follow w and h, but the ground gap and corner radii are fixed pixels, so a
// much smaller frame would change the proportions.
Canvas chest(int w, int h) {
    Canvas c(w, h);
    // Drawn for the frame's size; the map shows it at 0.3.
    const float cx = w / 2.0f;
    // The seam between lid and body. For the 140 x 120 frame it is y 54, and the body below it
    // fills y 54 to 110, leaving 10 pixels for the shadow.
    const float baseTop = h * 0.45f;
    paint::softShadow(c, cx, h - 8.0f, w * 0.8f, 12, 6, 5, p::kShadow);
    paint::roundRect(c, cx, (baseTop + h - 10) / 2, w * 0.84f, h - 10 - baseTop, 8,
                     paint::vertical(p::kWood.lighter(0.1f), p::kWoodDark, baseTop, h - 10.0f));
    // The lid reaches a little below the seam so that no gap shows: at height 120 it covers y 16.8
    // to 57.6, overlapping the body by 3.6. Its rounded lower corners are then covered along the
    // seam by the dark gold band.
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

// The challenge picture: two cards under a star, with the word "GOAL", for a w x h frame.
Canvas trophy(const Context& context, std::string_view word, int w, int h) {
    Canvas c(w, h);
    // Everything is scaled by the height alone, from a layout 140 high; the width only sets the
    // centre. The glow is 132 units across, so a frame narrower than 132/140 of its height would
    // cut it off.
    const float k = h / 140.0f, cx = w / 2.0f;
    paint::circle(
        c, cx, 70 * k, 66 * k,
        paint::radial(p::kGoldLight.withAlpha(0.7f), p::kGold.withAlpha(0), cx, 70 * k, 66 * k));
    // The cards are 54 wide with centres 40 apart, so they overlap by 14 units. The right card
    // must come second, complete with its suit, to lie on top.
    paint::miniCard(c, cx - 20 * k, 72 * k, 54 * k, 76 * k, p::kPaper, p::kPaperEdge);
    paint::suit(c, 1, cx - 20 * k, 72 * k, 30 * k, p::kInk);
    paint::miniCard(c, cx + 20 * k, 72 * k, 54 * k, 76 * k, p::kPaper, p::kPaperEdge);
    paint::suit(c, 2, cx + 20 * k, 72 * k, 30 * k, p::kRed);
    paint::star(c, cx, 30 * k, 22 * k, p::kGold, p::kGoldLight, p::kBrown, 2 * k);
    drawText(c, *context.bold, word, labelStyle(22 * k, p::kPurple.lighter(-0.4f)), cx, 122 * k,
             120 * k, 28 * k);
    return c;
}

// Draws one reward on an 80 x 80 canvas, which drawInterface then passes through fitted. Only type
// 3 uses the word; a type outside 1 to 4 gives an empty, transparent picture.
Canvas rewardPicture(const Context& context, int type, std::string_view word = {}) {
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
        // The slabs go from the bottom up. Each step is 8 pixels but a slab is 12 high, so every
        // new one covers the top of the one below and leaves its lower edge showing.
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
        drawText(c, *context.bold, word, s, 40, 60, 36, 14);
        break;
    }
    case 4: { // a ticket
        // One fill makes the whole ticket outline, so the notches are truly transparent instead of
        // painted over.
        c.fill(
            4, 14, 76, 66,
            [](float x, float y) {
                // shape::roundRect takes half sizes, unlike paint::roundRect, which takes full
                // ones. Half sizes of 34 and 22 about (40, 40) give x 6 to 74 and y 18 to 62.
                const float body = shape::roundRect(x, y, 40, 40, 34, 22, 5);
                const float notch =
                    std::min(shape::circle(x, y, 6, 40, 7), shape::circle(x, y, 74, 40, 7));
                // min joins the two notch circles and max with the minus sign cuts them out of the
                // body. Their centres lie on the ticket's left and right edges, so each cuts a
                // half circle of radius 7.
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
            // The shoulder ellipse would run down to y 98, past the canvas. Taking the max with
            // the inner disc of radius 37 keeps it within the blue face, so the dark rim stays
            // whole.
            const float body =
                std::max(shape::ellipse(x, y, 40, 74, 26, 24), shape::circle(x, y, 40, 40, 37));
            // The union of head and shoulders. The head ends at y 46 and the ellipse starts at y
            // 50, so a 4 pixel blue gap separates them.
            return std::min(head, body);
        },
        p::kCream);
    return c;
}

// Place must be at least 1. Places 1 to 3 index the colour tables with place - 1 and get a ribbon
// on a 64 x 72 canvas; any higher place returns early with a plain 64 x 64 disc, before the tables
// are read.
Canvas medal(int place) {
    const bool numbered = place > 3;
    Canvas c(64, numbered ? 64 : 72);
    if (numbered) {
        paint::circle(c, 32, 33, 27, p::kWood);
        paint::circle(c, 32, 32, 26, paint::vertical(p::kCreamDark, Color::hex(0xD9B98A), 6, 58));
        return c;
    }
    const Color metal[] = {p::kGold, Color::hex(0xC9D1D9), Color::hex(0xD38B4A)};
    const Color ribbon[] = {p::kRedButton, p::kBlue, p::kGreen};
    // The ribbons go first because the disc has to cover their crossed lower ends: they reach down
    // to y 34, while the metal face starts at y 23.
    paint::polygon(c, {{16, 0}, {30, 0}, {38, 30}, {26, 34}}, ribbon[place - 1]);
    paint::polygon(c, {{48, 0}, {34, 0}, {26, 30}, {38, 34}}, ribbon[place - 1].lighter(-0.2f));
    paint::circle(c, 32, 46, 24, metal[place - 1].lighter(-0.35f));
    paint::circle(c, 32, 45, 22,
                  paint::vertical(metal[place - 1].lighter(0.35f), metal[place - 1], 23, 67));
    paint::ring(c, 32, 45, 17, 2, p::kWhite.withAlpha(0.5f));
    // The rank is the row's digit label, drawn over the medal.
    return c;
}

// A nine-slice body: rounded, with a border and a lip; the caps hold the corners.
Canvas button(int w, int h, Color face, Color dark, bool pressed) {
    Canvas c(w, h);
    // The body is two pixels smaller than the canvas each way, and its corner radius follows the
    // height: 28.8 for a button 96 high.
    paint::buttonBody(c, w / 2.0f, h / 2.0f, w - 2.0f, h - 2.0f, h * 0.3f, face, dark, pressed);
    return c;
}

// The common base for the round buttons: a dark lower edge, a rim, and a face raised two pixels
// above the centre. Symbols placed on it have to be raised as well to look centred, which is why
// callers subtract about two pixels from the middle.
Canvas roundButton(int size, Color face, Color dark) {
    Canvas c(size, size);
    // The radius leaves room for the lower edge, which is moved down by 2: size / 2 + 2 + r is
    // exactly the size, so it touches the bottom of the canvas without being cut. For size 96, r
    // is 46 and the face radius 43.
    const float r = size / 2.0f - 2;
    paint::circle(c, size / 2.0f, size / 2.0f + 2, r, dark.lighter(-0.2f));
    paint::circle(c, size / 2.0f, size / 2.0f, r, dark);
    paint::circle(c, size / 2.0f, size / 2.0f - 2, r - 3,
                  paint::vertical(face.lighter(0.25f), face, 0, size));
    paint::gloss(c, size / 2.0f, size / 2.0f - 2, (r - 3) * 2, (r - 3) * 2, r - 3, 0.3f);
    return c;
}

Canvas closeButton(int size) {
    Canvas c = roundButton(size, p::kRedButton, p::kRedDark);
    drawIcon(c, "close", size / 2.0f, size / 2.0f - 2, size * 0.53f, p::kWhite);
    return c;
}

// Without fill this is the empty trough in fixed wood colours, and color is not read. With fill it
// is a coloured bar with a gradient and a light strip near the top.
Canvas bar(int w, int h, bool fill, Color color) {
    Canvas c(w, h);
    const float r = h / 2.0f;
    if (!fill) {
        paint::roundRect(c, w / 2.0f, h / 2.0f, w, h, r, p::kWoodDark);
        // The inner part is five pixels shorter and one lower than the outer, so the rim is
        // thicker above than below: 3.5 against 1.5 pixels. That makes the trough look sunken.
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

// A broad coloured ring with a thin white line along its middle. For size 120 and width 7 the
// middle radius is 53 and the coloured band spans 49.5 to 56.5, which leaves half the width free
// for its soft edge.
Canvas ring(int size, Color color, float width) {
    Canvas c(size, size);
    const float r = size / 2.0f - width;
    c.fill(
        0, 0, size, size,
        [=](float x, float y) {
            // The absolute distance to the circle is zero on its line and grows both ways;
            // subtracting half the width makes it negative within the band, which turns the
            // outline into a ring.
            return std::abs(shape::circle(x, y, size / 2.0f, size / 2.0f, r)) - width / 2;
        },
        color, 3);
    paint::ring(c, size / 2.0f, size / 2.0f, r, width * 0.5f, p::kWhite.withAlpha(0.9f));
    return c;
}

Canvas spinButton(const Context& context, std::string_view word) {
    Canvas c(150, 150);
    // Three discs, each three pixels higher than the last, give the button its thickness. The
    // lowest ends at y 148, just within the canvas, and the gloss and word share the top disc's
    // centre at y 72.
    paint::circle(c, 75, 78, 70, p::kGoldDark.lighter(-0.3f));
    paint::circle(c, 75, 75, 70, p::kGoldDark);
    paint::circle(c, 75, 72, 63, paint::vertical(p::kRedButton.lighter(0.3f), p::kRedDark, 9, 135));
    paint::gloss(c, 75, 72, 126, 126, 63, 0.3f);
    drawText(c, *context.bold, word, labelStyle(40, p::kRedDark.lighter(-0.4f)), 75, 72, 110, 52);
    return c;
}

Canvas triangle() {
    Canvas c(28, 28);
    paint::polygon(c, {{6, 4}, {25, 14}, {6, 24}}, p::kOrangeDark);
    paint::polygon(c, {{8, 7}, {22, 14}, {8, 21}}, p::kGold);
    return c;
}

Canvas wildReward(const Context& context, std::string_view word) {
    Canvas c(48, 60);
    paint::miniCard(c, 24, 30, 42, 56, p::kGold, p::kGoldDark);
    paint::star(c, 24, 26, 12, Color::hex(0xFF8F1F), p::kGoldLight, p::kBrown, 1.5f);
    drawText(c, *context.bold, word, labelStyle(10), 24, 47, 34, 13);
    return c;
}

// A copy of the picture scaled to fit w x h, centred, proportions kept.
Canvas fitted(const Canvas& source, int w, int h) {
    Canvas c(w, h);
    // The smaller ratio wins, so the picture fits both ways and the spare space is split evenly.
    // An 80 x 80 picture in 96 x 80 keeps scale 1 and moves 8 pixels right. The source sizes are
    // divisors and must not be zero.
    const float s =
        std::min(static_cast<float>(w) / source.width(), static_cast<float>(h) / source.height());
    c.draw(source, (w - source.width() * s) / 2, (h - source.height() * s) / 2, s, s);
    return c;
}

Canvas iconButton(int size, std::string_view icon, Color face, Color dark) {
    Canvas c = roundButton(size, face, dark);
    // The icon size is cut to a whole number before centring, so the offsets use the glyph's real
    // size. For a 96 pixel button the glyph is 59 pixels and lands at (18.5, 16.5), raised by two
    // to match the face.
    Canvas glyph = iconFrame(icon, static_cast<int>(size * 0.62f));
    c.draw(glyph, (size - glyph.width()) / 2.0f, (size - glyph.height()) / 2.0f - 2);
    return c;
}

Canvas textButton(const Context& context, int w, int h, std::string_view text, Color face,
                  Color dark) {
    Canvas c = button(w, h, face, dark, false);
    // The label is set three pixels above the middle of the button. Its size follows the height,
    // about 29 pixels for a button 66 high.
    drawText(c, *context.bold, text, labelStyle(h * 0.44f, dark.lighter(-0.35f)), w / 2.0f,
             h / 2.0f - 3, w * 0.8f, h * 0.6f);
    return c;
}

Canvas tag(const Context& context, int w, int h, std::string_view text, Color face, Color dark) {
    Canvas c(w, h);
    // The dark plate sits lower than the face and shows only as a lip. For height 44 it covers y 2
    // to 44 and the face y 1 to 41, so three dark pixels remain below.
    paint::roundRect(c, w / 2.0f, h / 2.0f + 1, w - 2.0f, h - 2.0f, h * 0.3f, dark);
    paint::roundRect(c, w / 2.0f, h / 2.0f - 1, w - 2.0f, h - 4.0f, h * 0.3f,
                     paint::vertical(face.lighter(0.2f), face, 0, h));
    drawText(c, *context.bold, text, labelStyle(h * 0.56f, dark.lighter(-0.35f)), w / 2.0f,
             h / 2.0f - 1, w * 0.84f, h * 0.8f);
    return c;
}

// A panel that can be stretched: lip, border and face are painted in that order, each covering the
// one before. In a 64 pixel frame with radius 18 the corners take 19 pixels on each side, which
// leaves 26 straight pixels in the middle.
Canvas nineSlice(int w, int h, float r, Color face, Color border, float borderWidth, Color lip) {
    Canvas c(w, h);
    // A fully transparent lip is skipped, so the panel then has just its border and face.
    if (lip.a > 0) {
        paint::roundRect(c, w / 2.0f, h / 2.0f + 2, w - 2.0f, h - 4.0f, r, lip);
    }
    paint::roundRect(c, w / 2.0f, h / 2.0f - 1, w - 2.0f, h - 4.0f, r, border);
    // The face is inset by the border on every side, and its radius shrinks by the same amount so
    // that the border keeps an even width round the corners. The floor of 2 stops the radius from
    // reaching zero or going negative when the border is as wide as r.
    paint::roundRect(c, w / 2.0f, h / 2.0f - 1, w - 2 - 2 * borderWidth, h - 4 - 2 * borderWidth,
                     std::max(2.0f, r - borderWidth),
                     paint::vertical(face.lighter(0.15f), face, 0, h));
    return c;
}

// A see-through panel: one translucent body and a thin rim, so the table shows through evenly.
Canvas tray(int w, int h, float r, Color face, Color rim, float rimWidth) {
    Canvas c(w, h);
    paint::roundRect(c, w / 2.0f, h / 2.0f, w - 2.0f, h - 2.0f, r, face);
    // The rim's middle line is moved in by half its width, and so is the radius, which puts the
    // rim's outer edge on the body's edge. For 64 pixels, radius 18 and rim 4, the line is a 58
    // pixel box with radius 16.
    paint::roundRectStroke(c, w / 2.0f, h / 2.0f, w - 2 - rimWidth, h - 2 - rimWidth,
                           r - rimWidth / 2, rimWidth, rim);
    return c;
}

// A highlight outline with a clear centre, made like ring but from a rounded rectangle. For a 64
// pixel frame and width 6 the middle line runs 6 pixels in from each edge and the band covers 3 to
// 9.
Canvas frame(int w, int h, float r, Color color, float width) {
    Canvas c(w, h);
    c.fill(
        0, 0, w, h,
        [=](float x, float y) {
            return std::abs(shape::roundRect(x, y, w / 2.0f, h / 2.0f, w / 2.0f - width,
                                             h / 2.0f - width, r)) -
                   width / 2;
        },
        color, 2.5f);
    // Follows the same middle line as the coloured band. The sizes look different because this
    // call takes full sizes and shape::roundRect above takes half sizes.
    paint::roundRectStroke(c, w / 2.0f, h / 2.0f, w - 2 * width, h - 2 * width, r, width * 0.4f,
                           p::kWhite.withAlpha(0.8f));
    return c;
}

Canvas glow(int w, int h, Color color) {
    Canvas c(w, h);
    c.fill(
        0, 0, w, h,
        [=](float x, float y) {
            return shape::ellipse(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 4, h / 2.0f - 4);
        },
        [=](float x, float y) {
            // Distance from the centre measured in half widths and half heights: 0 in the middle
            // and 1 where the ellipse meets the frame.
            const float d = shape::length((x - w / 2.0f) / (w / 2.0f), (y - h / 2.0f) / (h / 2.0f));
            // Opacity falls evenly with that distance; a colour with alpha 0.9 has 0.45 halfway
            // out. In the frame's corners the distance passes 1, so the clamp keeps the alpha from
            // going negative.
            return color.withAlpha(color.a * std::clamp(1 - d, 0.0f, 1.0f));
        });
    return c;
}

Canvas shadowOval(int w, int h) {
    Canvas c(w, h);
    c.fill(
        0, 0, w, h,
        [=](float x, float y) {
            // The oval is kept well inside the canvas so that its blurred edge has room. At 110 x
            // 110 it leaves 11 pixels at the sides and about 13 below, and it sits a little below
            // the centre.
            return shape::ellipse(x, y, w / 2.0f, h * 0.58f, w * 0.4f, h * 0.3f);
        },
        Color::hex(0x000000, 0.35f), 10);
    return c;
}

Canvas pin() {
    Canvas c(70, 80);
    paint::softShadow(c, 35, 74, 30, 8, 4, 3, p::kShadow);
    c.fill(
        0, 0, 70, 80,
        [](float x, float y) {
            // min joins the round head and the pointed foot into one shape, so no seam shows
            // between them. The tip at (35, 74) is also the centre of the ground shadow, so the
            // two must move together.
            return std::min(shape::circle(x, y, 35, 28, 24),
                            shape::polygon(x, y, {{15, 40}, {55, 40}, {35, 74}}));
        },
        p::kRedDark);
    c.fill(
        0, 0, 70, 80,
        [](float x, float y) {
            return std::min(shape::circle(x, y, 35, 27, 21),
                            shape::polygon(x, y, {{18, 38}, {52, 38}, {35, 69}}));
        },
        paint::vertical(p::kRedButton.lighter(0.25f), p::kRedButton, 5, 70));
    paint::circle(c, 35, 27, 9, p::kCream);
    return c;
}

Canvas arrowButton(bool up) {
    Canvas c = roundButton(80, p::kOrange, p::kOrangeDark);
    // Canvas y grows downwards, so d is -1 for up and every vertical offset is mirrored about y
    // 38. Pointing up, the tip is at y 20, the base of the head at y 42 and the shaft runs from 42
    // to 58, meeting the head exactly.
    const float d = up ? -1.0f : 1.0f;
    paint::polygon(c, {{40, 38 + d * 18}, {58, 38 - d * 4}, {22, 38 - d * 4}}, p::kWhite);
    paint::roundRect(c, 40, 38 - d * 12, 12, 16, 2, p::kWhite);
    return c;
}

Canvas dot(int size) {
    Canvas c(size, size);
    paint::circle(c, size / 2.0f, size / 2.0f, size / 2.0f - 1, p::kWhite);
    paint::circle(c, size / 2.0f, size / 2.0f, size / 2.0f - 3,
                  paint::vertical(p::kRedButton.lighter(0.2f), p::kRedDark, 0, size));
    return c;
}

Canvas bubble(int w, int h) {
    Canvas c(w, h);
    paint::roundRect(c, w / 2.0f, h / 2.0f, w - 2.0f, h - 2.0f, h / 2.0f - 1, p::kWhite);
    paint::roundRect(c, w / 2.0f, h / 2.0f, w - 5.0f, h - 5.0f, h / 2.0f - 3, p::kRedButton);
    return c;
}

Canvas appButton() {
    Canvas c = roundButton(90, p::kBlue, p::kBlueDark);
    const Color tiles[] = {p::kGold, p::kGreen, p::kRedButton, p::kCream};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2, a whole-number division, the row. Tile 2 therefore
        // lands at (34, 55), below tile 0.
        paint::roundRect(c, 34.0f + (i % 2) * 22, 33.0f + (i / 2) * 22, 18, 18, 4, tiles[i]);
    }
    return c;
}

Canvas videoButton(int size, bool coin) {
    Canvas c = roundButton(size, p::kGreen, p::kGreenDark);
    const float m = size / 2.0f, k = size / 96.0f;
    paint::roundRect(c, m - 4 * k, m - 2 * k, 44 * k, 32 * k, 6 * k, p::kWhite);
    // The lens starts two units inside the camera body, whose right edge is at m + 18k, so the two
    // white shapes join without a gap.
    paint::polygon(c, {{m + 16 * k, m - 2 * k}, {m + 32 * k, m - 14 * k}, {m + 32 * k, m + 10 * k}},
                   p::kWhite);
    paint::polygon(c, {{m - 12 * k, m - 11 * k}, {m + 4 * k, m - 2 * k}, {m - 12 * k, m + 7 * k}},
                   p::kGreenDark);
    if (coin) {
        paint::coin(c, m + 24 * k, m + 24 * k, 14 * k);
    }
    return c;
}

Canvas giftButton() {
    Canvas c = roundButton(96, p::kRedButton, p::kRedDark);
    // Drawn at y 46, two above the middle of the 96 pixel button, to centre the gift on the raised
    // face.
    drawIcon(c, "gift", 48, 46, 56, p::kGold);
    return c;
}

Canvas wildButton(const Context& context, std::string_view word) {
    Canvas c(110, 140);
    paint::roundRect(c, 55, 72, 106, 134, 16, p::kWoodDark);
    paint::roundRect(c, 55, 69, 106, 132, 16,
                     paint::vertical(p::kWood.lighter(0.2f), p::kWood, 0, 140));
    paint::miniCard(c, 55, 56, 60, 82, p::kGold, p::kGoldDark);
    paint::roundRectStroke(c, 55, 56, 52, 74, 5, 1.5f, p::kWhite.withAlpha(0.8f));
    paint::star(c, 55, 52, 18, Color::hex(0xFF8F1F), p::kGoldLight, p::kBrown, 1.5f);
    drawText(c, *context.bold, word, labelStyle(12), 55, 82, 44, 15);
    // A dark strip below the card, from y 106 to 134. Nothing is written in it here.
    paint::roundRect(c, 55, 120, 96, 28, 12, Color::hex(0x000000, 0.35f));
    return c;
}

Canvas cardFan(int w, int h, int count, bool faceUp, bool sad) {
    Canvas c(w, h);
    const float cx = w / 2.0f, cy = h * 0.55f;
    const float cardH = h * 0.62f, cardW = cardH * 0.72f;
    for (int i = 0; i < count; ++i) {
        // t spreads the cards evenly from -0.5 to 0.5; four cards get -0.5, -0.17, 0.17 and 0.5. A
        // single card gets 0, which also avoids dividing by count - 1 = 0.
        const float t = count == 1 ? 0 : (static_cast<float>(i) / (count - 1) - 0.5f);
        // The outer cards turn by 0.45 radians, about 26 degrees, leaning left on the left side
        // and right on the right side.
        const float angle = t * 0.9f;
        // Each card is first painted upright on its own small canvas, about four pixels larger on
        // each side, and then copied through the rotation. A new canvas is used for each card.
        Canvas card(static_cast<int>(cardW + 8), static_cast<int>(cardH + 8));
        const float m = (cardW + 8) / 2, n = (cardH + 8) / 2;
        if (faceUp) {
            paint::miniCard(card, m, n, cardW, cardH, p::kPaper, p::kPaperEdge);
            // Suits run 1 to 4 and repeat. Even i gives suits 1 and 3 in ink, odd i suits 2 and 4
            // in red, the same pairing as in logo and challengeTile.
            paint::suit(card, i % 4 + 1, m, n, cardW * 0.55f, (i % 4) % 2 == 0 ? p::kInk : p::kRed);
        } else {
            paint::miniCard(card, m, n, cardW, cardH, Color::hex(0xB8323A), p::kPaper);
        }
        // Place the card turned around its bottom centre by painting it through a rotation.
        const float px = cx + t * w * 0.45f, py = cy + std::abs(t) * h * 0.1f;
        // Works backwards: for each point of the fan it finds the matching point on the upright
        // card by turning the other way, so the rotated card has no holes. The point (px, py) maps
        // to (m, n), the middle of the card.
        c.fill(
            0, 0, w, h,
            [&](float x, float y) {
                const float dx = x - px, dy = y - py;
                const float u = dx * std::cos(-angle) - dy * std::sin(-angle) + m;
                const float v = dx * std::sin(-angle) + dy * std::cos(-angle) + n;
                // This has to be tested before the cast to int, which rounds towards zero: a u of
                // -0.5 would become column 0 and pass as being on the card.
                if (u < 0 || v < 0 || u >= card.width() || v >= card.height()) {
                    return 1.0f;
                }
                // Only the sign counts here: -1 marks a point covered by the card and 1 a point
                // outside it. This is a yes or no mask, not a real distance.
                return card.pixel(static_cast<int>(u), static_cast<int>(v))[3] > 0.01f ? -1.0f
                                                                                       : 1.0f;
            },
            [&](float x, float y) {
                const float dx = x - px, dy = y - py;
                const int u = static_cast<int>(dx * std::cos(-angle) - dy * std::sin(-angle) + m);
                const int v = static_cast<int>(dx * std::sin(-angle) + dy * std::cos(-angle) + n);
                // The clamp keeps the read within the card's pixels even for a point that the mask
                // leaves out.
                const float* q = card.pixel(std::clamp(u, 0, card.width() - 1),
                                            std::clamp(v, 0, card.height() - 1));
                // The card's pixels hold colour already multiplied by alpha, while Color expects
                // it plain, so it is divided back out. Clear pixels are handled apart because that
                // would divide by zero.
                return q[3] > 0 ? Color{q[0] / q[3], q[1] / q[3], q[2] / q[3], q[3]}
                                : Color{0, 0, 0, 0};
            });
    }
    if (sad) {
        paint::circle(c, cx, h * 0.2f, h * 0.14f, p::kGreyDark);
    }
    return c;
}

Canvas cupPicture(int w, int h) {
    Canvas c(w, h);
    const float cx = w / 2.0f;
    paint::circle(c, cx, h * 0.45f, h * 0.46f,
                  paint::radial(p::kGoldLight.withAlpha(0.8f), p::kGold.withAlpha(0), cx, h * 0.45f,
                                h * 0.46f));
    Canvas cup(120, 120);
    drawIcon(cup, "rank", 60, 60, 110, p::kGold);
    Canvas cupDark(120, 120);
    drawIcon(cupDark, "rank", 60, 60, 110, p::kGoldDark);
    // The cup is drawn on a 120 pixel canvas and scaled to 0.85 of the frame's height. For height
    // 160 that is a scale of 1.13, so the cup canvas is 136 pixels wide and starts at x 52 in a
    // 240 pixel frame.
    const float s = h * 0.85f / 120;
    // The darker cup goes first, three pixels lower, so only its lower edges show under the bright
    // one.
    c.draw(cupDark, cx - 60 * s, h * 0.06f + 3, s, s);
    c.draw(cup, cx - 60 * s, h * 0.06f, s, s);
    return c;
}

Canvas logo(const Context& context) {
    Canvas c(560, 260);
    paint::roundRect(c, 280, 138, 520, 150, 60, p::kWoodDark);
    paint::roundRect(c, 280, 132, 520, 148, 60,
                     paint::vertical(p::kRedButton.lighter(0.2f), p::kRedDark, 60, 206));
    paint::roundRectStroke(c, 280, 132, 500, 128, 52, 3, p::kGoldLight);
    for (int i = 0; i < 4; ++i) {
        // The cards come after the plate and stand over its top edge: they span y 13 to 87 and the
        // plate starts at y 58. Their centres, 190 to 370, are even about the middle at x 280.
        paint::miniCard(c, 190.0f + i * 60, 50, 54, 74, p::kPaper, p::kPaperEdge);
        paint::suit(c, i + 1, 190.0f + i * 60, 50, 32, i % 2 == 0 ? p::kInk : p::kRed);
    }
    TextStyle s = labelStyle(88, p::kBrown);
    s.top = p::kGoldLight;
    s.bottom = p::kGold;
    // Replaces the 7.9 pixels that labelStyle works out for this size; the shadow keeps its
    // worked-out 5.3.
    s.outline = 6;
    drawText(c, *context.bold, "Velloran", s, 280, 140, 470, 130);
    return c;
}

Canvas scoreFill(int w, int h) {
    Canvas c(w, h);
    paint::roundRect(c, w / 2.0f, h / 2.0f, w, h, h / 2.0f, [=](float x, float) {
        // The colour depends on x alone, running from green at the left end to gold at the right,
        // with an even mix in the middle.
        return mix(Color::hex(0x5ACB3E), Color::hex(0xFFD33A), x / w);
    });
    paint::roundRect(c, w / 2.0f, h * 0.3f, w - 12.0f, h * 0.2f, h * 0.1f,
                     p::kWhite.withAlpha(0.4f));
    return c;
}

Canvas plate(int w, int h) {
    Canvas c(w, h);
    paint::roundRect(c, w / 2.0f, h / 2.0f, w - 2.0f, h - 2.0f, h * 0.3f, p::kGoldDark);
    paint::roundRect(c, w / 2.0f, h / 2.0f, w - 6.0f, h - 6.0f, h * 0.26f,
                     paint::vertical(Color::hex(0x3A2718), Color::hex(0x22160D), 0, h));
    return c;
}

Canvas goldPlate(int w, int h) {
    Canvas c = pill(w, h);
    // The coin fills the rounded left end of the pill. For height 52 its centre is (26, 26) and
    // its radius 21, five pixels inside the edge.
    paint::coin(c, h / 2.0f, h / 2.0f, h / 2.0f - 5);
    return c;
}

Canvas addPokerButton(const Context& context) {
    Canvas c(130, 110);
    for (int i = 0; i < 3; ++i) {
        paint::miniCard(c, 52.0f + i * 8, 58.0f - i * 3, 56, 78, Color::hex(0xB8323A), p::kPaper);
    }
    paint::circle(c, 98, 82, 24, p::kGreenDark);
    paint::circle(c, 98, 80, 22, paint::vertical(p::kGreen.lighter(0.3f), p::kGreen, 58, 102));
    // The number is part of the picture and has no translated word, so there is one frame for all
    // languages. It must be changed here if the number is to change.
    drawText(c, *context.bold, "+5", labelStyle(24, p::kGreenDark.lighter(-0.3f)), 98, 80, 36);
    return c;
}

// Kind 1 is a coin pile and kind 2 a stack of cards with a plus sign; any other value gives the
// wild card, which is how drawInterface gets kind 3.
Canvas taskIcon(int kind) {
    Canvas c(44, 44);
    if (kind == 1) {
        paint::roundRect(c, 18, 32, 26, 9, 4, p::kGoldDark);
        paint::roundRect(c, 18, 30, 26, 8, 4, p::kGold);
        paint::roundRect(c, 18, 25, 26, 9, 4, p::kGoldDark);
        paint::roundRect(c, 18, 23, 26, 8, 4, p::kGold);
        paint::coin(c, 30, 26, 12);
    } else if (kind == 2) {
        for (int i = 0; i < 3; ++i) {
            paint::miniCard(c, 16.0f + i * 5, 22.0f - i * 2, 20, 28, Color::hex(0xB8323A),
                            p::kPaper);
        }
        paint::circle(c, 33, 32, 9, p::kGreen);
        paint::roundRect(c, 33, 32, 10, 3, 1, p::kWhite);
        paint::roundRect(c, 33, 32, 3, 10, 1, p::kWhite);
    } else {
        paint::miniCard(c, 22, 22, 28, 38, p::kGold, p::kGoldDark);
        paint::star(c, 22, 22, 9, Color::hex(0xFF8F1F), p::kGoldLight, p::kBrown, 1);
    }
    return c;
}

Canvas stamp(int size) {
    Canvas c(size, size);
    const float m = size / 2.0f;
    paint::circle(c, m, m, m - 4, p::kGreen.withAlpha(0.35f));
    paint::ring(c, m, m, m - 6, 4, p::kGreenDark.withAlpha(0.8f));
    // The points are shares of the half size, so the tick scales with the stamp. For size 100 it
    // goes from (27.5, 50) to (42.5, 65) and up to (72.5, 32.5).
    paint::line(c, {m * 0.55f, m}, {m * 0.85f, m * 1.3f}, size * 0.09f, p::kWhite);
    paint::line(c, {m * 0.85f, m * 1.3f}, {m * 1.45f, m * 0.65f}, size * 0.09f, p::kWhite);
    return c;
}

Canvas scroll() {
    Canvas c(60, 60);
    paint::roundRect(c, 30, 31, 40, 46, 5, p::kCreamDark.lighter(-0.2f));
    paint::roundRect(c, 30, 30, 38, 44, 5, p::kCream);
    paint::roundRect(c, 30, 9, 46, 10, 5, p::kWood);
    paint::roundRect(c, 30, 52, 46, 10, 5, p::kWood);
    for (int i = 0; i < 3; ++i) {
        paint::roundRect(c, 30, 22.0f + i * 8, 26, 3, 1.5f, p::kGreyDark);
    }
    return c;
}

Canvas padlock(int w, int h) {
    Canvas c(w, h);
    Canvas shadowGlyph(w, h);
    drawIcon(shadowGlyph, "lock", w / 2.0f, h / 2.0f + 1, std::min(w, h) * 0.95f, p::kGreyDark);
    // The dark lock was already drawn one pixel low on its own canvas and moves one more here, so
    // it shows two pixels below the light one. At 40 x 44 the lock is 38 pixels and its shadow
    // still fits.
    c.draw(shadowGlyph, 0, 1);
    drawIcon(c, "lock", w / 2.0f, h / 2.0f, std::min(w, h) * 0.95f, Color::hex(0xE3DED5));
    return c;
}

// The first value above zero decides: face, then suit, then colour. Callers pass 0 for what they
// don't want. A face must be 1 to 13, since face - 1 indexes the rank table, and the face tile is
// plain ink with no suit colour.
Canvas challengeTile(const Context& context, int face, int suit, int colour) {
    Canvas c(36, 36);
    paint::roundRect(c, 18, 19, 34, 34, 7, p::kPaperEdge.lighter(-0.2f));
    paint::roundRect(c, 18, 18, 34, 33, 7, p::kPaper);
    if (face > 0) {
        static const char* kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                       "8", "9", "10", "J", "Q", "K"};
        TextStyle s;
        s.pixelSize = 28;
        s.top = s.bottom = p::kInk;
        drawText(c, *context.condensed, kRanks[face - 1], s, 18, 18, 28, 26, true);
    } else if (suit > 0) {
        paint::suit(c, suit, 18, 18, 24, suit % 2 == 1 ? p::kInk : p::kRed);
    } else {
        // With neither face nor suit the tile shows a colour only: 1 is an ink square with suit 3,
        // anything else a red square with suit 4.
        paint::roundRect(c, 18, 18, 26, 25, 5, colour == 1 ? p::kInk : p::kRed);
        paint::suit(c, colour == 1 ? 3 : 4, 18, 18, 14, p::kWhite.withAlpha(0.9f));
    }
    return c;
}

} // namespace

// Draws every frame into one atlas under the name it is looked up by, then writes the atlas and
// two separate pictures. Frames with words go through addInEveryLanguage, whose callback receives
// the word to paint; frames without words are added once.
void drawInterface(const Context& context) {
    const Words& words = wordsOf(context);
    Atlas atlas("GameUI/ui.png");
    // Named by the game.
    atlas.add("xingxing_1.png", starFrame(true));
    atlas.add("xingxing_2.png", starFrame(false));
    atlas.add("jinbi_2.png", coinFrame(40));
    atlas.add("shengying_1.png", musicFrame(false, 56));
    atlas.add("shengying_2.png", musicFrame(true, 56));
    atlas.add("jianli_1.png", taskMarker(0));
    atlas.add("jiangli_2.png", taskMarker(1));
    atlas.add("jiangli_3.png", taskMarker(2));
    // The number in the name is the face value itself, so the loop has to keep to 1 to 13, the
    // range challengeTile accepts.
    for (int face = 1; face <= 13; ++face) {
        atlas.add("challenge_" + std::to_string(face) + ".png", challengeTile(context, face, 0, 0));
    }
    for (int suit = 1; suit <= 4; ++suit) {
        atlas.add("challenge_color_" + std::to_string(suit) + ".png",
                  challengeTile(context, 0, suit, 0));
    }
    atlas.add("challenge_black.png", challengeTile(context, 0, 0, 1));
    atlas.add("challenge_red.png", challengeTile(context, 0, 0, 2));
    atlas.add("gou_1.png", tick(true, 34));
    atlas.add("gou_2.png", tick(false, 34));
    addInEveryLanguage(atlas, "Completed.png", words, word::kCompleted, [&](std::string_view w) {
        return banner(context, 200, 50, w, p::kGreen, p::kGreenDark);
    });
    atlas.add("curbutton.png", mapButton(100, p::kOrange, p::kOrangeDark, 0, false));
    atlas.add("notbutton.png", mapButton(100, p::kGrey, p::kGreyDark, 0, true));
    atlas.add("unlockbutton.png", mapButton(100, p::kGold, p::kGoldDark, 0, false));
    atlas.add("challengebtn.png", mapButton(100, p::kPurple, p::kPurple.lighter(-0.35f), 1, false));
    atlas.add("challengeclear.png", mapButton(100, p::kGold, p::kGoldDark, 1, false));
    atlas.add("bao.png", chest(140, 120));
    addInEveryLanguage(atlas, "challenge.png", words, word::kGoal,
                       [&](std::string_view w) { return trophy(context, w, 260, 200); });
    atlas.add("sanjiao.png", fitted(triangle(), 30, 30));
    atlas.add("bonus.png", fitted(rewardPicture(context, 1), 96, 80));
    atlas.add("jinbidui.png", fitted(rewardPicture(context, 2), 96, 80));
    addInEveryLanguage(atlas, "wildcard.png", words, word::kWild, [&](std::string_view w) {
        return fitted(rewardPicture(context, 3, w), 96, 80);
    });
    atlas.add("rounds.png", fitted(rewardPicture(context, 4), 96, 80));
    addInEveryLanguage(atlas, "wildcard_1.png", words, word::kWild,
                       [&](std::string_view w) { return fitted(wildReward(context, w), 54, 54); });
    atlas.add("tou_3.png", fitted(avatar(), 72, 72));
    for (int place = 1; place <= 3; ++place) {
        // The ribboned medals are 64 x 72, so fitting them to 64 x 64 shrinks them by 8/9 to about
        // 57 pixels wide, with 3.6 clear pixels on each side.
        atlas.add("medal_" + std::to_string(place) + ".png", fitted(medal(place), 64, 64));
    }
    // Any place above 3 gives the plain disc. It is already 64 x 64 and needs no fitting.
    atlas.add("medal_rank.png", medal(4));

    // Card-play scene.
    atlas.add("panel_dark.png",
              tray(64, 64, 18, Color::hex(0x1E120A, 0.45f), p::kWoodDark.withAlpha(0.9f), 4));
    atlas.add("level_plate.png", plate(130, 64));
    atlas.add("score_bar_bg.png", bar(300, 40, false, p::kGold));
    atlas.add("score_bar.png", scoreFill(292, 28));
    atlas.add("btn_pause.png", iconButton(76, "pause", p::kBlue, p::kBlueDark));
    atlas.add("gold_plate.png", goldPlate(190, 52));
    atlas.add("task_panel.png",
              tray(64, 48, 20, Color::hex(0x000000, 0.38f), p::kGoldLight.withAlpha(0.35f), 2));
    for (int kind = 1; kind <= 3; ++kind) {
        atlas.add("task_icon_" + std::to_string(kind) + ".png", taskIcon(kind));
    }
    addInEveryLanguage(atlas, "wildbtn.png", words, word::kWild,
                       [&](std::string_view w) { return wildButton(context, w); });
    atlas.add("btn_shadow_wild.png", shadowOval(116, 146));
    atlas.add("btn_undo.png", iconButton(96, "undo", p::kOrange, p::kOrangeDark));
    atlas.add("btn_addpoker.png", addPokerButton(context));
    addInEveryLanguage(atlas, "btn_endgame.png", words, word::kEndGame, [&](std::string_view w) {
        return textButton(context, 170, 66, w, p::kRedButton, p::kRedDark);
    });
    atlas.add("btn_video_small.png", videoButton(96, true));
    addInEveryLanguage(atlas, "free.png", words, word::kFree, [&](std::string_view w) {
        return tag(context, 120, 44, w, p::kGreen, p::kGreenDark);
    });

    // Map.
    atlas.add("btn_shadow.png", shadowOval(110, 110));
    atlas.add("btn_shadow_cur.png", ring(120, p::kGoldLight, 7));
    atlas.add("identification.png", pin());
    atlas.add("arrow_up.png", arrowButton(true));
    atlas.add("arrow_down.png", arrowButton(false));
    atlas.add("head_bar.png",
              nineSlice(64, 64, 18, p::kWood, p::kWoodDark, 4, Color::hex(0x3B2414)));
    atlas.add("btn_bonus.png", giftButton());
    addInEveryLanguage(atlas, "bonus_ready.png", words, word::kReady, [&](std::string_view w) {
        return tag(context, 84, 30, w, p::kGold, p::kGoldDark);
    });
    atlas.add("btn_video.png", videoButton(96, false));
    atlas.add("btn_signin.png", iconButton(96, "signin", p::kGreen, p::kGreenDark));
    atlas.add("btn_task.png", iconButton(96, "task", p::kBlue, p::kBlueDark));
    atlas.add("btn_rank.png", iconButton(96, "rank", p::kPurple, p::kPurple.lighter(-0.35f)));
    atlas.add("tip_dot.png", dot(28));
    atlas.add("btn_app.png", appButton());
    atlas.add("tip_box.png", bubble(40, 30));

    // Dialogs.
    atlas.add("dialog_panel.png", nineSlice(96, 96, 34, p::kCream, p::kWood, 7, p::kWoodDark));
    atlas.add("panel_inner.png", nineSlice(64, 64, 16, p::kWood.lighter(0.15f),
                                           p::kWoodDark.withAlpha(0.8f), 3, Color{}));
    atlas.add("title_ribbon.png", banner(context, 520, 96, "", p::kRedButton, p::kRedDark, 0.78f));
    atlas.add("btn_close.png", closeButton(72));
    atlas.add("btn_green.png", button(260, 96, p::kGreen, p::kGreenDark, false));
    atlas.add("btn_orange.png", button(260, 96, p::kOrange, p::kOrangeDark, false));
    atlas.add("btn_blue.png", button(260, 96, p::kBlue, p::kBlueDark, false));
    // Fitting to 90 x 94 doesn't scale the button; it only adds two clear pixels above and two
    // below.
    atlas.add("btn_round.png", fitted(roundButton(90, p::kBlue, p::kBlueDark), 90, 94));
    atlas.add("divider.png", [] {
        Canvas c(440, 6);
        paint::roundRect(c, 220, 3, 440, 4, 2, [](float x, float) {
            // Fades out towards both ends: the alpha is 1 at x 220, 0.5 at x 110 and 0 at x 0 and
            // 440.
            return p::kGold.withAlpha(std::clamp(1 - std::abs(x - 220) / 220, 0.0f, 1.0f));
        });
        return c;
    }());
    atlas.add("level_image.png", cardFan(260, 200, 4, true, false));
    atlas.add("win_image.png", cupPicture(240, 160));
    atlas.add("fail_image.png", cardFan(240, 160, 3, false, false));
    addInEveryLanguage(
        atlas, "challenge_title.png", words, word::kChallenge, [&](std::string_view w) {
            return banner(context, 360, 56, w, p::kPurple, p::kPurple.lighter(-0.4f));
        });

    // Sign-in.
    atlas.add("day_cell.png", nineSlice(64, 64, 16, p::kCream, p::kCreamDark.lighter(-0.2f), 3,
                                        p::kCreamDark.lighter(-0.35f)));
    atlas.add("day_light.png", glow(170, 210, p::kGoldLight.withAlpha(0.9f)));
    atlas.add("day_taken.png", stamp(100));
    atlas.add("day_highlight.png", frame(64, 64, 16, p::kGold, 6));
    atlas.add("tick.png", tick(true, 40));

    // Spin wheel.
    addInEveryLanguage(atlas, "btn_spin.png", words, word::kSpin,
                       [&](std::string_view w) { return spinButton(context, w); });
    // Drawn on the spot by a function called at once. The order matters: the gold ring comes last
    // and covers y 20 to 28 at the top, down to the base of the gold pointer, so the two join
    // without a dark line between them.
    atlas.add("spin_pointer.png", [] {
        Canvas c(180, 180);
        paint::ring(c, 90, 96, 72, 12, p::kGoldDark);
        paint::polygon(c, {{90, 2}, {106, 30}, {74, 30}}, p::kGoldDark);
        paint::polygon(c, {{90, 7}, {102, 28}, {78, 28}}, p::kGold);
        paint::ring(c, 90, 96, 72, 8, p::kGold);
        return c;
    }());
    atlas.add("slot_select.png", ring(130, p::kGoldLight, 8));
    atlas.add("tier_badge.png", plate(140, 44));
    atlas.add("tier_sel.png", frame(150, 54, 16, p::kGoldLight, 5));
    atlas.add("tier_lock.png", padlock(40, 44));

    // Task and rank dialogs.
    atlas.add("task_item.png", nineSlice(64, 64, 16, p::kCream, p::kCreamDark.lighter(-0.2f), 3,
                                         p::kCreamDark.lighter(-0.35f)));
    atlas.add("task_icon.png", scroll());
    addInEveryLanguage(atlas, "task_completed.png", words, word::kClaim, [&](std::string_view w) {
        return tag(context, 100, 50, w, p::kGreen, p::kGreenDark);
    });
    addInEveryLanguage(atlas, "task_received.png", words, word::kDone, [&](std::string_view w) {
        return tag(context, 100, 50, w, p::kGrey, p::kGreyDark);
    });
    atlas.add("rank_item.png", nineSlice(64, 64, 16, p::kCream, p::kCreamDark.lighter(-0.2f), 3,
                                         p::kCreamDark.lighter(-0.35f)));

    // Loading scene.
    atlas.add("loading_bar_bg.png", bar(520, 44, false, p::kGreen));
    atlas.add("loading_bar.png", scoreFill(504, 28));
    // Must follow the last add, so that the atlas holds every frame when it is written.
    atlas.write(context.outputDir, "GameUI/ui.atlas.json");
    // The same avatar picture as the atlas frame of this name, drawn again and saved as a file of
    // its own. The logo below is saved only as a file and is not in the atlas.
    writePng(fitted(avatar(), 72, 72), context.outputDir / "tou_3.png");
    writePng(logo(context), context.outputDir / "bg/logo.png");
}

} // namespace art
