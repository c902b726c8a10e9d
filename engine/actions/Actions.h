#pragma once

// The actions in one include, with short factory functions for building them:
//
//   using namespace engine::actions;
//   panel->runAction(sequence({delay(0.1f), ease(scaleTo(0.3f, 1.0f), Easing::backOut()),
//                              call([this] { showFinish(); })}));
//   label->runAction(tagged(repeatForever(sequence({delay(0.01f), call(countStep)})), 121));
//
// Every function returns a new autoreleased action (the node that runs it, or the
// composite that holds it, retains it), or nullptr with a log line for bad arguments
// (a negative duration, fewer than one jump, a missing action). Composites skip null
// parts with a log line, so a failed create shows up in the log rather than as a crash.
// Units: seconds, design units in the parent's space, degrees clockwise, opacity 0..255.

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/CurveAction.h"
#include "engine/actions/DelayAction.h"
#include "engine/actions/EasedAction.h"
#include "engine/actions/Easing.h"
#include "engine/actions/FadeAction.h"
#include "engine/actions/IntervalAction.h"
#include "engine/actions/JumpAction.h"
#include "engine/actions/MoveAction.h"
#include "engine/actions/ParallelAction.h"
#include "engine/actions/RemoveSelfAction.h"
#include "engine/actions/RepeatAction.h"
#include "engine/actions/RepeatForeverAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/actions/ScaleAction.h"
#include "engine/actions/SequenceAction.h"
#include "engine/actions/VisibilityAction.h"

#include <functional>
#include <initializer_list>

namespace engine::actions {

// -- position (these add up when run together, see PathAction) -------------------------
inline MoveAction* moveTo(float seconds, Vec2 point) {
    return MoveAction::create(seconds, Goal::Absolute, point);
}
inline MoveAction* moveBy(float seconds, Vec2 offset) {
    return MoveAction::create(seconds, Goal::Relative, offset);
}
// Also to a depth (positionZ) or by a depth change.
inline MoveAction* moveTo(float seconds, Vec2 point, float depth) {
    return MoveAction::create(seconds, Goal::Absolute, point, depth);
}
inline MoveAction* moveBy(float seconds, Vec2 offset, float depthChange) {
    return MoveAction::create(seconds, Goal::Relative, offset, depthChange);
}
inline JumpAction* jumpTo(float seconds, Vec2 point, float height, int jumps) {
    return JumpAction::create(seconds, Goal::Absolute, point, height, jumps);
}
inline JumpAction* jumpBy(float seconds, Vec2 offset, float height, int jumps) {
    return JumpAction::create(seconds, Goal::Relative, offset, height, jumps);
}
// Control points and end in the parent's space.
inline CurveAction* bezierTo(float seconds, Vec2 control1, Vec2 control2, Vec2 end) {
    return CurveAction::create(seconds, Goal::Absolute, control1, control2, end);
}
// Control points and end as offsets from the start.
inline CurveAction* bezierBy(float seconds, Vec2 control1, Vec2 control2, Vec2 end) {
    return CurveAction::create(seconds, Goal::Relative, control1, control2, end);
}

// -- rotation, scale, opacity, visibility ----------------------------------------------
// The shortest way to the angle.
inline RotateAction* rotateTo(float seconds, float degrees) {
    return RotateAction::create(seconds, Goal::Absolute, degrees);
}
inline RotateAction* rotateBy(float seconds, float degrees) {
    return RotateAction::create(seconds, Goal::Relative, degrees);
}
inline ScaleAction* scaleTo(float seconds, float scale) {
    return ScaleAction::create(seconds, Goal::Absolute, scale, scale);
}
inline ScaleAction* scaleTo(float seconds, float scaleX, float scaleY) {
    return ScaleAction::create(seconds, Goal::Absolute, scaleX, scaleY);
}
// Multiplies the start scale.
inline ScaleAction* scaleBy(float seconds, float factor) {
    return ScaleAction::create(seconds, Goal::Relative, factor, factor);
}
inline ScaleAction* scaleBy(float seconds, float factorX, float factorY) {
    return ScaleAction::create(seconds, Goal::Relative, factorX, factorY);
}
inline FadeAction* fadeTo(float seconds, unsigned char opacity) {
    return FadeAction::create(seconds, opacity);
}
inline FadeAction* fadeIn(float seconds) {
    return FadeAction::create(seconds, 255);
}
inline FadeAction* fadeOut(float seconds) {
    return FadeAction::create(seconds, 0);
}
inline VisibilityAction* show() {
    return VisibilityAction::create(true);
}
inline VisibilityAction* hide() {
    return VisibilityAction::create(false);
}

// -- time and calls ---------------------------------------------------------------------
inline DelayAction* delay(float seconds) {
    return DelayAction::create(seconds);
}
inline CallAction* call(CallAction::Function function) {
    return CallAction::create(std::move(function));
}
// The function receives the node the action runs on.
inline CallAction* callWithNode(CallAction::NodeFunction function) {
    return CallAction::createWithNode(std::move(function));
}
// Removes the node from its parent with cleanup (its actions stop).
inline RemoveSelfAction* removeSelf() {
    return RemoveSelfAction::create();
}

// -- composition ------------------------------------------------------------------------
inline SequenceAction* sequence(std::initializer_list<IntervalAction*> parts) {
    return SequenceAction::create(parts);
}
// All parts at once; lasts as long as the longest.
inline ParallelAction* together(std::initializer_list<IntervalAction*> parts) {
    return ParallelAction::create(parts);
}
inline RepeatAction* repeat(IntervalAction* action, unsigned times) {
    return RepeatAction::create(action, times);
}
inline RepeatForeverAction* repeatForever(IntervalAction* action) {
    return RepeatForeverAction::create(action);
}
inline EasedAction* ease(IntervalAction* action, Easing easing) {
    return EasedAction::create(action, easing);
}
// Sets the tag and returns the action, for building and tagging in one expression.
template <class A> A* tagged(A* action, int tag) {
    if (action != nullptr) {
        action->setTag(tag);
    }
    return action;
}

} // namespace engine::actions
