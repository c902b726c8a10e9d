#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

#include <string>
#include <string_view>

namespace engine {

// A number label drawn from a digit atlas: a picture holding equal cells of
// `itemWidth` × `itemHeight` design units, left to right and then top to bottom, for the
// consecutive characters starting at `firstCharacter` ('0' for "0123456789/").
//
// Content size: (number of characters × itemWidth, itemHeight), whatever the characters
// are; a character that has no cell in the atlas keeps its place and draws nothing. The text
// is bytes: each byte is one character.
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(std::string text, std::string_view atlas, float itemWidth,
                             float itemHeight, char firstCharacter,
                             PictureKind kind = PictureKind::File);

    // Cell sizes at or below 0 make the label draw nothing and measure 0 wide.
    void setAtlas(std::string_view atlas, float itemWidth, float itemHeight, char firstCharacter,
                  PictureKind kind = PictureKind::File);
    void setText(std::string text);
    [[nodiscard]] const std::string& text() const { return m_text; }

    [[nodiscard]] const Picture& atlas() const { return m_atlas; }
    [[nodiscard]] float itemWidth() const { return m_itemWidth; }
    [[nodiscard]] float itemHeight() const { return m_itemHeight; }
    [[nodiscard]] char firstCharacter() const { return m_firstCharacter; }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) const override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    TextAtlas() = default;

    [[nodiscard]] Node* cloneSelf() const override;
    void copyTextAtlasPropertiesFrom(const TextAtlas& other);

private:
    void updateSize();

    std::string m_text;
    Picture m_atlas;
    float m_itemWidth = 0;
    float m_itemHeight = 0;
    char m_firstCharacter = '0';
};

} // namespace engine
