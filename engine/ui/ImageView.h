#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

#include <string_view>

namespace engine {

// A widget that shows one picture, tinted by the node's colour and faded by its opacity.
//
// Size: by default the content size follows the picture (each loadTexture sets it). With
// `setFitsPicture(false)` or nine-slice drawing on, the content size is whatever was set and
// the picture is stretched (or nine-sliced) over it.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(std::string_view name, PictureKind kind = PictureKind::Frame);

    // A missing frame or file leaves the view empty (drawing nothing) and logs one line;
    // the content size then stays as it was.
    void loadTexture(std::string_view name, PictureKind kind = PictureKind::Frame);
    [[nodiscard]] const Picture& picture() const { return m_picture; }

    void setFitsPicture(bool fits);
    [[nodiscard]] bool fitsPicture() const { return m_fitsPicture; }
    // `capInsets` is the stretchable centre in the picture's units; an empty rectangle
    // means the middle third of each side.
    void setNineSliceEnabled(bool enabled);
    [[nodiscard]] bool isNineSliceEnabled() const { return m_nineSlice; }
    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    [[nodiscard]] Rect capInsets() const { return m_capInsets; }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) const override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    ImageView() = default;

    [[nodiscard]] Node* cloneSelf() const override;
    void copyImageViewPropertiesFrom(const ImageView& other);

private:
    void fitToPicture();

    Picture m_picture;
    bool m_fitsPicture = true;
    bool m_nineSlice = false;
    Rect m_capInsets;
};

} // namespace engine
