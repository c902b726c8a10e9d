/*
 * Reads a HostValue back out of its variant and puts types and values into words for the log. The
 * accessors use std::get_if, so a value of another type gives the default instead of an exception.
 */
#include "engine/platform/HostValue.h"

#include <cstdio>

namespace engine {

const char* hostTypeName(HostType type) {
    switch (type) {
    case HostType::Void:
        return "void";
    case HostType::String:
        return "String";
    case HostType::Int:
        return "int";
    case HostType::Bool:
        return "boolean";
    case HostType::Float:
        return "float";
    }
    return "?";
}

const std::string& HostValue::asString() const {
    // The result is a reference, so the fallback needs an object that outlives the call.
    static const std::string empty;
    const auto* text = std::get_if<std::string>(&m_value);
    return text != nullptr ? *text : empty;
}

int HostValue::asInt() const {
    const auto* number = std::get_if<int>(&m_value);
    return number != nullptr ? *number : 0;
}

bool HostValue::asBool() const {
    const auto* flag = std::get_if<bool>(&m_value);
    return flag != nullptr && *flag;
}

float HostValue::asFloat() const {
    const auto* number = std::get_if<float>(&m_value);
    return number != nullptr ? *number : 0.0f;
}

std::string HostValue::describe() const {
    switch (type()) {
    case HostType::Void:
        return "void";
    case HostType::String:
        return "\"" + asString() + "\"";
    case HostType::Int:
        return std::to_string(asInt());
    case HostType::Bool:
        return asBool() ? "true" : "false";
    case HostType::Float: {
        // "%g" keeps at most six significant digits, so 1234567.0f reads "1.23457e+06"; the text
        // is for reading, not for restoring the value, and fits the buffer easily.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(asFloat()));
        return buffer;
    }
    }
    return "?";
}

} // namespace engine
