/*
 * Pins down the life of a dialog on a stepped clock: built from a layout, shown by a delayed fade
 * and pop, then closed and removed. A recording subclass notes the build steps and the end of the
 * entry, and the fixture puts a button beneath to count the touches that get through. A dialog is
 * created, added to the running scene and stepped; tests that look at it after closing hold a Ref,
 * since removal drops the scene's reference.
 */
#include "app/BaseDialog.h"

#include "engine/ui/Widget.h"
#include "tests/app/ShellFixture.h"

#include <algorithm>

namespace {

// Overrides the hooks to record them. init and showDialog pass on to BaseDialog, while showFinish
// only counts its calls and keeps the panel it was given.
class RecordingDialog : public BaseDialog {
public:
    static RecordingDialog* create(float delay, std::vector<std::string>* steps = nullptr) {
        return createDialog<RecordingDialog>("app/Dialog.csb", delay, [steps](RecordingDialog& d) {
            d.m_steps = steps;
            d.note("initDialog");
        });
    }
    void showDialog() override {
        note("showDialog");
        BaseDialog::showDialog();
    }
    void showFinish(engine::Node* panel) override {
        ++finished;
        finishedWith = panel;
    }
    bool init(const std::string& layoutPath, float delay) override {
        const bool ok = BaseDialog::init(layoutPath, delay);
        note("init");
        return ok;
    }

    int finished = 0;
    engine::Node* finishedWith = nullptr;

private:
    void note(const char* step) {
        if (m_steps != nullptr) {
            m_steps->push_back(step);
        }
    }
    std::vector<std::string>* m_steps = nullptr;
};

class BaseDialogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = BaseScene::create();
        driver->director().runFirstScene(sceneWith(screen));
        ASSERT_TRUE(screen->sceneInit("app/Screen.csb"));
        auto* under = dynamic_cast<engine::Widget*>(driver->find("btn_under"));
        ASSERT_NE(under, nullptr);
        under->setTouchCallback([this](engine::Widget&, engine::TouchPhase phase) {
            if (phase == engine::TouchPhase::Ended) {
                ++tapsBeneath;
            }
        });
    }

    RecordingDialog* openDialog(float delay) {
        RecordingDialog* dialog = RecordingDialog::create(delay);
        driver->runningScene()->addChild(dialog);
        return dialog;
    }

    BaseScene* screen = nullptr;
    int tapsBeneath = 0;
};

struct TimingCase {
    float delay;
};

TEST_F(BaseDialogTest, TheBackdropDarkensAfterTheDelayAndThePanelPopsInByDelayPlusPointFour) {
    for (const TimingCase timing : {TimingCase{0.0f}, TimingCase{1.5f}}) {
        SCOPED_TRACE(::testing::Message() << "delay " << timing.delay);
        RecordingDialog* dialog = openDialog(timing.delay);
        engine::Node* panel = dialog->panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(dialog->opacity(), 0);
        EXPECT_EQ(panel->scale(), 0);
        EXPECT_EQ(dialog->contentSize().width, 720);
        EXPECT_EQ(dialog->contentSize().height, 1280);
        EXPECT_FLOAT_EQ(panel->position().x, 360);
        EXPECT_FLOAT_EQ(panel->position().y, 640);

        const double start = driver->director().elapsedTime();
        auto now = [&] { return driver->director().elapsedTime() - start; };
        bool overshot = false;
        // The slack of 1e-4 s absorbs rounding in the summed frame times. With a delay of 1.5 the
        // loop ends on the frame that reaches 1.9.
        while (now() < timing.delay + 0.4 - 1e-4) {
            driver->step();
            const double t = now();
            // Nothing shows up to the delay. The 0.02 s window below holds just the first 1/60 s
            // frame after it, which must already have begun the fade.
            if (t <= timing.delay + 1e-4) {
                ASSERT_EQ(dialog->opacity(), 0) << "at " << t;
            } else if (t < timing.delay + 0.02) {
                ASSERT_GT(dialog->opacity(), 0) << "at " << t;
            }
            // The pop starts 0.1 s after the fade and takes 0.3 s. For a delay of 1.5 the panel
            // grows from 1.6 to 1.9, while the backdrop is at full strength by 1.7.
            if (t <= timing.delay + 0.1 + 1e-4) {
                // Float frame sums may run a few nanoseconds into the pop.
                ASSERT_NEAR(panel->scale(), 0, 1e-3) << "at " << t;
            } else {
                ASSERT_GT(panel->scale(), 0) << "at " << t;
            }
            if (t >= timing.delay + 0.2 + 1e-4) {
                ASSERT_EQ(dialog->opacity(), BaseDialog::kShownOpacity) << "at " << t;
            }
            // Full size is passed somewhere on the way, not on a known frame, so the flag gathers
            // it over the loop.
            overshot = overshot || panel->scale() > 1.0f;
            if (t < timing.delay + 0.4 - 1e-4) {
                ASSERT_EQ(dialog->finished, 0) << "at " << t;
            }
        }
        EXPECT_TRUE(overshot) << "back-out easing overshoots full size on the way";
        EXPECT_EQ(dialog->finished, 1);
        EXPECT_EQ(dialog->finishedWith, panel);
        EXPECT_EQ(panel->scale(), 1.0f);
        EXPECT_EQ(dialog->opacity(), BaseDialog::kShownOpacity);
        // The panel itself stays opaque: only the backdrop fades.
        EXPECT_EQ(panel->displayedOpacity(), 255);
        dialog->removeFromParent();
    }
}

TEST_F(BaseDialogTest, ADialogSwallowsEveryTouchFromTheMomentItIsAdded) {
    engine::Node* under = driver->find("btn_under");
    driver->tapNode(*under);
    EXPECT_EQ(tapsBeneath, 1);

    // With a delay of 1.5 the first two taps land while the dialog is still invisible and the
    // third after the entry has ended; the count must stay at 1 through them.
    engine::Ref<RecordingDialog> dialog(openDialog(1.5f));
    driver->tapNode(*under);
    driver->advance(0.5f);
    driver->tapNode(*under);
    driver->advance(2.0f);
    driver->tapNode(*under);
    EXPECT_EQ(tapsBeneath, 1);

    dialog->dialogClose();
    driver->advance(0.4f);
    ASSERT_EQ(dialog->parent(), nullptr);
    driver->tapNode(*under);
    EXPECT_EQ(tapsBeneath, 2);
}

TEST_F(BaseDialogTest, ClosingFadesTheBackdropOnlyToEightyThenRemovesTheDialog) {
    engine::Ref<RecordingDialog> dialog(openDialog(0));
    driver->advance(0.5f);
    ASSERT_EQ(dialog->opacity(), 180);
    const int referencesWhileShown = dialog->referenceCount();

    dialog->dialogClose();
    // Closing twice must act as one close. A second release of the scene's reference would break
    // the count checked at the end.
    dialog->dialogClose();
    unsigned char lowest = 255;
    float lastScale = 1;
    int frames = 0;
    // The cap of 60 frames ends the loop if the dialog is not removed.
    while (dialog->parent() != nullptr && frames < 60) {
        driver->step();
        ++frames;
        lowest = std::min(lowest, dialog->opacity());
        lastScale = dialog->panel()->scale();
    }
    EXPECT_EQ(dialog->parent(), nullptr);
    // 0.3 s of 1/60 s frames: removed in the 18th frame.
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(lowest, BaseDialog::kClosingOpacity);
    EXPECT_EQ(dialog->opacity(), BaseDialog::kClosingOpacity);
    EXPECT_FLOAT_EQ(lastScale, 0);
    EXPECT_EQ(dialog->referenceCount(), referencesWhileShown - 1);
}

TEST_F(BaseDialogTest, ClosingDuringTheEntryStopsIt) {
    engine::Ref<RecordingDialog> dialog(openDialog(0));
    // At 0.15 s the pop has begun, at 0.1, but not ended. The 0.35 s that follow outlast the 0.3 s
    // close and go past 0.4, where an entry still running would have called showFinish.
    driver->advance(0.15f);
    dialog->dialogClose();
    driver->advance(0.35f);
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(dialog->finished, 0);
    EXPECT_EQ(dialog->opacity(), BaseDialog::kClosingOpacity);
    EXPECT_FLOAT_EQ(dialog->panel()->scale(), 0);
}

TEST_F(BaseDialogTest, DialogsAreBuiltInOneOrderAndNeedAPanel) {
    std::vector<std::string> steps;
    RecordingDialog* dialog = RecordingDialog::create(0, &steps);
    ASSERT_NE(dialog, nullptr);
    // init ran before the steps pointer was set; the rest follow in order.
    EXPECT_EQ(steps, (std::vector<std::string>{"initDialog", "showDialog"}));
    EXPECT_EQ(dialog->root()->parent(), dialog);

    // Without a layout there is no root or panel to find, yet the dialog still takes touches.
    BaseDialog* bare = BaseDialog::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->root(), nullptr);
    EXPECT_EQ(bare->panel(), nullptr);
    EXPECT_TRUE(bare->isTouchEnabled());

    auto* shipped = BaseDialog::createDialog<RecordingDialog>("GameUI/StartDialog.csb", 0,
                                                              [](RecordingDialog&) {});
    ASSERT_NE(shipped, nullptr);
    EXPECT_NE(shipped->panel(), nullptr);

    auto* noPanel =
        BaseDialog::createDialog<RecordingDialog>("app/NoPanel.csb", 0, [](RecordingDialog&) {});
    EXPECT_EQ(noPanel, nullptr);
    EXPECT_EQ(logCount("BaseDialog", "app/NoPanel.csb"), 1u);
    // The callback may return nothing or a bool; false makes createDialog give up and return null,
    // even though the layout is fine.
    auto* refused = BaseDialog::createDialog<RecordingDialog>(
        "app/Dialog.csb", 0, [](RecordingDialog&) { return false; });
    EXPECT_EQ(refused, nullptr);
}

TEST_F(BaseDialogTest, KeyBackClosesTheDialog) {
    engine::Ref<RecordingDialog> dialog(openDialog(0));
    driver->advance(0.5f);
    dialog->key_back();
    EXPECT_TRUE(dialog->isClosing());
    driver->advance(0.35f);
    EXPECT_EQ(dialog->parent(), nullptr);
}

} // namespace
