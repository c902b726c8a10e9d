/*
 * Parses a signature from left to right by cutting one type at a time off the front of a view; any
 * type it does not know ends the parse with nothing.
 */
#include "engine/platform/JniSignature.h"

namespace engine {

namespace {

constexpr std::string_view kString = "Ljava/lang/String;";

// Reads one type at the front of text and removes it.
std::optional<HostType> takeType(std::string_view& text) {
    // The class name must match whole, so any other "L...;" falls through to the letter switch and
    // is refused.
    if (text.starts_with(kString)) {
        text.remove_prefix(kString.size());
        return HostType::String;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    char letter = text.front();
    text.remove_prefix(1);
    switch (letter) {
    case 'I':
        return HostType::Int;
    case 'Z':
        return HostType::Bool;
    case 'F':
        return HostType::Float;
    case 'V':
        return HostType::Void;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<JniSignature> JniSignature::parse(std::string_view signature) {
    if (!signature.starts_with('(')) {
        return std::nullopt;
    }
    std::string_view rest = signature.substr(1);
    JniSignature parsed;
    // An unclosed "(I" ends too: once rest is empty, takeType returns nothing.
    while (!rest.starts_with(')')) {
        std::optional<HostType> type = takeType(rest);
        if (!type || *type == HostType::Void) {
            return std::nullopt;
        }
        parsed.parameters.push_back(*type);
    }
    rest.remove_prefix(1);
    std::optional<HostType> result = takeType(rest);
    // Text after the result type is refused, as in "()VI".
    if (!result || !rest.empty()) {
        return std::nullopt;
    }
    parsed.result = *result;
    return parsed;
}

} // namespace engine
