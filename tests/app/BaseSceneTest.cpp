/*
 * Checks the base layer that screens build on: it loads a layout, centres the background and
 * passes the back key to a hook. The layer is put in a running scene first, then sceneInit or
 * add_key_event is called on it, and keys are fed through the driver.
 */
#include "app/BaseScene.h"

#include "engine/ui/Widget.h"
#include "tests/app/ShellFixture.h"

namespace {

class CountingScene : public BaseScene {
public:
    static CountingScene* create() { return engine::createAutoreleased<CountingScene>(); }
    void onKeyPressedDoing() override { ++backKeys; }
    int backKeys = 0;

protected:
    // The constructor is protected, so the factory template needs friendship to build the object.
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&... args);
    CountingScene() = default;
};

class BaseSceneTest : public ShellTest {
protected:
    CountingScene* runCounting() {
        CountingScene* layer = CountingScene::create();
        driver->director().runFirstScene(sceneWith(layer));
        return layer;
    }
};

TEST_F(BaseSceneTest, TheLayoutIsAddedAsRootWithItsBackgroundCentredOnTheWindow) {
    // A 1440 wide frame at design width 720 has a scale of 2, so the design height becomes 2960 /
    // 2 = 1480. Its middle is 740, not the 640 of the 1280 design.
    startDriver({1440, 2960}, {720, 1280}, engine::ResolutionPolicy::FixedWidth);
    CountingScene* layer = runCounting();
    ASSERT_TRUE(layer->sceneInit("app/Screen.csb"));
    ASSERT_NE(layer->root(), nullptr);
    EXPECT_EQ(layer->root()->name(), "root");
    EXPECT_EQ(layer->root()->parent(), layer);
    // The layout's own root widget lets touches through.
    EXPECT_FALSE(dynamic_cast<engine::Widget*>(layer->root())->isTouchEnabled());
    ASSERT_NE(layer->background(), nullptr);
    EXPECT_EQ(layer->background()->name(), "bg");
    EXPECT_FLOAT_EQ(layer->background()->position().x, 360);
    EXPECT_FLOAT_EQ(layer->background()->position().y, 740);

    EXPECT_FALSE(layer->sceneInit("app/Missing.csb"));
    EXPECT_EQ(logCount("BaseScene", "app/Missing.csb"), 1u);
}

TEST_F(BaseSceneTest, TheBackKeyReachesTheHookOnlyAfterAddKeyEventAndOnRelease) {
    CountingScene* layer = runCounting();
    driver->pressKey(engine::KeyCode::Back);
    EXPECT_EQ(layer->backKeys, 0) << "no listener before add_key_event";

    layer->add_key_event();
    // The repeated call must not add a second listener, or one release would count 2.
    layer->add_key_event();
    driver->keyDown(engine::KeyCode::Back);
    EXPECT_EQ(layer->backKeys, 0) << "a press alone does nothing";
    driver->keyUp(engine::KeyCode::Back);
    EXPECT_EQ(layer->backKeys, 1);
    driver->pressKey(static_cast<engine::KeyCode>(66));
    EXPECT_EQ(layer->backKeys, 1) << "other keys are ignored";
    driver->pressKey(engine::KeyCode::Back);
    EXPECT_EQ(layer->backKeys, 2);
}

TEST_F(BaseSceneTest, SceneWrapsANewLayer) {
    engine::Scene* scene = BaseScene::scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->childCount(), 1u);
    EXPECT_NE(dynamic_cast<BaseScene*>(scene->children().front()), nullptr);
}

} // namespace
