#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>

namespace engine {
class CallAction;
class LoadingBar;
class Node;
class TextAtlas;
} // namespace engine

// Small pieces of feedback every screen uses. None holds state of its own.

// The tag of the repeating action of the counter and progress-bar effects: starting an
// effect again on the same widget first stops the one that runs.
inline constexpr int kEffectActionTag = 121;
// The name of the toast node under its parent.
inline constexpr const char* kToastName = "toastLayer";

// Shows text (font size 40) on a black panel at opacity 128, centred on parent, z 100, for
// 3 s; it then fades out over 0.2 s and removes itself. A toast already on parent is
// replaced at once.
void toastLayer(engine::Node* parent, const std::string& text);

// Makes the label count from the number it shows to target, one step every 0.01 s: up by
// 411, 111, 11 or 1 as it nears the target (never overshooting); down by 111, 11 or 1, and
// snapping to target once within 10 of it. The effect stops itself at the target.
void showGoldEffectFun(engine::TextAtlas* numberLabel, int target);

// Makes the bar glide to targetPercent (0 to 100), one step every 0.01 s: up by 5.5 while
// more than 25 below, else 0.5; down by 5.5 while more than 20 above, 0.5 while more than
// 10 above, then straight to the target. The effect keeps setting the target until it is
// started again or the bar goes.
void showLoadingbarEffectFun(engine::LoadingBar* progressBar, int targetPercent);

// Flies five coins ("jinbi_2.png", tags 1 to 5) from world point `from` to world point
// `to` (design units, as Node::convertToWorldSpace gives), added on top of the running
// scene. Coin i starts 20 to 30 units left of and below `from`, waits i × 0.06 s, then
// follows a Bézier curve for 2 s (sine out) while fading in over 0.1 s; on arrival it plays
// "sound/coin.mp3" and is removed. Nothing happens without a running scene.
void showGoldEffect(engine::Vec2 from, engine::Vec2 to);
// The same; onFirstArrival runs when the first coin arrives (2.06 s after the call), right
// after that coin is removed. The coins belong to the running scene, not to the caller: a
// callback that reaches into a dialog must keep it alive (engine::Ref) or look it up again,
// since the dialog may have closed by then. If the scene is replaced first, the coins go
// with it and onFirstArrival never runs.
void showGoldEffectCallFun(engine::Vec2 from, engine::Vec2 to,
                           std::function<void()> onFirstArrival);

// A new instant action that removes the node it runs on from its parent (and so releases
// it), for the end of a sequence.
[[nodiscard]] engine::CallAction* getRemoveCall();

// The text of language-table row id in the device's language: English, or for a Chinese
// device simplified Chinese when the host reports the country "CN" and traditional Chinese
// otherwise (the host is asked on every call). Empty for a row that does not exist.
[[nodiscard]] std::string getLanguageString(int id);
