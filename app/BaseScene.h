#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class Scene;
}

// The base of the game's full-screen layers: loads one layout file into the layer, centres
// the layout's "bg" node on the visible window and routes the back key to one hook.
//
// The layout's root is a child of the layer named "root" (its own touch handling off, so it
// swallows nothing); "bg" is a non-owning pointer into that tree, valid while the layer
// lives. No key listener exists until a scene calls add_key_event().
class BaseScene : public engine::Layer {
public:
    // A bare layer (the engine's layer set-up only), autoreleased, or nullptr.
    static BaseScene* create();
    // A new engine scene holding a new BaseScene layer.
    static engine::Scene* scene();

    bool init() override;

    // Builds the layout at layoutPath into the layer (see above). False, with one log line,
    // when the layout cannot be built or has no "bg" node; root() is then whatever was
    // built (nullptr when nothing was).
    bool sceneInit(const std::string& layoutPath);

    // Installs a key listener that calls onKeyPressed and onKeyReleased of this layer, at
    // this layer's scene-graph priority. Calling it again does nothing.
    virtual void add_key_event();

    // Does nothing.
    virtual void onKeyPressed(engine::KeyCode keyCode);
    // The back key (code 6, also Escape) calls onKeyPressedDoing(); other keys are ignored.
    virtual void onKeyReleased(engine::KeyCode keyCode);
    // What the scene does on the back key; nothing in the base.
    virtual void onKeyPressedDoing();

    [[nodiscard]] engine::Node* root() const { return m_root; }
    [[nodiscard]] engine::Node* background() const { return m_background; }

protected:
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&... args);
    BaseScene() = default;
    ~BaseScene() override = default;

    engine::Node* m_root = nullptr;       // non-owning: child of this layer
    engine::Node* m_background = nullptr; // non-owning: the root's child "bg"
    bool m_keyEventAdded = false;
};
