#pragma once

#include "engine/scene/Node.h"

#include <span>
#include <vector>

namespace engine {

// A node that draws shapes recorded on it: filled polygons, polygon outlines, lines and
// rectangles, in its own space (design units, origin at its lower-left corner). Shapes are
// drawn in the order they were added, every frame, until clear().
//
// Colours are used as given; the node's displayed opacity fades them (the node's colour
// does not tint them). The content size is not changed by shapes; set it when the node
// must be hit-tested.
class DrawNode : public Node {
public:
    static DrawNode* create();

    // A filled polygon with an optional border (width 0 or a transparent border colour
    // draws none; a transparent fill draws only the border). Fewer than 3 points: nothing.
    void drawPolygon(std::span<const Vec2> points, Color4 fill, float borderWidth = 0,
                     Color4 border = {0, 0, 0, 0});
    // An open polyline or a closed outline of `width` design units. Fewer than 2 points:
    // nothing.
    void drawPolyline(std::span<const Vec2> points, bool closed, float width, Color4 color);
    void drawLine(Vec2 from, Vec2 to, float width, Color4 color);
    // Axis-aligned rectangle between two opposite corners: outline and filled.
    void drawRect(Vec2 corner, Vec2 oppositeCorner, float width, Color4 color);
    void drawSolidRect(Vec2 corner, Vec2 oppositeCorner, Color4 color);

    void clear();
    [[nodiscard]] std::size_t shapeCount() const { return m_shapes.size(); }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) const override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    DrawNode() = default;
    ~DrawNode() override;
    [[nodiscard]] Node* cloneSelf() const override;

private:
    struct Shape {
        std::vector<Vec2> points;
        bool filled = false;
        bool closed = true;
        float width = 0;
        Color4 color;
    };

    std::vector<Shape> m_shapes;
};

} // namespace engine
