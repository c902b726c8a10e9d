/*
 * Preloads the game's assets one per frame behind a progress bar, then hands over to the map. The
 * constructor fills the lists, and init() counts them, readies the player's stores and schedules
 * the updates. Each update() loads one item through loadNextItem() and redraws the bar from the
 * elapsed time and the loaded count. Once both the minimum time and the items are done,
 * finishLoading() ends the updates and gives the map scene to the advertisement bridge.
 */
#include "app/LoadingScene.h"

#include "app/SceneFactory.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "platform/AdvUtil.h"
#include "progress/EveryDay.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

#include <algorithm>

// init() takes its counts from the sizes of these lists, so a new entry needs no other code
// change; it costs one more frame of loading. Within a list, items load in the order written here.
LoadingScene::LoadingScene() {
    m_musicList = {"sound/background.mp3"};

    m_effectList = {
        "sound/btntouch.mp3",         "sound/coin.mp3",
        "sound/dialog.mp3",           "sound/gameover.mp3",
        "sound/gamestart.mp3",        "sound/gamewin.mp3",
        "sound/win_star1.mp3",        "sound/win_star2.mp3",
        "sound/win_star3.mp3",        "sound/spin.mp3",
        "sound/getreward.mp3",        "sound/remainpokercoin.mp3",
        "sound/receivetaskaward.mp3", "sound/errorpoker.mp3",
        "sound/openpoker.mp3",        "sound/collectpoker.mp3",
        "sound/wildpoker.mp3",        "sound/startpoker.mp3",
        "sound/openpokerown.mp3",     "sound/buypoker.mp3",
        "sound/misspoker.mp3",
    };

    m_layoutList = {
        "GameUI/BonusDialog.csb",  "GameUI/DailyDialog.csb",  "GameUI/FailDialog.csb",
        "GameUI/LoadingScene.csb", "GameUI/SectionScene.csb", "GameUI/StartDialog.csb",
        "GameUI/WinDialog.csb",    "GameUI/GameScene.csb",
    };

    // Both folders, "animation/" and "animal/", hold animations.
    m_animationList = {
        "animation/shenglixingxingliangbai.csb",
        "animation/zhuanpan.csb",
        "animation/yanhuabaozha.csb",
        "animation/bailydonghua/bailydonghua.csb",
        "animation/fantisticdonghua/fantisticdonghua.csb",
        "animation/hourlydonghua/hourlydonghua.csb",
        "animation/trydonghua/trydonghua.csb",
        "animation/1yunwu/1yunwu.csb",
        "animation/xiangzidonghua/xiangzi.csb",
        "animal/shibaipaisanfei3/shibaipaisanfei3.csb",
        "animal/shuzhichuodonghua/shuzhichuodonghua.csb",
        "animal/jinbidiaoluo/jinbidiaoluo.csb",
        "animation/danqianlinqu_coco/danqianlinqu_coco.csb",
        "animal/zhuye_shoushi_coco/zhuye_shoushi_coco.csb",
        "animal/pai_wannengpai_coco/pai_wannengpai_coco.csb",
    };
}

engine::Scene* LoadingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    LoadingScene* layer = create();
    if (scene == nullptr || layer == nullptr) {
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create() {
    return engine::createAutoreleased<LoadingScene>();
}

bool LoadingScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    setName("LoadingScene");
    // A broken layout costs the progress bar, not the start of the game.
    sceneInit("GameUI/LoadingScene.csb");
    // The result of sceneInit() is ignored above, so the background may be missing here.
    if (m_background != nullptr) {
        if (engine::Node* barBack = m_background->childByName("progressbarbg")) {
            // The cast gives nullptr both when the node is absent and when it is not a loading
            // bar; update() then runs without a bar.
            m_progressBar = dynamic_cast<engine::LoadingBar*>(barBack->childByName("progressbar"));
        }
    }
    if (m_progressBar != nullptr) {
        m_progressBar->setPercent(0);
    } else {
        engine::logError("LoadingScene",
                         "the layout has no progress bar bg/progressbarbg/progressbar");
    }

    m_effectCursor = m_musicCursor = m_layoutCursor = m_animationCursor = 1;
    m_effectCount = static_cast<int>(m_effectList.size());
    m_musicCount = static_cast<int>(m_musicList.size());
    m_layoutCount = static_cast<int>(m_layoutList.size());
    m_animationCount = static_cast<int>(m_animationList.size());
    // With the lists above this is 21 + 1 + 8 + 15 = 45.
    m_totalCount = m_effectCount + m_musicCount + m_layoutCount + m_animationCount;
    // Counting from 1 means the count reaches 46 after the 45th item, which is why update() tests
    // for a count above the total rather than equal to it.
    m_loadedCount = 1;

    UserLevelData::getInstance()->init();
    TaskData::getInstance()->init();
    // UserData is initialised before the first-login flag is set on it below.
    UserData::getInstance()->init();
    if (EveryDay::getLoginDay() > 0) {
        UserData::getInstance()->setFirstLoginToday(true);
    }

    scheduleUpdate();
    return true;
}

void LoadingScene::loadNextItem() {
    engine::AudioEngine& audio = engine::Audio::instance();
    // The chain handles a single item per call, so no frame carries more than one load. A list is
    // entered only when the one before it is used up, and the cursor minus one is the index, so an
    // empty list is passed over at once.
    if (m_musicCursor <= m_musicCount) {
        audio.preloadMusic(m_musicList[m_musicCursor - 1]);
        ++m_musicCursor;
    } else if (m_effectCursor <= m_effectCount) {
        audio.preloadEffect(m_effectList[m_effectCursor - 1]);
        ++m_effectCursor;
    } else if (m_layoutCursor <= m_layoutCount) {
        // Built once so the file is parsed and cached; the tree goes with the frame's pool.
        (void)engine::LayoutReader::instance().build(m_layoutList[m_layoutCursor - 1]);
        ++m_layoutCursor;
    } else if (m_animationCursor <= m_animationCount) {
        engine::AnimationLibrary::instance().registerFile(m_animationList[m_animationCursor - 1]);
        ++m_animationCursor;
    } else {
        // Leaves before the count goes up, so it stays at total + 1 while update() waits for the
        // minimum time.
        return;
    }
    ++m_loadedCount;
}

void LoadingScene::update(float dt) {
    m_elapsed += dt;
    loadNextItem();

    // The smaller share wins, so the bar runs ahead of neither clock nor loading. After 42 frames
    // in 0.7 s the time share is 70 / 3.5 = 20 and the item share 43 * 100 / 45 = 95.6, so the bar
    // shows 20.
    const float timeProduct = m_elapsed * 100.0f;
    const double timeShare = static_cast<double>(timeProduct) / 3.5;
    const double itemShare = m_loadedCount * 100.0 / m_totalCount;
    const double shown = itemShare < timeShare ? itemShare : timeShare;
    if (m_progressBar != nullptr) {
        m_progressBar->setPercent(static_cast<float>(shown));
    }

    // Both conditions are needed: fast loading still waits for the clock, and slow loading holds
    // the scene past 3.5 s. At 60 frames per second the 45 items take about 0.75 s, and the rest
    // is waiting.
    if (m_elapsed > kMinimumSeconds && m_loadedCount > m_totalCount) {
        finishLoading();
    }
}

void LoadingScene::finishLoading() {
    // The condition in update() stays true from now on, so without this each later frame would
    // create and push another map.
    unscheduleUpdate();
    m_finished = true;
    engine::Scene* map = SceneFactory::createMap();
    if (map == nullptr) {
        return;
    }
    // The map is made the pending scene before the advertisement is requested, the same order
    // gotoLevel() uses for a level.
    AdvUtil::pushScene(map);
    AdvUtil::showFullAdv(this);
}
