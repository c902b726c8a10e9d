/*
 * Runs the two entry points of coinshower in a headless scene and checks what they add to the
 * tree, whether the coin sound plays and when everything is taken away again. The fixture
 * registers the animation file and enters a scene; a test then calls an entry point, advances the
 * driver's clock and finds the panel and the armatures by their type among a node's children. The
 * checks depend on elapsed time, so the steps of a test can't be reordered.
 */
#include "effects/CoinShower.h"

#include "app/AudioUtil.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/audio/SilentAudio.h"
#include "engine/platform/Files.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "tests/progress/ProgressFixture.h"

#include <memory>
#include <optional>

namespace {

constexpr const char* kShowerFile = "progress/coin_shower.csb";

// The fixture's shower falls for exactly one second; the second one starts 0.5 s later.
class CoinShowerTest : public ProgressTest {
protected:
    // The search path is added before registerFile, which gets a relative path. The last step runs
    // one frame with the scene in place before a test body starts.
    void SetUp() override {
        ProgressTest::SetUp();
        m_audio = &engine::SilentAudio::install();
        m_driver = std::make_unique<engine::HeadlessDriver>();
        engine::Files::instance().addSearchPath(VELLORAN_TEST_FIXTURES);
        ASSERT_TRUE(engine::AnimationLibrary::instance().registerFile(kShowerFile));
        m_scene = engine::Scene::create();
        m_driver->director().runFirstScene(m_scene);
        m_driver->step();
    }

    // The driver is destroyed before the animations are dropped, and the base fixture goes last.
    // The library is reached through instance(), so without removeAll its registrations would
    // carry over into the next test.
    void TearDown() override {
        m_driver.reset();
        engine::AnimationLibrary::instance().removeAll();
        ProgressTest::TearDown();
    }

    // The shower's backdrop: the only panel on the scene.
    [[nodiscard]] engine::Panel* backdrop() const {
        // Looks at direct children only; null is how the tests see that the backdrop is gone.
        for (engine::Node* child : m_scene->children()) {
            if (auto* panel = dynamic_cast<engine::Panel*>(child)) {
                return panel;
            }
        }
        return nullptr;
    }

    // Keeps the order of the children, which the test below relies on when it tells showers[0]
    // from showers[1].
    static std::vector<engine::Armature*> armaturesIn(const engine::Node& parent) {
        std::vector<engine::Armature*> found;
        for (engine::Node* child : parent.children()) {
            if (auto* armature = dynamic_cast<engine::Armature*>(child)) {
                found.push_back(armature);
            }
        }
        return found;
    }

    engine::SilentAudio* m_audio = nullptr;
    std::unique_ptr<engine::HeadlessDriver> m_driver;
    engine::Scene* m_scene = nullptr;
};

TEST_F(CoinShowerTest, FullScreenShowerDimsSwallowsTouchesAndLiftsAfterTheLastCoins) {
    bool tappedBeneath = false;
    engine::Button* beneath = engine::Button::create();
    beneath->setContentSize({720, 1280});
    beneath->setTouchEnabled(true);
    beneath->setTouchCallback([&](engine::Widget&, engine::TouchPhase phase) {
        // Once true the flag stays true, whatever phases follow.
        tappedBeneath = tappedBeneath || phase == engine::TouchPhase::Ended;
    });
    m_scene->addChild(beneath);

    coinshower::fullScreen();
    EXPECT_EQ(m_audio->effectPlays("sound/coin1.mp3"), 1u);

    engine::Panel* panel = backdrop();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->contentSize(), (engine::Size{720, 1280}));
    EXPECT_EQ(panel->backgroundColor(), engine::Color3::black());
    EXPECT_EQ(panel->backgroundOpacity(), 255);
    // The black itself is opaque; the dimming comes from the panel's own opacity, 128 of 255 or
    // about half.
    EXPECT_EQ(panel->opacity(), 128);

    std::vector<engine::Armature*> showers = armaturesIn(*panel);
    ASSERT_EQ(showers.size(), 2u);
    EXPECT_EQ(showers[0]->position(), (engine::Vec2{360, 1280}));
    EXPECT_EQ(showers[1]->position(), (engine::Vec2{360, 980}));
    EXPECT_TRUE(showers[0]->isVisible());
    EXPECT_FALSE(showers[1]->isVisible());

    m_driver->tap({360, 640});
    EXPECT_FALSE(tappedBeneath) << "the backdrop must swallow touches";

    m_driver->advance(0.5f);
    EXPECT_TRUE(showers[1]->isVisible());
    EXPECT_TRUE(showers[1]->animation().isPlaying());

    // The first shower ends at 1 s and leaves alone; the backdrop stays for the second.
    m_driver->advance(0.55f);
    // Asserted before armaturesIn reads the panel, which would be gone if the backdrop had left
    // with the first shower.
    ASSERT_EQ(backdrop(), panel);
    EXPECT_EQ(armaturesIn(*panel).size(), 1u);

    // Now 1.55 s in all: the second shower began at 0.5 s and ended at 1.5 s.
    m_driver->advance(0.5f);
    EXPECT_EQ(backdrop(), nullptr);
    // The same tap now arrives, so the earlier miss was the backdrop's doing.
    m_driver->tap({360, 640});
    EXPECT_TRUE(tappedBeneath);
}

TEST_F(CoinShowerTest, ShowerIsSilentWhileTheSoundSwitchIsOff) {
    // The music switch also governs this effect, but not the visible part of the shower.
    AudioUtil::getInstance()->setMusicSwitch(false);
    coinshower::fullScreen();
    EXPECT_EQ(m_audio->effectPlays("sound/coin1.mp3"), 0u);
    EXPECT_NE(backdrop(), nullptr);
}

TEST_F(CoinShowerTest, ShowerInsideANodeHasNoSoundNoBackdropAndRemovesEachAnimation) {
    engine::Node* dialog = engine::Node::create();
    engine::Node* title = engine::Node::create();
    dialog->addChild(title);
    m_scene->addChild(dialog);

    coinshower::inNode(dialog);
    EXPECT_EQ(m_audio->effectPlays("sound/coin1.mp3"), 0u);
    EXPECT_EQ(backdrop(), nullptr);
    EXPECT_EQ(armaturesIn(*dialog).size(), 2u);

    m_driver->advance(1.05f);
    EXPECT_EQ(armaturesIn(*dialog).size(), 1u);
    m_driver->advance(0.5f);
    EXPECT_TRUE(armaturesIn(*dialog).empty());
    EXPECT_EQ(dialog->parent(), m_scene) << "the dialog itself stays";
    EXPECT_EQ(title->parent(), dialog);
}

TEST_F(CoinShowerTest, AMissingShowerNeverLeavesTheScreenBlocked) {
    // With no animation to play, no shower could end and lift the backdrop, so it must be gone
    // after one frame.
    engine::AnimationLibrary::instance().removeAll();
    coinshower::fullScreen();
    m_driver->step();
    EXPECT_EQ(backdrop(), nullptr);
}

} // namespace
