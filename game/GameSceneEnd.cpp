// The end of a game in GameScene: the win test after each collect, the run of the stock cards
// left, the end dialogs, and the player's own ending.

#include "app/AudioUtil.h"
#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "dialogs/ChallengeEnd.h"
#include "dialogs/ChallengeWin.h"
#include "dialogs/FailDialog.h"
#include "dialogs/WinDialog.h"
#include "dialogs/WinDialogChallenge.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "game/GameScene.h"
#include "game/Poker.h"
#include "game/ScoreTables.h"
#include "game/WinScore.h"
#include "progress/Coin.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine::actions;

namespace {

const swCsvsection& sections() {
    return *swCsvMgr::CreateInstance()->GetCsvsection();
}

void playSound(const char* path) {
    AudioUtil::getInstance()->playSoundEffect(path);
}

// End dialogs go on the running scene, above the card-play layer.
void openOnRunningScene(engine::Node* dialog, const char* name) {
    engine::Scene* running = engine::Director::instance().runningScene();
    if (dialog == nullptr || running == nullptr) {
        engine::logError("GameScene", std::string(name) + " could not be opened");
        return;
    }
    running->addChild(dialog);
}

// The last of the points of the stock cards left: the fifth and every later card add it.
constexpr int kLastBonusStep = 4;

} // namespace

void GameScene::checkGameWin() {
    if (m_gameOver) {
        return;
    }
    for (engine::Node* child : m_pokerArea->children()) {
        if (dynamic_cast<Poker*>(child) != nullptr) {
            return;
        }
    }
    m_gameOver = true;

    const int left = static_cast<int>(m_pokerPool.size());
    const bool challenge = m_gameData->isChallengeLevel();
    if (!challenge) {
        m_gameData->setFinalScore(left);
    }

    const int coinsPerPlace = sections().Getpoolpoker(m_section);
    m_bonusStep = 0;
    for (int k = 1; k <= left; ++k) {
        Poker* card = m_pokerPool[static_cast<std::size_t>(left - k)];
        // The run replaces any draw the card still allowed.
        card->setTouchEnableOpenCard(false);
        const float wait = leftStockDelay(k);
        card->runAction(sequence({delay(wait), moveBy(0.4f, {0, 50}),
                                  call([this, card] { addBonusScore(card); }), hide()}));

        const int coins = leftStockCoins(k, coinsPerPlace, card->getPokerFace() == Wild);
        const engine::Vec2 above = card->position() + engine::Vec2{0, 100};
        showAwardCoin(coins, true,
                      m_root->convertToNodeSpace(m_poolArea->convertToWorldSpace(above)),
                      wait + 0.1f);
        if (coins > 0) {
            Coin::addGold(static_cast<std::uint32_t>(coins));
        }
        m_gameData->getCollectCoin(coins);
    }

    if (challenge) {
        endChallenge(true, left);
        return;
    }
    showGameWin();
    updateCoin(true);
}

void GameScene::addBonusScore(Poker* /*card*/) {
    playSound("sound/remainpokercoin.mp3");
    if (m_gameData->isChallengeLevel()) {
        return;
    }
    const int score = m_gameData->getScore() + leftStockPoints(m_bonusStep + 1);
    m_gameData->setScore(score);
    if (m_bonusStep < kLastBonusStep) {
        ++m_bonusStep;
    }

    const std::vector<std::int32_t> thresholds = sections().Getstars(m_section);
    engine::Node* bar = findNode("scorebg");
    if (bar == nullptr) {
        return;
    }
    showLoadingbarEffectFun(dynamic_cast<engine::LoadingBar*>(bar->childByName("scoreprogress")),
                            scoreBarPercent(score, thresholds));
    for (int star = 1; star <= 3; ++star) {
        if (auto* picture =
                dynamic_cast<engine::ImageView*>(bar->childByName("star" + std::to_string(star)))) {
            picture->loadTexture(reachesStar(score, thresholds, star) ? "xingxing_1.png"
                                                                      : "xingxing_2.png");
        }
    }
}

void GameScene::showGameWin() {
    if (m_gameData->isChallengeLevel()) {
        int awards = 0;
        for (const engine::Ref<Challenge>& goal : m_challenges) {
            awards += swCsvMgr::CreateInstance()->GetCsvchallenge()->Getaward(
                static_cast<int>(goal->getChallengeId()));
        }
        openOnRunningScene(WinDialogChallenge::create(m_section, m_gameData->getScore(), awards,
                                                      m_gameData->getCollectedCoins(), 0),
                           WinDialogChallenge::kName);
        return;
    }
    const int finalScore = m_gameData->getFinalScore();
    const int stars = starsForScore(finalScore, sections().Getstars(m_section));
    const int left = static_cast<int>(m_pokerPool.size());
    openOnRunningScene(WinDialog::create(m_section, finalScore, stars,
                                         m_gameData->getCollectedCoins(), winDialogDelay(left)),
                       WinDialog::kName);
}

void GameScene::overGameArmation() {
    for (engine::Node* child : m_pokerArea->children()) {
        auto* card = dynamic_cast<Poker*>(child);
        if (card == nullptr) {
            continue;
        }
        card->overArmature();
        const engine::Vec2 place = card->getPokerPositon();
        const float angle = std::atan2(place.y - 400, place.x - 360);
        card->runAction(moveBy(2, {1200 * std::cos(angle), 1200 * std::sin(angle)}));
    }
}

void GameScene::endGameEvent(engine::Widget& /*sender*/, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended || m_gameOver) {
        return;
    }
    m_gameOver = true;
    playSound("sound/btntouch.mp3");
    overGameArmation();
    if (m_gameData->isChallengeLevel()) {
        endChallenge(false, 0);
        return;
    }
    openOnRunningScene(FailDialog::create(m_section, m_gameData->getCollectedCoins(), 1),
                       FailDialog::kName);
}

void GameScene::endChallenge(bool cleared, int stockLeft) {
    const bool allMet =
        std::all_of(m_challenges.begin(), m_challenges.end(),
                    [](const engine::Ref<Challenge>& goal) { return goal->isFinish(); });
    if (cleared && allMet) {
        openOnRunningScene(ChallengeWin::create(challengeWinDelay(stockLeft), m_section, true,
                                                Challenge::goalRows(m_challenges)),
                           ChallengeWin::kName);
        updateCoin(true);
        return;
    }
    openOnRunningScene(
        ChallengeEnd::create(1, m_section, cleared, Challenge::goalRows(m_challenges)),
        ChallengeEnd::kName);
}
