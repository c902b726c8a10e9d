#pragma once

#include "engine/ui/Widget.h"

#include <string>

class BaseDialog;

namespace engine {
class Node;
} // namespace engine

// What the level dialogs share: their sounds, tolerant look-ups and changes of
// layout nodes (each does nothing for a node the layout lacks), and paying for a level.
namespace leveldialog {

inline constexpr const char* kDialogSound = "sound/dialog.mp3";
inline constexpr const char* kButtonSound = "sound/btntouch.mp3";

// The first node of that name below `root` (depth first), or nullptr.
[[nodiscard]] engine::Node* findPart(const engine::Node* root, const char* name);
// Makes a widget take touches and report them to `handler`.
void onTouchEnd(engine::Node* node, engine::Widget::TouchCallback handler);
// Shows a sprite frame on an image view.
void setPicture(engine::Node* image, const char* frame);
// The level's price in gold as its section row gives it (0 for a level without one).
[[nodiscard]] int sectionGold(int levelId);

// Pays for the level and starts it behind the entry advertisement (BaseDialog::gotoLevel).
// When the player has neither a ticket nor the price in gold, the not-enough-gold toast
// goes on the dialog's panel. A level that cannot be built charges nothing and shows no
// toast: the shell has logged why. True when the level is starting.
bool startOrToast(BaseDialog& dialog, int levelId);

// Clears the input lock of the map ("SectionScene" on the running scene), which the map
// sets while its marker moves to the level a dialog is opened for.
void releaseMapLock();

} // namespace leveldialog
