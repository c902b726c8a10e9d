/*
 * Implements a widget that draws one picture over its content rectangle, either stretched or
 * nine-sliced. Loading a picture or changing one of the two sizing flags runs the same fitting
 * step, which decides whether the picture's size replaces the content size.
 */
#include "engine/ui/ImageView.h"

namespace engine {

ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(std::string_view name, PictureKind kind) {
    ImageView* view = create();
    if (view != nullptr) {
        view->loadTexture(name, kind);
    }
    return view;
}

void ImageView::loadTexture(std::string_view name, PictureKind kind) {
    m_picture = Picture::load(name, kind);
    fitToPicture();
}

void ImageView::setFitsPicture(bool fits) {
    m_fitsPicture = fits;
    fitToPicture();
}

// Turning slicing off can overwrite a size set by hand, because fitting applies again at once;
// turning it on keeps the present size.
void ImageView::setNineSliceEnabled(bool enabled) {
    m_nineSlice = enabled;
    fitToPicture();
}

void ImageView::fitToPicture() {
    // Nine-slicing blocks fitting, since its purpose is to fill a size other than the picture's
    // own.
    if (m_fitsPicture && !m_nineSlice && !m_picture.empty()) {
        setContentSize(m_picture.size());
    }
}

void ImageView::draw(Canvas& canvas, const AffineTransform& nodeToWorld) const {
    Rect destination{{0, 0}, contentSize()};
    if (m_nineSlice) {
        m_picture.drawNineSlice(canvas, m_capInsets, destination, nodeToWorld, displayedColor(),
                                displayedOpacity());
    } else {
        m_picture.draw(canvas, destination, nodeToWorld, displayedColor(), displayedOpacity());
    }
}

Node* ImageView::cloneSelf() const {
    ImageView* copy = createAutoreleased<ImageView>();
    if (copy != nullptr) {
        copy->copyImageViewPropertiesFrom(*this);
    }
    return copy;
}

// Copies the flags without refitting. A property added to the class needs a line here to survive
// cloning.
void ImageView::copyImageViewPropertiesFrom(const ImageView& other) {
    copyWidgetPropertiesFrom(other);
    m_picture = other.m_picture;
    m_fitsPicture = other.m_fitsPicture;
    m_nineSlice = other.m_nineSlice;
    m_capInsets = other.m_capInsets;
}

} // namespace engine
