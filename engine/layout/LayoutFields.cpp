/*
 * Reads typed values from one JSON object of a layout. The getters share one pattern: raw looks
 * the key up, an absent key gives nothing silently, and a value of the wrong form gives nothing
 * after a warning through warn. Callers can therefore apply a field just when a value comes back
 * and otherwise keep their default.
 */
#include "engine/layout/LayoutFields.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Both elements must be numbers, so the callers can convert them with get without an exception.
[[nodiscard]] bool isPair(const nlohmann::json& value) {
    return value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
}

// Rounds to the nearest whole number, then limits: 127.5 gives 128, 300 gives 255 and -4 gives 0.
// NaN is handled first because lround has no defined result for it.
[[nodiscard]] unsigned char clampByte(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

bool LayoutFields::has(std::string_view key) const {
    return raw(key) != nullptr;
}

// The pointer refers into the JSON object, so it lasts no longer than that object. A key whose
// value is JSON null counts as present: has returns true and the typed getters warn.
const nlohmann::json* LayoutFields::raw(std::string_view key) const {
    auto found = m_object.find(std::string(key));
    return found != m_object.end() ? &*found : nullptr;
}

void LayoutFields::warn(std::string_view key, std::string_view problem) const {
    std::string line = "layout ";
    line.append(m_file).append(" node ").append(m_nodePath).append(": field '");
    line.append(key).append("' ").append(problem);
    log(LogLevel::Warning, "LayoutReader", line);
}

std::optional<float> LayoutFields::number(std::string_view key) const {
    const nlohmann::json* value = raw(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        warn(key, "should be a number");
        return std::nullopt;
    }
    return value->get<float>();
}

// Accepts a float without a fraction, so 3.0 gives 3, while 2.5 ends at the warning.
std::optional<int> LayoutFields::integer(std::string_view key) const {
    const nlohmann::json* value = raw(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        long long n = value->get<long long>();
        // The range is checked in the wider type before narrowing to int: 3000000000 ends at the
        // warning instead of wrapping.
        if (n >= INT32_MIN && n <= INT32_MAX) {
            return static_cast<int>(n);
        }
    } else if (value->is_number_float()) {
        double n = value->get<double>();
        if (n == std::floor(n) && n >= INT32_MIN && n <= INT32_MAX) {
            return static_cast<int>(n);
        }
    }
    warn(key, "should be a whole number");
    return std::nullopt;
}

std::optional<bool> LayoutFields::boolean(std::string_view key) const {
    const nlohmann::json* value = raw(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        warn(key, "should be true or false");
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::string> LayoutFields::string(std::string_view key) const {
    const nlohmann::json* value = raw(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        warn(key, "should be a text");
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<Vec2> LayoutFields::vec2(std::string_view key) const {
    const nlohmann::json* value = raw(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!isPair(*value)) {
        warn(key, "should be [x, y]");
        return std::nullopt;
    }
    return Vec2{(*value)[0].get<float>(), (*value)[1].get<float>()};
}

std::optional<Size> LayoutFields::size(std::string_view key) const {
    const nlohmann::json* value = raw(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // isPair must come first, since get<double> throws on a value that is not a number. Zero is
    // accepted for either side.
    if (!isPair(*value) || (*value)[0].get<double>() < 0 || (*value)[1].get<double>() < 0) {
        warn(key, "should be [width, height], neither negative");
        return std::nullopt;
    }
    return Size{(*value)[0].get<float>(), (*value)[1].get<float>()};
}

std::optional<Color3> LayoutFields::color(std::string_view key) const {
    const nlohmann::json* value = raw(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // The length must be exactly 3, so a list with a fourth, alpha value is refused. Each part is
    // then rounded and clamped on its own: [300, 127.5, -4] becomes 255, 128, 0.
    bool valid = value->is_array() && value->size() == 3 &&
                 std::all_of(value->begin(), value->end(),
                             [](const nlohmann::json& part) { return part.is_number(); });
    if (!valid) {
        warn(key, "should be [r, g, b]");
        return std::nullopt;
    }
    return Color3{clampByte((*value)[0].get<double>()), clampByte((*value)[1].get<double>()),
                  clampByte((*value)[2].get<double>())};
}

std::optional<unsigned char> LayoutFields::opacity(std::string_view key) const {
    const nlohmann::json* value = raw(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        warn(key, "should be a number from 0 to 255");
        return std::nullopt;
    }
    return clampByte(value->get<double>());
}

std::optional<LayoutPicture> LayoutFields::picture(std::string_view key) const {
    const nlohmann::json* value = raw(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Exactly one key is allowed, so an object with both "frame" and "file" is refused instead of
    // one silently winning. A key with a value that is not a text also ends at the warning.
    if (value->is_object() && value->size() == 1) {
        auto frame = value->find("frame");
        if (frame != value->end() && frame->is_string()) {
            return LayoutPicture{frame->get<std::string>(), PictureKind::Frame};
        }
        auto file = value->find("file");
        if (file != value->end() && file->is_string()) {
            return LayoutPicture{file->get<std::string>(), PictureKind::File};
        }
    }
    warn(key, "should be {\"frame\": name} or {\"file\": path}");
    return std::nullopt;
}

} // namespace engine
