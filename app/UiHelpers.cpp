/*
 * Runs short feedback effects on UI nodes: a toast, a counting label, a gliding bar and flying
 * coins, and looks up texts in the player's language. The counter and bar effects are tagged
 * repeating actions whose steps read the current value back from the widget, so the widget itself
 * carries the progress. Both coin functions share flyCoins, which adds its coins to the running
 * scene.
 */
#include "app/UiHelpers.h"

#include "app/AudioUtil.h"
#include "app/PlayerLanguage.h"
#include "data/StringConvert.h"
#include "engine/actions/Actions.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <string>
#include <utility>

namespace {

constexpr float kStepSeconds = 0.01f;

// One counting step of the gold label towards target.
void countStep(engine::TextAtlas* label, int target) {
    // The shown text is the count's only memory, so a text set from elsewhere in the middle
    // becomes the new starting point.
    int v = StringToInt(label->text());
    if (v < target) {
        // The tests run in turn on the already raised v, so the amounts add up: from 3000 towards
        // 5000 the step is 300 + 100 + 10 + 1 = 411, from 4900 it is 10 + 1. Each amount is
        // smaller than the gap its test asks for, which keeps v from passing the target.
        if (v < target - 1000) {
            v += 300;
        }
        if (v < target - 200) {
            v += 100;
        }
        if (v < target - 20) {
            v += 10;
        }
        v += 1;
        label->setText(std::to_string(v));
    } else if (v <= target + 10) {
        label->setText(std::to_string(target));
        // Reached with v equal to target as well. This ends all of the label's actions, not just
        // the tagged one, so another animation on the same label stops here too.
        label->stopAllActions();
    } else {
        if (v > target + 200) {
            v -= 100;
        }
        if (v > target + 20) {
            v -= 10;
        }
        v -= 1;
        label->setText(std::to_string(v));
    }
}

// One gliding step of the bar towards target.
void barStep(engine::LoadingBar* bar, int targetPercent) {
    const auto target = static_cast<float>(targetPercent);
    float p = bar->percent();
    if (p < target) {
        if (p < target - 25) {
            p += 5;
        }
        // The half step can pass the target by less than 0.5, and the next step then sets it
        // exactly: with target 80, 79.8 goes to 80.3 and then to 80.
        p += 0.5f;
        bar->setPercent(p);
    } else if (p > target + 10) {
        if (p > target + 20) {
            p -= 5;
        }
        p -= 0.5f;
        bar->setPercent(p);
    } else {
        bar->setPercent(target);
    }
}

void flyCoins(engine::Vec2 from, engine::Vec2 to, std::function<void()> onFirstArrival) {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == nullptr) {
        return;
    }
    using namespace engine::actions;
    for (int i = 1; i <= 5; ++i) {
        engine::Node* coin = engine::Sprite::createWithFrameName("jinbi_2.png");
        if (coin == nullptr) {
            // Without the picture the coin still flies unseen, so the arrival still counts.
            coin = engine::Node::create();
        }
        coin->setTag(i);
        const int ox = engine::randomInt(0, 10) - 30;
        const int oy = engine::randomInt(0, 10) - 30;
        // The coins become children of the scene, so the world points have to be turned into its
        // node space.
        const engine::Vec2 start = scene->convertToNodeSpace(
            {from.x + static_cast<float>(ox), from.y + static_cast<float>(oy)});
        const engine::Vec2 end = scene->convertToNodeSpace(to);
        coin->setScale(1.0f);
        coin->setOpacity(0);
        coin->setPosition(start);
        scene->addChild(coin);

        // Only the first coin carries the callback, so it runs at most once per flight.
        std::function<void()> arrival = i == 1 ? onFirstArrival : std::function<void()>();
        engine::CallAction* arrive = callWithNode([arrival =
                                                       std::move(arrival)](engine::Node* node) {
            // The node's removal ends this action: keep what is needed afterwards.
            std::function<void()> then = arrival;
            AudioUtil::getInstance()->playSoundEffect("sound/coin.mp3", false, 1.0f, 0.0f, 1.0f);
            node->removeFromParent();
            if (then) {
                then();
            }
        });
        // The coin waits at opacity 0 for its turn. From (500, 300) to (100, 1200) the control
        // points are (300, 500) and (700, 1200), so the path leaves up and to the left, then
        // swings right before it reaches the end.
        coin->runAction(sequence({delay(static_cast<float>(i) * 0.06f),
                                  together({ease(bezierTo(2.0f, {start.x - 200, start.y + 200},
                                                          {start.x + 200, end.y}, end),
                                                 engine::Easing::sineOut()),
                                            fadeIn(0.1f)}),
                                  arrive}));
    }
}

} // namespace

void toastLayer(engine::Node* parent, const std::string& text) {
    if (parent == nullptr) {
        return;
    }
    if (engine::Node* old = parent->childByName(kToastName)) {
        old->removeFromParent();
    }
    engine::Panel* panel = engine::Panel::create();
    engine::Text* label = engine::Text::create(text, 40);
    if (panel == nullptr || label == nullptr) {
        return;
    }
    panel->setBackgroundColor(engine::Color3::black());
    // The backdrop is translucent; the text on it stays readable.
    panel->setBackgroundOpacity(128);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->addChild(label);
    // The panel takes its size from the measured text: a label of 200 x 48 gives a panel of 220 x
    // 58 with the label's centre at (110, 29).
    const engine::Size labelSize = label->contentSize();
    panel->setContentSize({labelSize.width + 20, labelSize.height + 10});
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition((labelSize.width + 20) * 0.5f, (labelSize.height + 10) * 0.5f);

    using namespace engine::actions;
    panel->runAction(sequence({delay(3.0f), fadeTo(0.2f, 0), removeSelf()}));
    const engine::Size parentSize = parent->contentSize();
    panel->setPosition(parentSize.width * 0.5f, parentSize.height * 0.5f);
    parent->addChild(panel, 100, kToastName);
}

void showGoldEffectFun(engine::TextAtlas* numberLabel, int target) {
    if (numberLabel == nullptr) {
        return;
    }
    // Without this, two repeating actions with different targets would pull the number to and fro.
    numberLabel->stopActionsByTag(kEffectActionTag);
    using namespace engine::actions;
    numberLabel->runAction(tagged(
        repeatForever(sequence({delay(kStepSeconds),
                                call([numberLabel, target] { countStep(numberLabel, target); })})),
        kEffectActionTag));
}

void showLoadingbarEffectFun(engine::LoadingBar* progressBar, int targetPercent) {
    if (progressBar == nullptr) {
        return;
    }
    progressBar->stopActionsByTag(kEffectActionTag);
    using namespace engine::actions;
    progressBar->runAction(
        tagged(repeatForever(sequence({delay(kStepSeconds), call([progressBar, targetPercent] {
                                           barStep(progressBar, targetPercent);
                                       })})),
               kEffectActionTag));
}

void showGoldEffect(engine::Vec2 from, engine::Vec2 to) {
    flyCoins(from, to, {});
}

void showGoldEffectCallFun(engine::Vec2 from, engine::Vec2 to,
                           std::function<void()> onFirstArrival) {
    flyCoins(from, to, std::move(onFirstArrival));
}

engine::CallAction* getRemoveCall() {
    return engine::actions::callWithNode([](engine::Node* node) { node->removeFromParent(); });
}

std::string getLanguageString(int id) {
    return languageText(id, playerLanguageColumn());
}
