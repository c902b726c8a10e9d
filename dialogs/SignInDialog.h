#pragma once

#include "app/BaseDialog.h"

namespace engine {
class Widget;
enum class TouchPhase;
} // namespace engine

// The seven-day sign-in over the map: past days shown as passed, today's cell highlighted,
// and today's reward from the sign-in table taken once with "btn_signin".
//
// Day cells are the panel's children tagged 1 to 7. Taking the reward grants it at once
// and clears the sign-in flag, so a dialog opened again the same day shows today as taken
// with a grey, untouchable button. Gold flies as coins to the map's counter and the dialog
// goes when the first coin lands; other rewards let it go after 0.5 s. Closing records the
// sign-close flag. Either way the map is then asked for its daily wheel (initDaily).
//
// The dialog is named "SignInDialog".
class SignInDialog : public BaseDialog {
public:
    // The dialog, already opening, autoreleased; nullptr when the layout cannot be built.
    static SignInDialog* create();

    void initDialog() override;

    // Grants one reward: 1 gold, 2 wild cards, 3 tickets, 4 days of the shorter hourly
    // bonus from now; any other kind grants nothing.
    static void getReward(int kind, int amount);
    // Coins from window point `from` to the map's gold; the first to land refreshes the
    // map's gold and daily offers and removes the dialog.
    void collectGoldAnimal(engine::Vec2 from);

    void receiveTouch(engine::Widget& sender, engine::TouchPhase phase);
    void closeTouch(engine::Widget& sender, engine::TouchPhase phase);

    // The day shown as today, 1 to 7.
    [[nodiscard]] int today() const { return m_today; }
    // The panel's cell of day 1 to 7, or nullptr.
    [[nodiscard]] engine::Node* dayCell(int day) const;

    static constexpr const char* kLayout = "GameUI/SignInDialog.csb";
    // Wait before the dialog goes after a reward that is not gold.
    static constexpr float kLeaveDelay = 0.5f;

protected:
    friend class BaseDialog;
    SignInDialog() = default;
    ~SignInDialog() override = default;

private:
    void leave();

    int m_today = 1;
    bool m_leaving = false;
};
