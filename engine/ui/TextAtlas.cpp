/*
 * Draws a string byte by byte from a picture divided into equal cells. setAtlas and setText both
 * end in updateSize, which needs just the byte count and the cell size, so they may be called in
 * either order. draw works out the grid from the atlas size on each call and maps every byte to a
 * cell number.
 */
#include "engine/ui/TextAtlas.h"

#include <cmath>

namespace engine {

TextAtlas* TextAtlas::create() {
    return createAutoreleased<TextAtlas>();
}

TextAtlas* TextAtlas::create(std::string text, std::string_view atlas, float itemWidth,
                             float itemHeight, char firstCharacter, PictureKind kind) {
    TextAtlas* label = create();
    if (label != nullptr) {
        label->setAtlas(atlas, itemWidth, itemHeight, firstCharacter, kind);
        label->setText(std::move(text));
    }
    return label;
}

void TextAtlas::setAtlas(std::string_view atlas, float itemWidth, float itemHeight,
                         char firstCharacter, PictureKind kind) {
    m_atlas = Picture::load(atlas, kind);
    // NaN, infinite, zero and negative sizes are stored as 0, which updateSize and draw test for;
    // this also keeps draw from dividing by zero.
    m_itemWidth = std::isfinite(itemWidth) && itemWidth > 0 ? itemWidth : 0;
    m_itemHeight = std::isfinite(itemHeight) && itemHeight > 0 ? itemHeight : 0;
    m_firstCharacter = firstCharacter;
    updateSize();
}

void TextAtlas::setText(std::string text) {
    m_text = std::move(text);
    updateSize();
}

void TextAtlas::updateSize() {
    if (m_itemWidth <= 0 || m_itemHeight <= 0) {
        setContentSize({0, 0});
        return;
    }
    setContentSize({static_cast<float>(m_text.size()) * m_itemWidth, m_itemHeight});
}

void TextAtlas::draw(Canvas& canvas, const AffineTransform& nodeToWorld) const {
    if (m_atlas.empty() || m_itemWidth <= 0 || m_itemHeight <= 0) {
        return;
    }
    Size atlasSize = m_atlas.size();
    // Rounding down leaves out a partial cell at the edge: a 100-wide atlas with 30-wide cells has
    // 3 columns.
    int columns = static_cast<int>(std::floor(atlasSize.width / m_itemWidth));
    int rows = static_cast<int>(std::floor(atlasSize.height / m_itemHeight));
    if (columns < 1 || rows < 1) {
        return;
    }
    Color3 tint = displayedColor();
    unsigned char opacity = displayedOpacity();
    // Both characters go through unsigned char, so bytes above 127 do not turn negative where char
    // is signed.
    auto first = static_cast<unsigned char>(m_firstCharacter);
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        int cell = static_cast<int>(static_cast<unsigned char>(m_text[i])) - int{first};
        // Bytes before the first character give a negative number, and those past the grid are too
        // large; neither has a region to draw.
        if (cell < 0 || cell >= columns * rows) {
            continue;
        }
        // With '0' first and 5 columns, '7' is cell 7: column 2, row 1. In a 64-high atlas with
        // 32-high cells its region starts at y = 64 - 2 * 32 = 0.
        int column = cell % columns;
        int row = cell / columns;
        // Rows count from the atlas's top; regions are in y-up picture units.
        Rect region{static_cast<float>(column) * m_itemWidth,
                    atlasSize.height - static_cast<float>(row + 1) * m_itemHeight, m_itemWidth,
                    m_itemHeight};
        Rect destination{static_cast<float>(i) * m_itemWidth, 0, m_itemWidth, m_itemHeight};
        m_atlas.drawRegion(canvas, region, destination, nodeToWorld, tint, opacity);
    }
}

Node* TextAtlas::cloneSelf() const {
    TextAtlas* copy = createAutoreleased<TextAtlas>();
    if (copy != nullptr) {
        copy->copyTextAtlasPropertiesFrom(*this);
    }
    return copy;
}

void TextAtlas::copyTextAtlasPropertiesFrom(const TextAtlas& other) {
    copyWidgetPropertiesFrom(other);
    m_text = other.m_text;
    m_atlas = other.m_atlas;
    m_itemWidth = other.m_itemWidth;
    m_itemHeight = other.m_itemHeight;
    m_firstCharacter = other.m_firstCharacter;
}

} // namespace engine
