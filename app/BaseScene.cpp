/*
 * Gives a full-screen layer its layout and its back-key handling. sceneInit() attaches the built
 * tree and centres its background, while add_key_event() connects the keyboard to the virtual key
 * hooks. init() calls neither, so a derived scene asks for each one it wants. A released back key
 * ends in onKeyPressedDoing(), the hook to override for leaving a scene.
 */
#include "app/BaseScene.h"

#include "engine/base/Log.h"
#include "engine/input/KeyListener.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

BaseScene* BaseScene::create() {
    return engine::createAutoreleased<BaseScene>();
}

engine::Scene* BaseScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    BaseScene* layer = create();
    // Nothing is attached unless both the scene and the layer exist.
    if (scene == nullptr || layer == nullptr) {
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

bool BaseScene::init() {
    return engine::Layer::init();
}

bool BaseScene::sceneInit(const std::string& layoutPath) {
    engine::Node* root = engine::LayoutReader::instance().build(layoutPath);
    if (root == nullptr) {
        engine::logError("BaseScene", "cannot build the layout " + layoutPath);
        return false;
    }
    root->setName("root");
    // Only a widget has touch handling to turn off; for another kind of node the cast gives
    // nullptr and the step is skipped.
    if (auto* widget = dynamic_cast<engine::Widget*>(root)) {
        widget->setTouchEnabled(false);
    }
    addChild(root);
    m_root = root;
    m_background = root->childByName("bg");
    if (m_background == nullptr) {
        engine::logError("BaseScene", "the layout " + layoutPath + " has no node \"bg\"");
        return false;
    }
    const engine::Size visible = engine::Director::instance().visibleSize();
    m_background->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    return true;
}

void BaseScene::add_key_event() {
    if (m_keyEventAdded) {
        return;
    }
    engine::KeyListener* listener = engine::KeyListener::create(this);
    // Both callbacks hold a bare this pointer, so the listener must not outlive the layer.
    listener->onPressed = [this](engine::KeyCode key) { onKeyPressed(key); };
    listener->onReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    engine::Director::instance().keyDispatcher().addListener(listener);
    // A second listener would run the hooks twice for one key press.
    m_keyEventAdded = true;
}

void BaseScene::onKeyPressed(engine::KeyCode) {}

void BaseScene::onKeyReleased(engine::KeyCode keyCode) {
    if (keyCode == engine::KeyCode::Back) {
        onKeyPressedDoing();
    }
}

void BaseScene::onKeyPressedDoing() {}
