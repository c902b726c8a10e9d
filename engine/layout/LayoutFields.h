#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Picture.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A picture named in a layout file: {"frame": "curbutton.png"} or {"file": "bg/map.png"}.
struct LayoutPicture {
    std::string name;
    PictureKind kind = PictureKind::Frame;
};

// Read access to the fields of one node of a layout file, for the reader and for node types
// registered by other modules. Each getter returns nothing when the field is absent; when it
// is present with the wrong type it also logs one line naming the file, the node's path and
// the field, so content errors are found without crashing.
class LayoutFields {
public:
    LayoutFields(const nlohmann::json& object, std::string_view file, std::string_view nodePath)
        : m_object(object), m_file(file), m_nodePath(nodePath) {}

    [[nodiscard]] bool has(std::string_view key) const;

    [[nodiscard]] std::optional<float> number(std::string_view key) const;
    [[nodiscard]] std::optional<int> integer(std::string_view key) const;
    [[nodiscard]] std::optional<bool> boolean(std::string_view key) const;
    [[nodiscard]] std::optional<std::string> string(std::string_view key) const;
    // [x, y]
    [[nodiscard]] std::optional<Vec2> vec2(std::string_view key) const;
    // [width, height]
    [[nodiscard]] std::optional<Size> size(std::string_view key) const;
    // [r, g, b], each 0 to 255 (values outside are clamped)
    [[nodiscard]] std::optional<Color3> color(std::string_view key) const;
    // 0 to 255, clamped
    [[nodiscard]] std::optional<unsigned char> opacity(std::string_view key) const;
    [[nodiscard]] std::optional<LayoutPicture> picture(std::string_view key) const;
    // The value as it stands, or nullptr; no type check.
    [[nodiscard]] const nlohmann::json* raw(std::string_view key) const;

    // Logs "layout <file> node <path>: field '<key>' <problem>".
    void warn(std::string_view key, std::string_view problem) const;

    [[nodiscard]] std::string_view file() const { return m_file; }
    [[nodiscard]] std::string_view nodePath() const { return m_nodePath; }

private:
    const nlohmann::json& m_object;
    std::string_view m_file;
    std::string_view m_nodePath;
};

} // namespace engine
