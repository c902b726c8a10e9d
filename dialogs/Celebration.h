#pragma once

#include "engine/animation/ArmatureAnimation.h"

namespace engine {
class Armature;
class Node;
} // namespace engine

// The effects the result dialogs share: the looping title and picture animations, and the
// celebration of a won level (bursts of flying cards and fireworks).
namespace celebration {

// Animation files of the armatures below.
inline constexpr const char* kFantasticFile = "animation/fantisticdonghua/fantisticdonghua.csb";
inline constexpr const char* kTryFile = "animation/trydonghua/trydonghua.csb";
inline constexpr const char* kFireworkFile = "animation/yanhuabaozha.csb";
inline constexpr const char* kFantastic = "fantisticdonghua";
inline constexpr const char* kTry = "trydonghua";
inline constexpr const char* kFirework = "yanhuabaozha";

// The armature `name` centred on `node` at z-order 2, playing "Animation1" once `delay`
// seconds from now; `handler` gets its movement events. nullptr when either is missing.
engine::Armature* addRepeatingArmature(engine::Node* node, const char* name, float delay,
                                       engine::MovementEventHandler handler);
// The same with repeatAfterPause as its handler.
engine::Armature* addRepeatingArmature(engine::Node* node, const char* name, float delay);
// After a completed run: hidden, and 2 s later shown and played again from its first frame.
void repeatAfterPause(engine::Armature* armature, engine::MovementEventType type);

// Ten face-up copies of one random card leave a random point above the middle of the window
// (in `panel`'s space), fading along the trail, and jump twice over 3 s toward the side away
// from the middle before they remove themselves; 1 s in they rise above the panel's content
// (z-order 101). Draws from the engine's shared generator: start, travel, rank, suit.
void launchCardBurst(engine::Node* panel);
// A firework of a random colour at a random point of the upper window, on `panel` at z-order
// 21, playing once; `onEnd` gets its movement events (it removes the firework). nullptr when
// the armature cannot be made.
engine::Armature* launchFirework(engine::Node* panel, engine::MovementEventHandler onEnd);

// The rhythm of a celebration: a card burst each time more than 1 s has gathered, a firework
// each time the gathered time would pass 0.7 s (the excess is dropped). Timers start at
// minus the opening delay, so the first burst comes 1 s after the dialog shows.
class Timers {
public:
    explicit Timers(float openingDelay = 0) : m_cards(-openingDelay), m_fireworks(-openingDelay) {}

    struct Due {
        bool cards = false;
        bool firework = false;
    };
    Due step(float dt);

    static constexpr float kCardInterval = 1.0f;
    static constexpr float kFireworkInterval = 0.7f;

private:
    float m_cards;
    float m_fireworks;
};

} // namespace celebration
