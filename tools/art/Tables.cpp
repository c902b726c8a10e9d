// The card-play table backgrounds (felt in three colours, stored under the ".jpg" names the
// game loads; the engine reads pictures by content, PNG) and the loading-scene background.

#include "Context.h"
#include "Noise.h"
#include "Painter.h"
#include "Palette.h"
#include "Png.h"

#include <cmath>
#include <string>

namespace art {

namespace {

namespace p = palette;

// Felt: a lighter middle, darker edges, a fine weave and soft mottling.
Canvas felt(Color middle, Color edge, std::uint32_t seed) {
    Canvas c(720, 1280);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const float dx = (x - 360.0f) / 520.0f, dy = (y - 600.0f) / 820.0f;
            const float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            Color col = mix(middle, edge, t * t);
            const float mottle = noise::value(x, y, 90, seed) - 0.5f;
            const float weave =
                ((x + y) % 4 == 0 ? 0.025f : 0.0f) - ((x - y + 4096) % 4 == 0 ? 0.02f : 0.0f);
            col = col.lighter(mottle * 0.08f + weave);
            float* px = c.pixel(x, y);
            px[0] = col.r;
            px[1] = col.g;
            px[2] = col.b;
            px[3] = 1;
        }
    }
    // A stitched border line around the playing area.
    paint::roundRectStroke(c, 360, 640, 680, 1240, 40, 2, p::kWhite.withAlpha(0.10f));
    return c;
}

Canvas loading() {
    Canvas c = felt(Color::hex(0x3C9A62), p::kFeltDark, 7);
    noise::Random rng(21);
    // Large, faint suit pips scattered over the felt.
    for (int i = 0; i < 26; ++i) {
        const float x = rng.uniform(30, 690), y = rng.uniform(40, 1240);
        const float size = rng.uniform(50, 110);
        paint::suit(c, i % 4 + 1, x, y, size, p::kWhite.withAlpha(0.06f));
    }
    // A fan of cards low on the screen, under where the progress bar sits.
    for (int i = 0; i < 5; ++i) {
        const float x = 200.0f + i * 80, y = 790.0f + std::abs(i - 2) * 14.0f;
        paint::miniCard(c, x, y, 110, 152, p::kPaper, p::kPaperEdge);
        paint::suit(c, i % 4 + 1, x, y, 64, (i % 4) % 2 == 0 ? p::kInk : p::kRed);
    }
    return c;
}

} // namespace

void drawTables(const Context& context) {
    writePng(felt(Color::hex(0x3A915C), p::kFeltDark, 1),
             context.outputDir / "section/zhenmianbeijing_1.jpg");
    writePng(felt(Color::hex(0x3477A8), Color::hex(0x173E63), 2),
             context.outputDir / "section/zhenmianbeijing_2.jpg");
    writePng(felt(Color::hex(0x9A3447), Color::hex(0x4E1422), 3),
             context.outputDir / "section/zhenmianbeijing_3.jpg");
    writePng(loading(), context.outputDir / "bg/loading.png");
}

} // namespace art
