#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"

#include <string>
#include <string_view>

namespace engine {

class Node;

// Drives the engine without a window, for tests and the script driver.
//
// Construction resets the director, sets the frame size and the design resolution;
// destruction resets it again (scenes exit, everything is released), so each test starts
// from nothing. Only one driver should exist at a time.
//
// Time: step() advances one frame of the director's frame interval (1/60 s unless set);
// advance(seconds) steps whole frames and, for a remainder, one shorter frame, so the
// clock ends exactly `seconds` later.
//
// Input goes through the real dispatchers, at window points (pixels, origin top-left,
// y down). Node-based helpers aim at the centre of the node's world bounding box.
class HeadlessDriver {
public:
    explicit HeadlessDriver(Size frameSize = {720, 1280}, Size designSize = {720, 1280},
                            ResolutionPolicy policy = ResolutionPolicy::FixedWidth);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    [[nodiscard]] Director& director() const { return Director::instance(); }
    [[nodiscard]] Scene* runningScene() const { return director().runningScene(); }

    // -- time -------------------------------------------------------------------------
    void step();
    void step(float dt);
    void stepFrames(int frames);
    void advance(float seconds);
    // When on, each step first moves the wall clock (Clock's override, which must be set)
    // on by its dt, as a device's clock runs while frames pass. Off by default, so that a
    // test's clock stays where the test put it.
    void setClockFollowsTime(bool follows) { m_clockFollows = follows; }

    // -- touches (window pixels) ---------------------------------------------------------
    void touchDown(Vec2 windowPoint, int id = 0);
    void touchMove(Vec2 windowPoint, int id = 0);
    void touchUp(Vec2 windowPoint, int id = 0);
    void touchCancel(Vec2 windowPoint, int id = 0);
    // Down and up at the same point, `holdFrames` frames apart (0: no frame between).
    void tap(Vec2 windowPoint, int holdFrames = 0);
    // Down at `from`, `moves` moves evenly spaced to `to` with one frame after each, up at
    // `to`.
    void drag(Vec2 from, Vec2 to, int moves = 5);
    // The window point at the centre of the node's world bounding box.
    [[nodiscard]] static Vec2 windowPointOf(const Node& node);
    void tapNode(const Node& node, int holdFrames = 0);

    // -- keys ----------------------------------------------------------------------------
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    // Press then release.
    void pressKey(KeyCode key);

    // -- finding nodes -----------------------------------------------------------------
    // Follows a path of names separated by '/', each found depth-first below the previous
    // match, starting at the running scene; a segment "#N" matches tag N instead of a
    // name. nullptr when a segment is not found; `error` (if given) then says which.
    [[nodiscard]] Node* find(std::string_view path, std::string* error = nullptr) const;
    [[nodiscard]] static Node* findBelow(const Node& start, std::string_view path,
                                         std::string* error = nullptr);

    // One line per node, indented by depth: name, tag, z, position, size, visibility,
    // opacity. For dumps in scripts and failure messages.
    [[nodiscard]] static std::string describeTree(const Node& root);

private:
    void moveClock(float dt);

    bool m_clockFollows = false;
    double m_clockCarryMillis = 0; // the part of a millisecond not yet on the clock
};

} // namespace engine
