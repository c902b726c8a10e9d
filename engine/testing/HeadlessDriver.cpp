/*
 * Runs the shared director frame by frame without a window and feeds touches and keys straight to
 * its dispatchers. Timed calls end in step(dt), which moves the wall clock if asked and then runs
 * one frame. Input calls take effect at once, outside a frame, and the gestures are built from
 * them with steps in between. Node lookups walk the live scene tree by name or tag. The director
 * outlives the driver, so both constructor and destructor reset it.
 */
#include "engine/testing/HeadlessDriver.h"

#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace engine {

namespace {

// Steps shorter than this are rounding left-overs of advance(), not frames.
constexpr float kShortestStep = 1e-6f;

// Depth-first and in child order: a match deep below the first child wins over a direct second
// child. The start node itself is not tested.
Node* findTagBelow(const Node& start, int tag) {
    for (Node* child : start.children()) {
        if (child->tag() == tag) {
            return child;
        }
        if (Node* found = findTagBelow(*child, tag)) {
            return found;
        }
    }
    return nullptr;
}

void describe(const Node& node, int depth, std::string& out) {
    char line[256];
    Vec2 p = node.position();
    Size s = node.contentSize();
    // The width argument pads an empty string to make the indentation, so depth 2 gives four
    // spaces.
    std::snprintf(line, sizeof line, "%*s\"%s\" tag %d z %d pos (%g, %g) size (%g x %g)%s op %d\n",
                  depth * 2, "", node.name().c_str(), node.tag(), node.localZOrder(),
                  static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(s.width),
                  static_cast<double>(s.height), node.isVisible() ? "" : " hidden", node.opacity());
    out += line;
    for (const Node* child : node.children()) {
        describe(*child, depth + 1, out);
    }
}

// Built in a fresh string: assigning a chain of + to *error trips a GCC 12 -Wrestrict
// false alarm in release builds.
void setError(std::string* error, std::initializer_list<std::string_view> parts) {
    // Callers that only want the null result pass no error string.
    if (error == nullptr) {
        return;
    }
    std::string message;
    for (std::string_view part : parts) {
        message.append(part);
    }
    *error = std::move(message);
}

} // namespace

// The reset comes first, so nothing it does can undo the sizes set after it.
HeadlessDriver::HeadlessDriver(Size frameSize, Size designSize, ResolutionPolicy policy) {
    Director& d = director();
    d.reset();
    d.setFrameSize(frameSize);
    d.setDesignResolution(designSize, policy);
}

HeadlessDriver::~HeadlessDriver() {
    director().reset();
}

void HeadlessDriver::step() {
    step(director().frameInterval());
}

void HeadlessDriver::step(float dt) {
    // The clock moves before the frame, so code running in the frame already reads the new time.
    moveClock(dt);
    director().stepFrame(dt);
}

void HeadlessDriver::moveClock(float dt) {
    if (!m_clockFollows) {
        return;
    }
    // The clock takes whole milliseconds, so the fraction is carried over instead of lost. With
    // steps of 1/60 s it moves by 16, 17 and 17 ms, which is 50 ms after three frames.
    m_clockCarryMillis += static_cast<double>(dt) * 1000.0;
    const double whole = std::floor(m_clockCarryMillis);
    m_clockCarryMillis -= whole;
    Clock::advanceOverride(static_cast<std::int64_t>(whole));
}

void HeadlessDriver::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        step();
    }
}

void HeadlessDriver::advance(float seconds) {
    // Counting down in double keeps rounding errors small over many frames. At 1/60 s,
    // advance(0.04) runs two whole frames and one of about 0.0067 s. The tolerance lets a
    // remainder a hair below a frame run as a whole one; `left` then ends just below zero and no
    // extra step follows.
    const double interval = director().frameInterval();
    double left = seconds;
    while (left >= interval - kShortestStep) {
        step();
        left -= interval;
    }
    if (left > kShortestStep) {
        step(static_cast<float>(left));
    }
}

void HeadlessDriver::touchDown(Vec2 windowPoint, int id) {
    director().touchDispatcher().touchBegan(id, windowPoint);
}

void HeadlessDriver::touchMove(Vec2 windowPoint, int id) {
    director().touchDispatcher().touchMoved(id, windowPoint);
}

void HeadlessDriver::touchUp(Vec2 windowPoint, int id) {
    director().touchDispatcher().touchEnded(id, windowPoint);
}

void HeadlessDriver::touchCancel(Vec2 windowPoint, int id) {
    director().touchDispatcher().touchCancelled(id, windowPoint);
}

void HeadlessDriver::tap(Vec2 windowPoint, int holdFrames) {
    // Uses the default touch id 0, and runs no frame after the release.
    touchDown(windowPoint);
    stepFrames(holdFrames);
    touchUp(windowPoint);
}

void HeadlessDriver::drag(Vec2 from, Vec2 to, int moves) {
    touchDown(from);
    for (int i = 1; i <= moves; ++i) {
        // With 5 moves t runs 0.2, 0.4 up to 1, so the last move lands on `to` before the release.
        // With 0 moves the loop, and its division, is skipped and only down and up are sent.
        float t = static_cast<float>(i) / static_cast<float>(moves);
        touchMove(from + (to - from) * t);
        step();
    }
    touchUp(to);
}

Vec2 HeadlessDriver::windowPointOf(const Node& node) {
    Rect box = node.worldBoundingBox();
    return Director::instance().designToWindow(Vec2{box.midX(), box.midY()});
}

void HeadlessDriver::tapNode(const Node& node, int holdFrames) {
    // The point is taken once, before the touch: a node that moves during the held frames is still
    // released at its old place.
    tap(windowPointOf(node), holdFrames);
}

void HeadlessDriver::keyDown(KeyCode key) {
    director().keyDispatcher().keyPressed(key);
}

void HeadlessDriver::keyUp(KeyCode key) {
    director().keyDispatcher().keyReleased(key);
}

void HeadlessDriver::pressKey(KeyCode key) {
    // No frame runs between the two events.
    keyDown(key);
    keyUp(key);
}

Node* HeadlessDriver::find(std::string_view path, std::string* error) const {
    Scene* scene = runningScene();
    if (scene == nullptr) {
        if (error != nullptr) {
            *error = "no scene is running";
        }
        return nullptr;
    }
    return findBelow(*scene, path, error);
}

// Each segment settles on its first match and never goes back: if that node lacks the next
// segment, the search fails even when a later node of the same name has it. `error` is written
// only on failure.
Node* HeadlessDriver::findBelow(const Node& start, std::string_view path, std::string* error) {
    const Node* current = &start;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view segment = path.substr(begin, end - begin);
        begin = end + 1;
        // Leading, trailing and doubled slashes are ignored, so "/a//b/" equals "a/b" and an empty
        // path returns the start node.
        if (segment.empty()) {
            continue;
        }
        Node* next = nullptr;
        if (segment.front() == '#') {
            int tag = 0;
            auto digits = segment.substr(1);
            auto [rest, status] =
                std::from_chars(digits.data(), digits.data() + digits.size(), tag);
            // The whole rest of the segment must be a number that fits an int: "#7" and "#-1"
            // pass, while "#", "#7x" and an overflowing number are errors.
            if (status != std::errc{} || rest != digits.data() + digits.size()) {
                setError(error, {"bad tag segment \"", segment, "\" in \"", path, "\""});
                return nullptr;
            }
            next = findTagBelow(*current, tag);
        } else {
            next = current->findDescendant(segment);
        }
        if (next == nullptr) {
            setError(error, {"\"", segment, "\" not found below \"", current->name(), "\" (path \"",
                             path, "\")"});
            return nullptr;
        }
        current = next;
    }
    // Only the start node was handed in as const; it comes back itself when the path has no
    // segments.
    return const_cast<Node*>(current);
}

std::string HeadlessDriver::describeTree(const Node& root) {
    std::string out;
    describe(root, 0, out);
    return out;
}

} // namespace engine
