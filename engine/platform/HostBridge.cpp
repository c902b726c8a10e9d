/*
 * Runs each host call through one sequence: the signature is parsed, the arguments and the
 * expected result type are checked against it, and only then does the current back end run the
 * method. The typed calls fix the expected type and unwrap the value that comes back. A refusal or
 * failure at any step ends in the default of the expected type, so callers learn of trouble from
 * the log and not from the value. The back end is one process-wide pointer that setBackEnd
 * replaces and backEnd fills on demand.
 */
#include "engine/platform/HostBridge.h"

#include "engine/base/Log.h"
#include "engine/platform/HostRegistry.h"
#include "engine/platform/JniSignature.h"

#include <optional>

namespace engine {

namespace {

constexpr std::string_view kTag = "HostBridge";

// The pointer is a local static, built on first use, so a call made while other static objects are
// still being constructed finds it ready.
std::unique_ptr<HostBackEnd>& currentBackEnd() {
    static std::unique_ptr<HostBackEnd> backEnd;
    return backEnd;
}

std::string describeMethod(std::string_view className, std::string_view methodName,
                           std::string_view signature) {
    return "class " + std::string(className) + ", method " + std::string(methodName) +
           ", signature " + std::string(signature);
}

// Types must be equal position by position, with no conversion: {"a", 3, true} fits
// "(Ljava/lang/String;IZ)V", but an int for an "F" parameter is refused. JniHost picks the jvalue
// member from the argument's own type and relies on this check.
bool argumentsMatch(const JniSignature& parsed, std::span<const HostValue> arguments) {
    // Comparing the counts first keeps the index below inside both lists.
    if (parsed.parameters.size() != arguments.size()) {
        return false;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i].type() != parsed.parameters[i]) {
            return false;
        }
    }
    return true;
}

std::string describeArguments(std::span<const HostValue> arguments) {
    std::string text = "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::string(hostTypeName(arguments[i].type()));
    }
    return text + ")";
}

// Each literal selects the HostValue constructor of its own type, so the default passes for a real
// result of that type; 0 in place of 0.0f would make an int.
HostValue defaultOf(HostType type) {
    switch (type) {
    case HostType::Void:
        return {};
    case HostType::String:
        return std::string();
    case HostType::Int:
        return 0;
    case HostType::Bool:
        return false;
    case HostType::Float:
        return 0.0f;
    }
    return {};
}

} // namespace

void HostBridge::setBackEnd(std::unique_ptr<HostBackEnd> backEnd) {
    // The previous back end is destroyed here, so references obtained from backEnd or
    // HostRegistry::install end with it.
    currentBackEnd() = std::move(backEnd);
}

HostBackEnd& HostBridge::backEnd() {
    auto& backEnd = currentBackEnd();
    // A null pointer is replaced by an empty registry, so call can use the back end untested and
    // its Unresolved answer gets logged.
    if (!backEnd) {
        backEnd = std::make_unique<HostRegistry>();
    }
    return *backEnd;
}

HostValue HostBridge::call(HostType expected, std::string_view className,
                           std::string_view methodName, std::string_view signature,
                           std::span<const HostValue> arguments) {
    std::optional<JniSignature> parsed = JniSignature::parse(signature);
    if (!parsed) {
        log(LogLevel::Error, kTag,
            "unsupported signature, call skipped: " +
                describeMethod(className, methodName, signature));
        return defaultOf(expected);
    }
    if (!argumentsMatch(*parsed, arguments)) {
        log(LogLevel::Error, kTag,
            "arguments " + describeArguments(arguments) +
                " do not match the signature, call skipped: " +
                describeMethod(className, methodName, signature));
        return defaultOf(expected);
    }
    // Checked before the call, so a method whose result would be misread never runs and has no
    // side effects: callInt with "()Z" stops here.
    if (parsed->result != expected) {
        log(LogLevel::Error, kTag,
            std::string("result read as ") + hostTypeName(expected) +
                " but the signature returns " + hostTypeName(parsed->result) +
                ", call skipped: " + describeMethod(className, methodName, signature));
        return defaultOf(expected);
    }

    // HostCall only refers to the strings, the arguments and parsed, which live as long as this
    // call; a back end that needs them later must copy them.
    HostOutcome outcome =
        backEnd().callStatic(HostCall{className, methodName, signature, *parsed, arguments});
    switch (outcome.status) {
    case HostOutcome::Status::Unresolved:
        log(LogLevel::Error, kTag,
            "cannot resolve static host method: " +
                describeMethod(className, methodName, signature));
        return defaultOf(expected);
    case HostOutcome::Status::Failed:
        return defaultOf(expected);
    case HostOutcome::Status::Done:
        break;
    }
    // A registry handler may return any HostValue, whatever its signature says. An int 1 answered
    // for "()Z" is refused here, as is any value answered for a "V" method.
    if (outcome.value.type() != expected) {
        log(LogLevel::Error, kTag,
            std::string("host answered a ") + hostTypeName(outcome.value.type()) + " for a " +
                hostTypeName(expected) +
                " result, using the default: " + describeMethod(className, methodName, signature));
        return defaultOf(expected);
    }
    return outcome.value;
}

void HostBridge::callVoid(std::string_view className, std::string_view methodName,
                          std::string_view signature, std::initializer_list<HostValue> arguments) {
    (void)call(HostType::Void, className, methodName, signature, arguments);
}

std::string HostBridge::callString(std::string_view className, std::string_view methodName,
                                   std::string_view signature,
                                   std::initializer_list<HostValue> arguments) {
    // asString refers into the temporary HostValue; returning by value copies the text before that
    // temporary is destroyed.
    return call(HostType::String, className, methodName, signature, arguments).asString();
}

int HostBridge::callInt(std::string_view className, std::string_view methodName,
                        std::string_view signature, std::initializer_list<HostValue> arguments) {
    return call(HostType::Int, className, methodName, signature, arguments).asInt();
}

bool HostBridge::callBool(std::string_view className, std::string_view methodName,
                          std::string_view signature, std::initializer_list<HostValue> arguments) {
    return call(HostType::Bool, className, methodName, signature, arguments).asBool();
}

float HostBridge::callFloat(std::string_view className, std::string_view methodName,
                            std::string_view signature,
                            std::initializer_list<HostValue> arguments) {
    return call(HostType::Float, className, methodName, signature, arguments).asFloat();
}

} // namespace engine
