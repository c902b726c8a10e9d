/*
 * Records shapes as points, flags, width and colour, and replays the list on each draw. The line
 * and rectangle helpers only build points and pass them to drawPolyline() or drawPolygon(), which
 * do the checks and the storing. Opacity is applied while drawing, so a fade needs no new
 * recording.
 */
#include "engine/graphics/DrawNode.h"

#include "engine/render/Canvas.h"

namespace engine {

DrawNode::~DrawNode() = default;

DrawNode* DrawNode::create() {
    return createAutoreleased<DrawNode>();
}

void DrawNode::drawPolygon(std::span<const Vec2> points, Color4 fill, float borderWidth,
                           Color4 border) {
    if (points.size() < 3) {
        return;
    }
    // The span only views the caller's memory, so the points are copied. Fill and border become
    // two shapes, the fill first so that the border lies over it; shapeCount() then grows by two.
    std::vector<Vec2> copy(points.begin(), points.end());
    if (fill.a > 0) {
        m_shapes.push_back({copy, true, true, 0, fill});
    }
    if (borderWidth > 0 && border.a > 0) {
        m_shapes.push_back({std::move(copy), false, true, borderWidth, border});
    }
}

void DrawNode::drawPolyline(std::span<const Vec2> points, bool closed, float width, Color4 color) {
    if (points.size() < 2 || width <= 0) {
        return;
    }
    m_shapes.push_back({{points.begin(), points.end()}, false, closed, width, color});
}

void DrawNode::drawLine(Vec2 from, Vec2 to, float width, Color4 color) {
    Vec2 points[] = {from, to};
    drawPolyline(points, false, width, color);
}

void DrawNode::drawRect(Vec2 corner, Vec2 oppositeCorner, float width, Color4 color) {
    // The corners go round the rectangle in order: (0, 0) and (4, 2) give (0, 0), (4, 0), (4, 2),
    // (0, 2). Any order that jumps across a diagonal would make the outline cross itself.
    Vec2 points[] = {
        corner, {oppositeCorner.x, corner.y}, oppositeCorner, {corner.x, oppositeCorner.y}};
    drawPolyline(points, true, width, color);
}

void DrawNode::drawSolidRect(Vec2 corner, Vec2 oppositeCorner, Color4 color) {
    Vec2 points[] = {
        corner, {oppositeCorner.x, corner.y}, oppositeCorner, {corner.x, oppositeCorner.y}};
    drawPolygon(points, color);
}

void DrawNode::clear() {
    m_shapes.clear();
}

void DrawNode::draw(Canvas& canvas, const AffineTransform& nodeToWorld) const {
    unsigned opacity = displayedOpacity();
    for (const Shape& shape : m_shapes) {
        Color4 color = shape.color;
        // Integer scaling that rounds down: alpha 200 at opacity 128 gives 25600 / 255 = 100.
        // Opacity 255 leaves alpha unchanged.
        color.a = static_cast<unsigned char>(color.a * opacity / 255);
        if (shape.filled) {
            canvas.fillPolygon(shape.points, nodeToWorld, color);
        } else {
            canvas.strokePolygon(shape.points, shape.closed, shape.width, nodeToWorld, color);
        }
    }
}

Node* DrawNode::cloneSelf() const {
    DrawNode* copy = createAutoreleased<DrawNode>();
    if (copy != nullptr) {
        copy->m_shapes = m_shapes;
        copy->copyNodePropertiesFrom(*this);
    }
    return copy;
}

} // namespace engine
