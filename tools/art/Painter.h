#pragma once

#include "Canvas.h"
#include "Shapes.h"

namespace art {

// Drawing steps shared by the pictures, in the game's flat style: solid shapes with a soft
// vertical gradient, a darker lip at the bottom and a thin outline.
namespace paint {

// Vertical gradient from `top` at y0 to `bottom` at y1.
[[nodiscard]] Canvas::Paint vertical(Color top, Color bottom, float y0, float y1);
// Radial gradient from `inner` at the centre to `outer` at radius r.
[[nodiscard]] Canvas::Paint radial(Color inner, Color outer, float cx, float cy, float r);

void roundRect(Canvas& c, float cx, float cy, float w, float h, float r, const Canvas::Paint& p);
void roundRect(Canvas& c, float cx, float cy, float w, float h, float r, Color color);
void roundRectStroke(Canvas& c, float cx, float cy, float w, float h, float r, float width,
                     Color color);
// A blurred dark copy of a rounded rectangle, for drop shadows.
void softShadow(Canvas& c, float cx, float cy, float w, float h, float r, float blur, Color color);
void circle(Canvas& c, float cx, float cy, float r, const Canvas::Paint& p);
void circle(Canvas& c, float cx, float cy, float r, Color color);
void ring(Canvas& c, float cx, float cy, float r, float width, Color color);
void polygon(Canvas& c, const std::vector<shape::Point>& points, Color color, float softness = 1);
void line(Canvas& c, shape::Point a, shape::Point b, float width, Color color);
// A gentle white highlight over the upper part of a rounded shape.
void gloss(Canvas& c, float cx, float cy, float w, float h, float r, float strength = 0.28f);

// A flat button body: lip, gradient face, outline, gloss.
void buttonBody(Canvas& c, float cx, float cy, float w, float h, float r, Color face, Color dark,
                bool pressed = false);
// The suit pip (1 spade, 2 heart, 3 club, 4 diamond), `size` high, centred on (cx, cy).
void suit(Canvas& c, int suit, float cx, float cy, float size, Color color);
// A five-pointed star with an outline.
void star(Canvas& c, float cx, float cy, float outer, Color fill, Color light, Color outline,
          float outlineWidth);
// A gold coin of radius r.
void coin(Canvas& c, float cx, float cy, float r);
// A small playing card (for markers and reward pictures).
void miniCard(Canvas& c, float cx, float cy, float w, float h, Color face, Color edge);

} // namespace paint
} // namespace art
