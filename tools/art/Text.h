#pragma once

#include "Canvas.h"

#include <memory>
#include <string>
#include <string_view>

namespace art {

// How a piece of text is drawn: a fill from `top` to `bottom` (a vertical gradient over the
// glyphs' height), an optional outline around it and an optional drop shadow below it.
struct TextStyle {
    float pixelSize = 32;
    Color top = Color::hex(0xFFFFFF);
    Color bottom = Color::hex(0xFFFFFF);
    float outline = 0; // pixels around the glyphs
    Color outlineColor = Color::hex(0x000000);
    float shadow = 0; // pixels the shadow sits below the outline
    Color shadowColor = Color::hex(0x000000, 0.35f);
};

// Text set through FreeType with one font file, and a second one for the characters the
// first lacks (the Chinese of the pictures' other languages). Text is UTF-8. Glyphs of the
// second font can be made bolder, so that they match a bold first font.
class Typeface {
public:
    explicit Typeface(const std::string& fontFile, const std::string& fallbackFile = {},
                      float fallbackEmbolden = 0);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    // The text drawn on a canvas that fits its ink (plus outline and shadow) tightly.
    [[nodiscard]] Canvas render(std::string_view text, const TextStyle& style) const;

private:
    struct Library;
    std::unique_ptr<Library> m_library;
};

// Draws the text centred on (cx, cy), shrunk to fit `maxWidth` (0: no limit) and to fit
// `maxHeight` (0: no limit), keeping its proportions unless `squeeze` lets only the width shrink.
void drawText(Canvas& canvas, const Typeface& face, std::string_view text, const TextStyle& style,
              float cx, float cy, float maxWidth = 0, float maxHeight = 0, bool squeeze = false);

} // namespace art
