/*
 * Plays the shared effects of the result dialogs and keeps the time for the repeated ones. The
 * armature functions register the animation files, create the armature, place it and start a
 * single run; looping comes from a handler that starts the next run when one completes. Card
 * bursts and fireworks are children of the panel they are given, with window positions converted
 * to its space. Timers only reports what is due in a step, leaving the launches to its caller.
 */
#include "dialogs/Celebration.h"

#include "dialogs/CardArt.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"

#include <optional>
#include <utility>

using namespace engine::actions;

namespace celebration {

namespace {

constexpr const char* kMovement = "Animation1";
constexpr float kRepeatPause = 2.0f;
constexpr int kCopiesPerBurst = 10;

// Runs ahead of each armature creation in these functions, so callers need no set-up call of their
// own.
void registerFiles() {
    engine::AnimationLibrary& animations = engine::AnimationLibrary::instance();
    for (const char* file : {kFantasticFile, kTryFile, kFireworkFile}) {
        animations.registerFile(file);
    }
}

} // namespace

engine::Armature* addRepeatingArmature(engine::Node* node, const char* name, float delay,
                                       engine::MovementEventHandler handler) {
    if (node == nullptr) {
        return nullptr;
    }
    registerFiles();
    engine::Armature* armature = engine::Armature::create(name);
    if (armature == nullptr) {
        return nullptr;
    }
    const engine::Size size = node->contentSize();
    armature->setPosition(size.width / 2, size.height / 2);
    // The handler is in place before the first play, so it can receive the events of the very
    // first run.
    armature->animation().setMovementEventHandler(std::move(handler));
    node->addChild(armature, 2);
    armature->runAction(sequence({engine::actions::delay(delay), call([armature] {
                                      armature->animation().play(kMovement, std::nullopt, false);
                                  })}));
    return armature;
}

engine::Armature* addRepeatingArmature(engine::Node* node, const char* name, float delay) {
    return addRepeatingArmature(node, name, delay,
                                [](engine::Armature* armature, engine::MovementEventType type,
                                   const std::string&) { repeatAfterPause(armature, type); });
}

void repeatAfterPause(engine::Armature* armature, engine::MovementEventType type) {
    // Called for every movement event, but only a completed run leads to the pause. Reacting to
    // others would hide the armature in mid-run.
    if (type != engine::MovementEventType::Complete || armature == nullptr) {
        return;
    }
    armature->setVisible(false);
    armature->runAction(sequence({engine::actions::delay(kRepeatPause), show(), call([armature] {
                                      armature->animation().play(kMovement, std::nullopt, false);
                                  })}));
}

void launchCardBurst(engine::Node* panel) {
    const engine::Size window = engine::Director::instance().visibleSize();
    // The sign of this one draw links the start to the direction of travel. In a window 640 wide,
    // -120 starts the cards at x = 200 and sends them 350 to 500 to the left; zero counts as
    // right.
    const int z = engine::randomInt(-200, 200);
    const engine::Vec2 start = panel->convertToNodeSpace(
        {window.width / 2 + static_cast<float>(z), window.height / 2 + 315});
    const int dx = z < 0 ? engine::randomInt(-500, -350) : engine::randomInt(350, 500);
    const int dy = engine::randomInt(-1240, -940);
    const int face = engine::randomInt(1, 13);
    const int suit = engine::randomInt(1, 4);

    for (int i = 1; i <= kCopiesPerBurst; ++i) {
        // Opacity falls by a tenth per copy, from 255 for the first to about 25 for the tenth.
        // Rank and suit were drawn before the loop, so all copies show the same card.
        engine::Node* card = CardArt::createCard(
            face, suit, static_cast<unsigned char>((1.1f - 0.1f * static_cast<float>(i)) * 255));
        // Later copies would ask the same factory for the same card, so the burst stops at the
        // first failure.
        if (card == nullptr) {
            return;
        }
        // The z-order runs from 89 down to 80, which keeps the brighter leading copies above the
        // fainter ones behind them.
        panel->addChild(card, 90 - i);
        card->setPosition(start);
        const engine::Vec2 offset{static_cast<float>(dx), static_cast<float>(dy)};
        // Each copy starts 0.03 s after the one before, from 0.03 s to 0.3 s, and this lag forms
        // the trail. The move supplies all the travel; the jump has no displacement of its own and
        // only adds two hops of height 300.
        card->runAction(sequence({engine::actions::delay(0.03f * static_cast<float>(i)),
                                  together({ease(moveBy(3.0f, offset), engine::Easing::sineIn()),
                                            jumpBy(3.0f, {0, 0}, 300, 2)}),
                                  removeSelf()}));
        // A separate action, timed from the launch and not from the copy's own start, so all
        // copies rise together whatever their lag.
        card->runAction(
            sequence({engine::actions::delay(1.0f), call([card] { card->setLocalZOrder(101); })}));
    }
}

engine::Armature* launchFirework(engine::Node* panel, engine::MovementEventHandler onEnd) {
    registerFiles();
    engine::Armature* armature = engine::Armature::create(kFirework);
    if (armature == nullptr) {
        return nullptr;
    }
    const engine::Size window = engine::Director::instance().visibleSize();
    // The margins keep the firework's position away from the edges: a 640 by 960 window gives x
    // from 100 to 540 and y from 560 to 860.
    const int x = engine::randomInt(100, static_cast<int>(window.width - 100));
    const int y = engine::randomInt(static_cast<int>(window.height - 400),
                                    static_cast<int>(window.height - 100));
    armature->setPosition(
        panel->convertToNodeSpace({static_cast<float>(x), static_cast<float>(y)}));
    panel->addChild(armature, 21);
    armature->animation().setMovementEventHandler(std::move(onEnd));
    // A draw of 1 has no case and keeps this colour, so each of the five has an equal chance.
    const char* colour = "qingse";
    switch (engine::randomInt(1, 5)) {
    case 2:
        colour = "honse";
        break;
    case 3:
        colour = "huangse";
        break;
    case 4:
        colour = "lvse";
        break;
    case 5:
        colour = "zise";
        break;
    default:
        break;
    }
    armature->animation().play(colour, std::nullopt, false);
    return armature;
}

// Each effect is due at most once per step, however long the step, because its timer returns to
// zero and drops the excess. With no opening delay and steps of 0.25 s, the firework is due on the
// third step (0.75 > 0.7) and the cards on the fifth, since exactly 1.0 is not enough. An opening
// delay of 0.5 s moves the cards to the seventh.
Timers::Due Timers::step(float dt) {
    Due due;
    m_cards += dt;
    if (m_cards > kCardInterval) {
        m_cards = 0;
        due.cards = true;
    }
    if (m_fireworks + dt > kFireworkInterval) {
        m_fireworks = 0;
        due.firework = true;
    } else {
        m_fireworks += dt;
    }
    return due;
}

} // namespace celebration
