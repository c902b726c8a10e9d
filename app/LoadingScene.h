#pragma once

#include "app/BaseScene.h"

#include <string>
#include <vector>

namespace engine {
class LoadingBar;
class Scene;
} // namespace engine

// The first scene: shows "GameUI/LoadingScene.csb" with its progress bar, brings the
// player-progress stores into memory (which reads the tables), notes the first start of a
// day, and preloads one asset per frame: the music, 21 effects, 8 layouts and 15
// animations (45 in all, in that order).
//
// The bar shows the smaller of the time share (elapsed / 3.5 s) and the item share
// (items loaded / 45, counting from 1). In the first frame in which more than 3.5 s have
// passed and every item is loaded, the map scene becomes the advertisement bridge's pending
// scene and the start-up advertisement is asked for over this layer. Keys are ignored: the
// loading scene never listens to the back key.
class LoadingScene : public BaseScene {
public:
    // A new engine scene holding a new LoadingScene layer.
    static engine::Scene* createScene();
    static LoadingScene* create();

    bool init() override;
    void update(float dt) override;

    // The loading scene hears no keys.
    void add_key_event() override {}
    void onKeyPressed(engine::KeyCode) override {}
    void onKeyReleased(engine::KeyCode) override {}

    static constexpr float kMinimumSeconds = 3.5f;

    [[nodiscard]] float elapsed() const { return m_elapsed; }
    // Starts at 1; above totalCount() once everything is loaded.
    [[nodiscard]] int loadedCount() const { return m_loadedCount; }
    [[nodiscard]] int totalCount() const { return m_totalCount; }
    [[nodiscard]] bool isFinished() const { return m_finished; }
    [[nodiscard]] engine::LoadingBar* progressBar() const { return m_progressBar; }

    [[nodiscard]] const std::vector<std::string>& musicList() const { return m_musicList; }
    [[nodiscard]] const std::vector<std::string>& effectList() const { return m_effectList; }
    [[nodiscard]] const std::vector<std::string>& layoutList() const { return m_layoutList; }
    [[nodiscard]] const std::vector<std::string>& animationList() const { return m_animationList; }

protected:
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&... args);
    LoadingScene();
    ~LoadingScene() override = default;

private:
    void loadNextItem();
    void finishLoading();

    float m_elapsed = 0;
    std::vector<std::string> m_layoutList;
    std::vector<std::string> m_effectList;
    std::vector<std::string> m_animationList;
    std::vector<std::string> m_musicList;
    // 1-based cursors: the next item to load; a list is done when its cursor passes its count.
    int m_effectCursor = 1;
    int m_effectCount = 0;
    int m_musicCursor = 1;
    int m_musicCount = 0;
    int m_layoutCursor = 1;
    int m_layoutCount = 0;
    int m_animationCursor = 1;
    int m_animationCount = 0;
    int m_totalCount = 0;
    int m_loadedCount = 1;
    bool m_finished = false;
    engine::LoadingBar* m_progressBar = nullptr; // non-owning: inside the layout
};
