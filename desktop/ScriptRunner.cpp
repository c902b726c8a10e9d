/*
 * Plays a parsed script against a headless game. run() first checks the host steps, then launches
 * the game through start() and passes the steps to execute() one by one until one fails. m_run
 * holds the current game and m_audio the sound recorder installed for it; a restart step replaces
 * both in the middle of the script. Failures go to the error stream with the step's line number,
 * dumps to the output stream.
 */
#include "desktop/ScriptRunner.h"

#include "desktop/NativeCallbacks.h"
#include "desktop/SceneQuery.h"
#include "desktop/SimulatedHost.h"
#include "engine/audio/SilentAudio.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Clock.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/storage/Settings.h"
#include "engine/testing/HeadlessDriver.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <ostream>

namespace desktop {

namespace {

using Kind = ScriptStep::Kind;
using engine::HostType;
using engine::HostValue;

// Nothing comes back when the word does not fit the type. Numbers must use up the whole word, so
// "5x" and "5.0" are no Int, and a value too large for the type is refused through `status`. Bool
// knows just the words "true" and "false". Void can hold no value, so it refuses each word.
std::optional<HostValue> convert(const std::string& word, HostType type) {
    switch (type) {
    case HostType::String:
        return HostValue(word);
    case HostType::Int: {
        int value = 0;
        auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (status != std::errc{} || end != word.data() + word.size()) {
            return std::nullopt;
        }
        return HostValue(value);
    }
    case HostType::Float: {
        float value = 0;
        auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (status != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return HostValue(value);
    }
    case HostType::Bool:
        if (word == "true" || word == "false") {
            return HostValue(word == "true");
        }
        return std::nullopt;
    case HostType::Void:
        break;
    }
    return std::nullopt;
}

// The arguments of a `host` step typed by the callback's parameters.
std::optional<std::vector<HostValue>> hostArguments(const ScriptStep& step,
                                                    const NativeCallbacks::Callback& callback,
                                                    std::string& error) {
    // Runs twice for a step: in check(), where only the message matters, and in execute(), where
    // the values are delivered. The parser guarantees names[0], so the subtraction below cannot
    // wrap.
    const std::string& name = step.names[0];
    std::size_t given = step.names.size() - 1;
    if (given != callback.parameters.size()) {
        error = "\"" + name + "\" takes " + std::to_string(callback.parameters.size()) +
                " argument(s), not " + std::to_string(given);
        return std::nullopt;
    }
    std::vector<HostValue> arguments;
    for (std::size_t i = 0; i < given; ++i) {
        // Shifted by one because names[0] is the callback: parameter 0 is read from names[1] and
        // called argument 1 in the message.
        auto value = convert(step.names[i + 1], callback.parameters[i]);
        if (!value) {
            error = "argument " + std::to_string(i + 1) + " of \"" + name + "\": \"" +
                    step.names[i + 1] + "\" is not a " +
                    engine::hostTypeName(callback.parameters[i]);
            return std::nullopt;
        }
        arguments.push_back(std::move(*value));
    }
    return arguments;
}

// Meant for reading in messages and in the heading of a tree dump. A name with blanks gets no
// quotes back, so the result cannot be split into the same path again.
std::string pathText(const std::vector<std::string>& path) {
    std::string out;
    for (const std::string& part : path) {
        out += (out.empty() ? "" : " ") + part;
    }
    return out;
}

// Equal text matches at once; otherwise both sides must be complete numbers of the same value. So
// "1.50" matches "1.5", while "abc" and "abd" do not match. The numbers are compared without
// tolerance: "0.1" is not "0.1001".
bool sameValue(const std::string& stored, const std::string& expected) {
    if (stored == expected) {
        return true;
    }
    double a = 0;
    double b = 0;
    auto [endA, statusA] = std::from_chars(stored.data(), stored.data() + stored.size(), a);
    auto [endB, statusB] = std::from_chars(expected.data(), expected.data() + expected.size(), b);
    return statusA == std::errc{} && statusB == std::errc{} &&
           endA == stored.data() + stored.size() && endB == expected.data() + expected.size() &&
           a == b;
}

// There is no default label, so a compiler that checks switches over enums can point out a call
// without a name. The "?" serves a value outside the listed ones.
const char* soundCallName(engine::SilentAudio::Call call) {
    using Call = engine::SilentAudio::Call;
    switch (call) {
    case Call::PreloadMusic:
        return "preload music";
    case Call::PlayMusic:
        return "play music";
    case Call::StopMusic:
        return "stop music";
    case Call::PreloadEffect:
        return "preload effect";
    case Call::PlayEffect:
        return "play effect";
    case Call::StopEffect:
        return "stop effect";
    case Call::StopAllEffects:
        return "stop all effects";
    }
    return "?";
}

} // namespace

// The settings are the runner's own copy because start() changes them; the host, the callbacks and
// both streams are only referenced.
ScriptRunner::ScriptRunner(RunSettings settings, SimulatedHost& host,
                           const NativeCallbacks& callbacks, std::ostream& out, std::ostream& err)
    : m_settings(std::move(settings)), m_host(host), m_callbacks(callbacks), m_out(out),
      m_err(err) {}

// When the first launch fails, run() returns with that run still in m_run; it is destroyed here or
// by the next start().
ScriptRunner::~ScriptRunner() = default;

// Goes through the whole script before the game exists, so a wrong host step near the end is found
// before the first step takes effect. execute() relies on it: it uses the result of find() without
// a null test. Only the first problem is reported.
bool ScriptRunner::check(const Script& script) {
    for (const ScriptStep& step : script.steps) {
        if (step.kind != Kind::Host) {
            continue;
        }
        const auto* callback = m_callbacks.find(step.names[0]);
        std::string error;
        if (callback == nullptr) {
            error = "the game has no native callback \"" + step.names[0] + "\"";
        } else {
            (void)hostArguments(step, *callback, error);
        }
        if (!error.empty()) {
            m_err << "line " << step.line << ": " << error << '\n';
            return false;
        }
    }
    return true;
}

bool ScriptRunner::start() {
    // The old run must be gone before its successor is built. Assigning the new pointer alone
    // would construct the second GameRun while the first still existed, and the sound recorder
    // would be exchanged under a live game.
    m_run.reset();
    m_audio = &engine::SilentAudio::install();
    m_run = std::make_unique<GameRun>(m_settings, m_host);
    // A restart opens the game again; only the first launch goes straight to a level.
    m_settings.level.reset();
    if (!m_run->ok()) {
        m_err << "the game did not start: " << m_run->error() << '\n';
        return false;
    }
    return true;
}

// BadScript means that nothing was launched. A game that does not start counts as
// ExpectationFailed, like a failed step. Once steps have begun, the game is closed before the
// result is returned.
ScriptRunner::Result ScriptRunner::run(const Script& script) {
    if (!check(script)) {
        return BadScript;
    }
    if (!start()) {
        return ExpectationFailed;
    }
    for (const ScriptStep& step : script.steps) {
        if (!execute(step)) {
            m_run.reset();
            return ExpectationFailed;
        }
    }
    m_run.reset();
    return Completed;
}

// The result is false in every case, so that execute() can return it directly.
bool ScriptRunner::fail(const ScriptStep& step, const std::string& message) {
    m_err << "line " << step.line << ": " << message << '\n';
    return false;
}

// Turns seconds into whole frames by rounding: 0.5 s gives 30. A positive time too short to round
// up, such as 0.001 s (0.06 of a frame), still runs one frame, and 0 runs none.
void ScriptRunner::frames(double seconds) {
    long count = std::lround(seconds / kFrameSeconds);
    if (count == 0 && seconds > 0) {
        count = 1;
    }
    for (long i = 0; i < count; ++i) {
        m_run->frame(kFrameSeconds);
    }
}

bool ScriptRunner::execute(const ScriptStep& step) {
    // Fetched anew for each step, so no reference is carried over a restart.
    engine::Director& director = engine::Director::instance();
    std::string error;
    switch (step.kind) {
    case Kind::Wait:
        frames(step.numbers[0]);
        return true;
    case Kind::Tap: {
        engine::Node* node = findNode(step.names, error);
        if (node == nullptr) {
            return fail(step, "tap " + pathText(step.names) + ": " + error);
        }
        // findNode also returns hidden nodes, so visibility needs its own test here.
        if (!node->isVisibleInTree()) {
            return fail(step, "tap " + pathText(step.names) + ": the node is hidden");
        }
        engine::Vec2 point = engine::HeadlessDriver::windowPointOf(*node);
        // Both touches are sent without a frame between them or after them. Whatever needs game
        // time to show its effect needs a `wait` step next.
        director.touchDispatcher().touchBegan(0, point);
        director.touchDispatcher().touchEnded(0, point);
        return true;
    }
    case Kind::Touch: {
        engine::Vec2 point{static_cast<float>(step.numbers[0]),
                           static_cast<float>(step.numbers[1])};
        director.touchDispatcher().touchBegan(0, point);
        director.touchDispatcher().touchEnded(0, point);
        return true;
    }
    case Kind::Drag: {
        engine::Vec2 from{static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1])};
        engine::Vec2 to{static_cast<float>(step.numbers[2]), static_cast<float>(step.numbers[3])};
        // At least one move, so the division below never meets a zero count and the touch gets to
        // the end point. Unlike `wait 0`, a drag of 0 seconds therefore runs one frame.
        long count = std::max(1L, std::lround(step.numbers[4] / kFrameSeconds));
        director.touchDispatcher().touchBegan(0, from);
        // Starts at 1 because touchBegan has already reported the start. With 0.5 s there are 30
        // moves: i = 15 lies halfway, and i = 30 gives t = 1, the end point.
        for (long i = 1; i <= count; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(count);
            director.touchDispatcher().touchMoved(0, from + (to - from) * t);
            m_run->frame(kFrameSeconds);
        }
        director.touchDispatcher().touchEnded(0, to);
        return true;
    }
    case Kind::Back:
        director.keyDispatcher().keyPressed(engine::KeyCode::Back);
        director.keyDispatcher().keyReleased(engine::KeyCode::Back);
        return true;
    case Kind::Host: {
        // check() has made sure that the callback exists. `error` is filled by the conversion or
        // by the delivery, whichever fails.
        auto arguments = hostArguments(step, *m_callbacks.find(step.names[0]), error);
        if (!arguments || !m_host.deliver(step.names[0], *arguments, error)) {
            return fail(step, error);
        }
        return true;
    }
    case Kind::ClockAdvance:
        // The clock counts milliseconds: 1.5 s becomes 1500, and less than half a millisecond
        // rounds to 0. No frame runs in either clock step.
        engine::Clock::advanceOverride(std::llround(step.numbers[0] * 1000));
        return true;
    case Kind::ClockSet:
        engine::Clock::setOverrideMillis(std::llround(step.numbers[0] * 1000));
        return true;
    case Kind::Background:
    case Kind::Foreground:
        m_run->setFocused(step.kind == Kind::Foreground);
        return true;
    case Kind::Restart:
        // start() prints why the game did not start; fail() adds the script line.
        return start() || fail(step, "restart failed");
    case Kind::ExpectPresent:
        if (findNode(step.names, error) == nullptr) {
            return fail(step, "expected " + pathText(step.names) + " to be present: " + error);
        }
        return true;
    case Kind::ExpectMissing:
        // This also holds when a parent on the path is not found or no scene runs, since findNode
        // returns nullptr for those too.
        if (findNode(step.names, error) != nullptr) {
            return fail(step,
                        "expected " + pathText(step.names) + " to be missing, but it is there");
        }
        return true;
    case Kind::ExpectShown:
    case Kind::ExpectHidden: {
        engine::Node* node = findNode(step.names, error);
        const bool shown = step.kind == Kind::ExpectShown;
        // A node that is not there fails `hidden` as well as `shown`; only `missing` accepts its
        // absence.
        if (node == nullptr) {
            return fail(step, "expected " + pathText(step.names) + " to be " +
                                  (shown ? "shown" : "hidden") + ": " + error);
        }
        if (node->isVisibleInTree() != shown) {
            return fail(step, "expected " + pathText(step.names) + " to be " +
                                  (shown ? "shown, but it is hidden" : "hidden, but it shows"));
        }
        return true;
    }
    case Kind::ExpectText: {
        engine::Node* node = findNode(step.names, error);
        if (node == nullptr) {
            return fail(step, "expected text of " + pathText(step.names) + ": " + error);
        }
        // The text is read before visibility is tested, so that the message for a hidden node can
        // quote it. The comparison is exact, with none of the number matching that settings get.
        auto text = nodeText(*node);
        if (!text) {
            return fail(step, pathText(step.names) + " shows no text");
        }
        if (!node->isVisibleInTree()) {
            return fail(step, pathText(step.names) + " is hidden (its text is \"" + *text + "\")");
        }
        if (*text != step.text) {
            return fail(step, pathText(step.names) + " shows \"" + *text + "\", expected \"" +
                                  step.text + "\"");
        }
        return true;
    }
    case Kind::ExpectSetting: {
        const std::string& key = step.names[0];
        // A key that is found decides the step inside the loop, so getting past the loop means the
        // key is not stored.
        for (const auto& entry : engine::Settings::instance().entries()) {
            if (entry.key == key) {
                if (!sameValue(entry.value, step.text)) {
                    return fail(step, "setting \"" + key + "\" is \"" + entry.value +
                                          "\", expected \"" + step.text + "\"");
                }
                return true;
            }
        }
        return fail(step, "setting \"" + key + "\" is not stored, expected \"" + step.text + "\"");
    }
    case Kind::ExpectUnset:
        if (engine::Settings::instance().contains(step.names[0])) {
            return fail(step, "setting \"" + step.names[0] + "\" is stored, expected it unset");
        }
        return true;
    case Kind::DumpTree: {
        engine::Node* node =
            step.names.empty() ? director.runningScene() : findNode(step.names, error);
        if (node == nullptr) {
            // findNode is not called for an empty path, so an empty `error` here means that the
            // running scene itself was null.
            return fail(step, "dump tree " + pathText(step.names) + ": " +
                                  (error.empty() ? "no scene is running" : error));
        }
        m_out << "== tree" << (step.names.empty() ? "" : " ") << pathText(step.names) << '\n'
              << describeNodeTree(*node);
        return true;
    }
    case Kind::DumpStore:
        m_out << "== store\n";
        for (const auto& entry : engine::Settings::instance().entries()) {
            m_out << entry.key << " " << engine::settingsTypeName(entry.type) << " " << entry.value
                  << '\n';
        }
        return true;
    case Kind::DumpHost:
        m_out << "== host\n";
        for (const std::string& line : m_host.takeLog()) {
            m_out << line << '\n';
        }
        return true;
    case Kind::DumpSounds:
        m_out << "== sounds\n";
        for (const auto& record : m_audio->calls()) {
            m_out << soundCallName(record.call);
            if (!record.path.empty()) {
                m_out << " " << record.path;
            }
            // The loop mark is printed for the two play calls alone, and an id only when it is not
            // 0. A line can read "play effect PATH loop id 3".
            if (record.call == engine::SilentAudio::Call::PlayMusic ||
                record.call == engine::SilentAudio::Call::PlayEffect) {
                m_out << (record.loop ? " loop" : "");
            }
            if (record.id != 0) {
                m_out << " id " << record.id;
            }
            m_out << '\n';
        }
        // Cleared once printed, so a later dump lists the calls made after this one.
        m_audio->clearCalls();
        return true;
    case Kind::Screenshot: {
        std::filesystem::path file(step.text);
        std::error_code ignored;
        // A bare file name has no folder to make. Trouble in making one is not reported by itself;
        // the step's result rests on whether takeScreenshot succeeds.
        if (file.has_parent_path()) {
            std::filesystem::create_directories(file.parent_path(), ignored);
        }
        if (!engine::takeScreenshot(file)) {
            return fail(step, "screenshot \"" + step.text + "\" was not written");
        }
        return true;
    }
    }
    // Each case above returns by itself; this line covers a value outside the enumerators.
    return true;
}

} // namespace desktop
