#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The Java types a host call can pass and return: java.lang.String, int, boolean and
// float (JNI signature letters "Ljava/lang/String;", "I", "Z", "F"; "V" for no result).
enum class HostType { Void, String, Int, Bool, Float };

[[nodiscard]] const char* hostTypeName(HostType type);

// One argument or result of a host call. Strings are UTF-8. The constructors are explicit
// per type so that a text literal never turns into a bool and a double must be made a
// float on purpose.
class HostValue {
public:
    HostValue() = default; // no value: the result of a "V" method
    HostValue(std::string text) : m_value(std::move(text)) {}
    HostValue(std::string_view text) : m_value(std::string(text)) {}
    HostValue(const char* text) : m_value(std::string(text)) {}
    HostValue(int number) : m_value(number) {}
    HostValue(bool flag) : m_value(flag) {}
    HostValue(float number) : m_value(number) {}
    HostValue(double) = delete;   // write 1.5f: the host takes a 32-bit float
    HostValue(long) = delete;     // the host takes a 32-bit int
    HostValue(unsigned) = delete; // likewise; convert on purpose

    [[nodiscard]] HostType type() const { return static_cast<HostType>(m_value.index()); }

    // Each returns its type's default (empty, 0, false) for a value of another type.
    [[nodiscard]] const std::string& asString() const;
    [[nodiscard]] int asInt() const;
    [[nodiscard]] bool asBool() const;
    [[nodiscard]] float asFloat() const;

    // For log lines and script dumps: "\"CN\"", "3", "true", "1.5", "void".
    [[nodiscard]] std::string describe() const;

    friend bool operator==(const HostValue&, const HostValue&) = default;

private:
    // Alternatives in HostType order.
    std::variant<std::monostate, std::string, int, bool, float> m_value;
};

} // namespace engine
