#pragma once

#include "engine/render/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One frame's drawing calls, recorded in order, to be replayed into any Canvas.
//
// The window compares each frame's list with the last one shown and draws nothing when
// they are equal (nothing visible changed); benchmarks replay recorded frames into several
// back ends; the GL comparison tests draw one list with both. Recording costs one walk of
// the tree and a copy of each call's arguments, far less than drawing them.
class DrawList {
public:
    struct Command {
        enum class Kind : std::uint8_t {
            Image,
            FillPolygon,
            StrokePolygon,
            Text,
            BeginStencil,
            EndStencil,
            PopClip
        };
        Kind kind = Kind::Image;
        bool rotated = false;    // Image
        bool greyscale = false;  // Image
        Canvas::PartEdges edges; // Image: which sides are the whole picture's (all for a whole one)
        bool closed = false;     // StrokePolygon
        bool inverted = false;   // EndStencil
        std::string text;        // Image: the picture's path; Text: the UTF-8 line
        Rect source;             // Image: texels
        Rect destination;        // Image: node space
        AffineTransform toWorld;
        Color4 color;                 // Image: tint and opacity; others: the colour
        float size = 0;               // Stroke: width; Text: font size; BeginStencil: threshold
        Vec2 baseline;                // Text
        std::uint32_t firstPoint = 0; // polygons: their points in points()
        std::uint32_t pointCount = 0;

        bool operator==(const Command& other) const;
    };

    void clear();
    [[nodiscard]] bool empty() const { return m_commands.empty(); }
    [[nodiscard]] std::size_t size() const { return m_commands.size(); }
    [[nodiscard]] const std::vector<Command>& commands() const { return m_commands; }
    [[nodiscard]] std::span<const Vec2> points(const Command& command) const {
        return {m_points.data() + command.firstPoint, command.pointCount};
    }

    // Replays commands [first, size()) in order.
    void replay(Canvas& canvas, std::size_t first = 0) const;
    // Replays the one command at `index`.
    void replayCommand(Canvas& canvas, std::size_t index) const;

    // Same calls with the same arguments, in the same order.
    bool operator==(const DrawList& other) const;

    // Appending (RecordingCanvas uses these).
    void add(Command command) { m_commands.push_back(std::move(command)); }
    [[nodiscard]] std::uint32_t addPoints(std::span<const Vec2> points);

private:
    std::vector<Command> m_commands;
    std::vector<Vec2> m_points;
};

// A Canvas that draws nothing and appends each call to a DrawList.
class RecordingCanvas final : public Canvas {
public:
    explicit RecordingCanvas(DrawList& list) : m_list(list) {}

    void drawImage(const std::string& imagePath, const Rect& sourcePixels, const Rect& destination,
                   const AffineTransform& toWorld, Color3 tint, unsigned char opacity,
                   bool rotated = false, bool greyscale = false) override;
    void drawImagePart(const std::string& imagePath, const Rect& sourcePixels,
                       const Rect& destination, const AffineTransform& toWorld, Color3 tint,
                       unsigned char opacity, bool rotated, bool greyscale,
                       PartEdges edges) override;
    void fillPolygon(std::span<const Vec2> points, const AffineTransform& toWorld,
                     Color4 color) override;
    void strokePolygon(std::span<const Vec2> points, bool closed, float width,
                       const AffineTransform& toWorld, Color4 color) override;
    void drawText(std::string_view utf8, float fontSize, Vec2 baselineStart,
                  const AffineTransform& toWorld, Color4 color) override;
    void beginStencil(float alphaThreshold) override;
    void endStencil(bool inverted) override;
    void popClip() override;

private:
    DrawList& m_list;
};

} // namespace engine
