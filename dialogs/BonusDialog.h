#pragma once

#include "app/BaseDialog.h"

namespace engine {
class Widget;
enum class TouchPhase;
} // namespace engine

// The hourly bonus over the map: the player's total stars S, their worth S × 10 in "num"
// and the bonus S × 10 + 2000 in "total". One tap on "btn_collect" pays the bonus (S read
// at the tap), restarts the running map's bonus timer from now, flies five coins to the
// map's gold and closes the dialog 2 s later. Closing it any other way pays nothing.
//
// The dialog is named "BonusDialog".
class BonusDialog : public BaseDialog {
public:
    // The dialog, already opening, autoreleased; nullptr when the layout cannot be built.
    static BonusDialog* create();

    void initDialog() override;

    void collectTouch(engine::Widget& sender, engine::TouchPhase phase);
    // Five coins from window point `start` to the map's gold counter.
    void collectGoldAnimal(engine::Vec2 start);

    static constexpr const char* kLayout = "GameUI/BonusDialog.csb";
    static constexpr float kCloseDelay = 2.0f;

protected:
    friend class BaseDialog;
    BonusDialog() = default;
    ~BonusDialog() override = default;
};
