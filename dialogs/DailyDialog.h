#pragma once

#include "app/BaseDialog.h"
#include "data/swCsvreward.h"
#include "engine/base/Ref.h"

#include <array>
#include <vector>

namespace engine {
class Widget;
enum class TouchPhase;
} // namespace engine

// The daily spin wheel: six slots filled from the reward tier the player's completed
// challenge levels have unlocked. One tap on "btn_spin" clears the first-login-today flag
// and spins: the highlight ("select" of a slot) moves one slot per step, 0.05 s apart, the
// last five steps slowing to 0.55 s; the stop is drawn when the dialog is set up (60 to 65
// steps, so slot odds 20/25/20/20/10/5 %). 0.4 s after the stop the slot's reward is paid
// once; the slot and a shine fly to the screen's middle and the dialog closes by itself
// 2.7 s later, taking them (running-scene tags 11 and 12) along. Whenever the dialog leaves
// the stage, by its own close, the back key or the map going, they leave with it.
//
// It has no close button; the map's back key removes it by its name "DailyDialog", which
// leaves the flag set so the wheel comes back (with the next start of the app, or when the
// sign-in closes).
class DailyDialog : public BaseDialog {
public:
    // The dialog, already opening, autoreleased; nullptr when the layout cannot be built or
    // the reward table has no tier for the player.
    static DailyDialog* create(int delay);

    using BaseDialog::initDialog;
    // False when no reward tier applies (logged).
    bool initDialog(int delay);

    void spinTouch(engine::Widget& sender, engine::TouchPhase phase);
    void update(float dt) override;
    void spinEnd();
    // A wheel taken away while it spins (the back key) still pays the slot it was to stop on:
    // the spin has already used up the day's offer.
    void onExit() override;

    // Pays one slot: 1 shorter hourly bonus for n days from now, 2 gold (and the map's
    // gold refreshed), 3 wild cards, 4 tickets; 0 and anything else nothing.
    static void grantReward(int type, int amount);

    [[nodiscard]] const swCsvrewardRecord* tier() const { return m_row; }
    [[nodiscard]] int stepsLeft() const { return m_stepsLeft; }
    [[nodiscard]] int selectedSlot() const { return m_selected; }
    // The slot index the spin stops on, fixed at set-up.
    [[nodiscard]] int drawnSlot() const { return m_drawn; }
    [[nodiscard]] bool isPaid() const { return m_paid; }
    [[nodiscard]] bool isSpinning() const { return m_spinning; }
    [[nodiscard]] engine::Node* slot(int index) const { return m_slots[index].get(); }

    static constexpr const char* kLayout = "GameUI/DailyDialog.csb";
    static constexpr int kSlotTag = 11;
    static constexpr int kShineTag = 12;
    static constexpr float kLabelWidth = 100;

protected:
    friend class BaseDialog;
    DailyDialog() = default;
    ~DailyDialog() override = default;

private:
    void fillSlots();
    void showTierMarks();
    void startTitle(int delay);
    void flyShine(engine::Node* slot);
    void flySlot(engine::Node* slot);
    void pay(int slotIndex);
    // Moves a node of the wheel to the running scene at the same screen position (offset
    // by `drop` down), keeping it among the reward shown there.
    void moveToRunningScene(engine::Node* node, int tag, float drop);
    void removeShownReward();

    engine::Node* m_turntable = nullptr; // non-owning: the layout's wheel
    std::array<engine::Ref<engine::Node>, 6> m_slots;
    // The won slot and its shine once moved to the running scene.
    std::vector<engine::Ref<engine::Node>> m_shownReward;
    const swCsvrewardRecord* m_row = nullptr; // non-owning: a row of the reward table
    bool m_spinning = false;
    bool m_spun = false;
    int m_drawn = 0;
    bool m_paid = false;
    float m_stepTimer = 0;
    std::int32_t m_slowDown = 0;
    int m_selected = 0;
    std::int32_t m_stepsLeft = 0;
};
