/*
 * Records canvas calls as plain commands and plays them back into another canvas. RecordingCanvas
 * fills one Command per call and appends it to the list it refers to; polygon points go into one
 * array shared by all commands, each of which keeps its offset and count. Replaying switches on
 * the kind and unpacks the same fields again, so the recording method and the replay case of a
 * kind must agree on what each field holds.
 */
#include "engine/render/DrawList.h"

namespace engine {

namespace {

// Compares exactly, without a tolerance: the smallest movement counts as a change, and a NaN makes
// a transform differ even from itself.
bool sameTransform(const AffineTransform& x, const AffineTransform& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

} // namespace

// Compares every field whatever the kind, which works because recording leaves unused fields at
// their defaults. The offset of the points is left out, and their coordinates are not looked at: a
// caller that needs them equal must compare them through the lists.
bool DrawList::Command::operator==(const Command& o) const {
    return kind == o.kind && rotated == o.rotated && greyscale == o.greyscale &&
           edges.left == o.edges.left && edges.right == o.edges.right &&
           edges.bottom == o.edges.bottom && edges.top == o.edges.top && closed == o.closed &&
           inverted == o.inverted && source == o.source && destination == o.destination &&
           sameTransform(toWorld, o.toWorld) && color == o.color && size == o.size &&
           baseline == o.baseline && pointCount == o.pointCount && text == o.text;
}

// Both arrays must be emptied together, since the commands hold offsets into the points. Their
// capacity stays, so a list filled again each frame need not grow them anew.
void DrawList::clear() {
    m_commands.clear();
    m_points.clear();
}

// Returns the offset of the first point added: with 4 points stored, adding 3 returns 4 and fills
// places 4 to 6. The span must not view this list's own points, as the insertion may move them.
std::uint32_t DrawList::addPoints(std::span<const Vec2> points) {
    const auto first = std::uint32_t(m_points.size());
    m_points.insert(m_points.end(), points.begin(), points.end());
    return first;
}

bool DrawList::operator==(const DrawList& other) const {
    if (m_commands.size() != other.m_commands.size() || m_points.size() != other.m_points.size()) {
        return false;
    }
    // Compares all coordinates once for the whole list, since comparing the commands does not
    // cover them.
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (!(m_points[i] == other.m_points[i])) {
            return false;
        }
    }
    // Point ranges are laid out in order, so equal counts mean equal offsets.
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        if (!(m_commands[i] == other.m_commands[i])) {
            return false;
        }
    }
    return true;
}

// A `first` at or past the end replays nothing. Starting later skips the earlier commands
// entirely, clip commands included.
void DrawList::replay(Canvas& canvas, std::size_t first) const {
    for (std::size_t i = first; i < m_commands.size(); ++i) {
        replayCommand(canvas, i);
    }
}

void DrawList::replayCommand(Canvas& canvas, std::size_t index) const {
    using Kind = Command::Kind;
    const Command& c = m_commands[index];
    switch (c.kind) {
    case Kind::Image:
        // The recorded colour is split again into the tint and, from its alpha, the opacity. Going
        // through drawImagePart() keeps the edges; a canvas that does not override it falls back
        // to drawImage().
        canvas.drawImagePart(c.text, c.source, c.destination, c.toWorld,
                             {c.color.r, c.color.g, c.color.b}, c.color.a, c.rotated, c.greyscale,
                             c.edges);
        break;
    case Kind::FillPolygon:
        canvas.fillPolygon(points(c), c.toWorld, c.color);
        break;
    case Kind::StrokePolygon:
        canvas.strokePolygon(points(c), c.closed, c.size, c.toWorld, c.color);
        break;
    case Kind::Text:
        canvas.drawText(c.text, c.size, c.baseline, c.toWorld, c.color);
        break;
    case Kind::BeginStencil:
        canvas.beginStencil(c.size);
        break;
    case Kind::EndStencil:
        canvas.endStencil(c.inverted);
        break;
    case Kind::PopClip:
        canvas.popClip();
        break;
    }
}

void RecordingCanvas::drawImage(const std::string& imagePath, const Rect& sourcePixels,
                                const Rect& destination, const AffineTransform& toWorld,
                                Color3 tint, unsigned char opacity, bool rotated, bool greyscale) {
    // The empty braces give the default edges, all true, so a whole picture is recorded as a part
    // with four outer sides.
    drawImagePart(imagePath, sourcePixels, destination, toWorld, tint, opacity, rotated, greyscale,
                  {});
}

void RecordingCanvas::drawImagePart(const std::string& imagePath, const Rect& sourcePixels,
                                    const Rect& destination, const AffineTransform& toWorld,
                                    Color3 tint, unsigned char opacity, bool rotated,
                                    bool greyscale, PartEdges edges) {
    DrawList::Command c;
    c.kind = DrawList::Command::Kind::Image;
    c.text = imagePath;
    c.source = sourcePixels;
    c.destination = destination;
    c.toWorld = toWorld;
    c.color = {tint.r, tint.g, tint.b, opacity};
    c.rotated = rotated;
    c.greyscale = greyscale;
    c.edges = edges;
    m_list.add(std::move(c));
}

void RecordingCanvas::fillPolygon(std::span<const Vec2> points, const AffineTransform& toWorld,
                                  Color4 color) {
    DrawList::Command c;
    c.kind = DrawList::Command::Kind::FillPolygon;
    c.toWorld = toWorld;
    c.color = color;
    // The points are stored before the command is added, because the command must carry their
    // offset. An empty polygon is still recorded, with a count of 0.
    c.firstPoint = m_list.addPoints(points);
    c.pointCount = std::uint32_t(points.size());
    m_list.add(std::move(c));
}

void RecordingCanvas::strokePolygon(std::span<const Vec2> points, bool closed, float width,
                                    const AffineTransform& toWorld, Color4 color) {
    DrawList::Command c;
    c.kind = DrawList::Command::Kind::StrokePolygon;
    c.closed = closed;
    c.size = width;
    c.toWorld = toWorld;
    c.color = color;
    c.firstPoint = m_list.addPoints(points);
    c.pointCount = std::uint32_t(points.size());
    m_list.add(std::move(c));
}

void RecordingCanvas::drawText(std::string_view utf8, float fontSize, Vec2 baselineStart,
                               const AffineTransform& toWorld, Color4 color) {
    DrawList::Command c;
    c.kind = DrawList::Command::Kind::Text;
    // Copies the text, since the view need not outlive this call while the list is replayed later.
    c.text = std::string(utf8);
    c.size = fontSize;
    c.baseline = baselineStart;
    c.toWorld = toWorld;
    c.color = color;
    m_list.add(std::move(c));
}

void RecordingCanvas::beginStencil(float alphaThreshold) {
    DrawList::Command c;
    c.kind = DrawList::Command::Kind::BeginStencil;
    // The threshold travels in `size`, where the replay reads it back.
    c.size = alphaThreshold;
    m_list.add(std::move(c));
}

void RecordingCanvas::endStencil(bool inverted) {
    DrawList::Command c;
    c.kind = DrawList::Command::Kind::EndStencil;
    c.inverted = inverted;
    m_list.add(std::move(c));
}

void RecordingCanvas::popClip() {
    DrawList::Command c;
    c.kind = DrawList::Command::Kind::PopClip;
    m_list.add(std::move(c));
}

} // namespace engine
