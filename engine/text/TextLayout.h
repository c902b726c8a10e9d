#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Center, Bottom };

// Breaks text into lines for a box and places them, measuring with the engine's Font.
//
// Lines break at "\n", and, when the box has a width, before a word that would overflow:
// at spaces between words, between CJK characters (never before closing punctuation such
// as "，" or "。"), and inside a word only when the word alone is wider than the box.
// Spaces at a wrap are dropped. Lines that do not fit the box's height are kept (they
// overflow the box); the label decides whether to clip.
//
// Coordinates are in the box's space: origin at its lower-left corner, y up.
class TextLayout {
public:
    struct Line {
        std::string text;   // UTF-8, without the break
        float width = 0;    // design units
        Vec2 baselineStart; // where the line's pen starts
    };

    // `box` width 0: no wrapping; height 0: the height of the lines. The layout's size is
    // the box where given, else the extent of the lines.
    static TextLayout layout(std::string_view utf8, float fontSize, Size box,
                             HorizontalAlignment horizontal = HorizontalAlignment::Left,
                             VerticalAlignment vertical = VerticalAlignment::Top);

    // The width of one line (no breaking); the same as Font::lineWidth.
    [[nodiscard]] static float measureLine(std::string_view utf8, float fontSize);

    [[nodiscard]] const std::vector<Line>& lines() const { return m_lines; }
    [[nodiscard]] Size size() const { return m_size; }
    [[nodiscard]] float fontSize() const { return m_fontSize; }
    // The widest line's width.
    [[nodiscard]] float textWidth() const;

private:
    std::vector<Line> m_lines;
    Size m_size;
    float m_fontSize = 0;
};

} // namespace engine
