#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

#include <string>
#include <string_view>

namespace engine {

// A push button: a picture for each state, an optional one-line title, touch on by default.
//
// States: normal; pressed (a touch is down inside it: the pressed picture, or the normal one
// when none is set); not bright (`setBright(false)`: the disabled picture, or the normal one
// when none is set, drawn in grey scale). Brightness does not change touch handling: a grey
// button that should not react is also made untouchable by its owner.
//
// Zoom on press: when enabled, the pressed button draws scaled by 1 + zoom about its centre
// (the node's own scale is not changed, so actions on it are not disturbed).
//
// Size follows the normal picture unless `setFitsPicture(false)`.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(std::string_view normal, std::string_view pressed = {},
                          std::string_view disabled = {}, PictureKind kind = PictureKind::Frame);

    void loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
                      PictureKind kind = PictureKind::Frame);
    void loadTextureNormal(std::string_view name, PictureKind kind = PictureKind::Frame);
    void loadTexturePressed(std::string_view name, PictureKind kind = PictureKind::Frame);
    void loadTextureDisabled(std::string_view name, PictureKind kind = PictureKind::Frame);
    [[nodiscard]] const Picture& normalPicture() const { return m_normal; }
    [[nodiscard]] const Picture& pressedPicture() const { return m_pressed; }
    [[nodiscard]] const Picture& disabledPicture() const { return m_disabled; }

    void setBright(bool bright) { m_bright = bright; }
    [[nodiscard]] bool isBright() const { return m_bright; }

    // 0 turns zooming off; 0.1 draws the pressed button 10 % larger.
    void setPressedZoom(float zoom) { m_pressedZoom = zoom; }
    [[nodiscard]] float pressedZoom() const { return m_pressedZoom; }

    void setFitsPicture(bool fits);
    [[nodiscard]] bool fitsPicture() const { return m_fitsPicture; }

    // The title is drawn centred on the button in the engine's font.
    void setTitleText(std::string text) { m_title = std::move(text); }
    [[nodiscard]] const std::string& titleText() const { return m_title; }
    void setTitleFontSize(float size) { m_titleFontSize = size; }
    [[nodiscard]] float titleFontSize() const { return m_titleFontSize; }
    void setTitleColor(Color3 color) { m_titleColor = color; }
    [[nodiscard]] Color3 titleColor() const { return m_titleColor; }

    // The picture the button shows in its present state.
    [[nodiscard]] const Picture& currentPicture() const;
    // True when the present state is drawn in grey scale.
    [[nodiscard]] bool isDrawnGrey() const { return !m_bright; }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) const override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    Button() = default;
    bool init() override;

    [[nodiscard]] Node* cloneSelf() const override;
    void copyButtonPropertiesFrom(const Button& other);

private:
    void fitToPicture();

    Picture m_normal;
    Picture m_pressed;
    Picture m_disabled;
    bool m_bright = true;
    bool m_fitsPicture = true;
    float m_pressedZoom = 0;
    std::string m_title;
    float m_titleFontSize = 24;
    Color3 m_titleColor = Color3::white();
};

} // namespace engine
