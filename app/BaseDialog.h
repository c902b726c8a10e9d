#pragma once

#include "engine/base/Object.h"
#include "engine/ui/Panel.h"

#include <string>
#include <type_traits>
#include <utility>

// The base of every modal dialog: a full-window black backdrop that swallows every touch
// beneath it and darkens in, the dialog's layout, and its panel ("bg") that pops in and out.
//
// Timings, from showDialog() (the caller adds the dialog to the running scene):
//   backdrop: waits `delay`, then fades its opacity 0 -> 180 over 0.2 s;
//   panel:    scale 0; waits delay + 0.1 s, then scales to 1 over 0.3 s with back-out
//             easing, then showFinish(panel) runs (so at delay + 0.4 s).
// dialogClose(): the panel scales to 0 over 0.3 s (back-in) while the backdrop fades to 80,
// then the dialog removes itself from its parent, which releases it.
//
// Only the backdrop fades: the dialog does not cascade its opacity, so the panel and the
// rest of the layout stay fully opaque while the backdrop darkens.
//
// Creation order for every dialog: construct, init(layoutPath, delay), the dialog's own
// initDialog(...), showDialog(), autorelease; createDialog() below does exactly that.
class BaseDialog : public engine::Panel {
public:
    // A dialog with no layout and delay 0, already showing, autoreleased; nullptr on failure.
    static BaseDialog* create();

    // Builds the backdrop and, for a non-empty path, the layout and its panel.
    virtual void intCurDialog(const std::string& layoutPath, float delay);
    // Fills the dialog's content; nothing in the base.
    virtual void initDialog();
    // The engine's widget set-up, then stores the delay and calls intCurDialog. False when
    // the set-up fails or the layout cannot be built or lacks "bg" (one log line).
    virtual bool init(const std::string& layoutPath, float delay);
    // The entry animation (see above).
    virtual void showDialog();
    // Closes the dialog.
    virtual void key_back();
    // Runs with the panel when the entry animation has ended; nothing in the base.
    virtual void showFinish(engine::Node* panel);

    // The exit animation, after which the dialog removes itself. Calling it again while it
    // runs does nothing.
    void dialogClose();

    // Pays for `level` (one ticket if the player has one, else the level's gold price) and
    // starts it behind a level-entry advertisement: the new card-play scene becomes the
    // bridge's pending scene and this dialog closes. False, with wallet, tickets and scenes
    // unchanged, when the player can pay neither way or the level's scene cannot be built.
    // Once the dialog is closing it charges and starts nothing more: it then answers
    // whether this dialog has already started a level.
    bool gotoLevel(int level);

    [[nodiscard]] engine::Node* root() const { return m_root; }
    // The panel "bg", or nullptr for a dialog without a layout.
    [[nodiscard]] engine::Node* panel() const { return m_panel; }
    [[nodiscard]] float delay() const { return m_delay; }
    [[nodiscard]] bool isClosing() const { return m_closing; }

    // Constructs T, runs init(layoutPath, delay), then fill(T&) (the dialog's own
    // initDialog with its arguments; it may return bool, false failing the creation), then
    // showDialog(), and returns the dialog autoreleased; nullptr when a step fails. T's
    // default constructor must be public, or T must befriend BaseDialog.
    template <class T, class Fill>
    static T* createDialog(const std::string& layoutPath, float delay, Fill&& fill) {
        T* dialog = new (std::nothrow) T();
        if (dialog == nullptr) {
            return nullptr;
        }
        if (!dialog->init(layoutPath, delay)) {
            dialog->release();
            return nullptr;
        }
        if constexpr (std::is_same_v<std::invoke_result_t<Fill, T&>, bool>) {
            if (!std::forward<Fill>(fill)(*dialog)) {
                dialog->release();
                return nullptr;
            }
        } else {
            std::forward<Fill>(fill)(*dialog);
        }
        dialog->showDialog();
        dialog->autorelease();
        return dialog;
    }

    // The opacity the backdrop darkens to, and the one it fades to while closing.
    static constexpr unsigned char kShownOpacity = 180;
    static constexpr unsigned char kClosingOpacity = 80;

protected:
    BaseDialog() = default;
    ~BaseDialog() override = default;

    // Carried by the entry animation's actions, so that closing early stops them; a dialog
    // with its own entry animation tags its actions with it too.
    static constexpr int kEntryActionTag = 0x5d1a;

    engine::Node* m_root = nullptr;  // non-owning: child of this dialog
    engine::Node* m_panel = nullptr; // non-owning: the root's child "bg"
    float m_delay = 0;
    bool m_closing = false;
    bool m_startedLevel = false;

private:
    using engine::Panel::init;
};
