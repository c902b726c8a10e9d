// The end of a game in GameScene: the win test after each collect, the run of the stock cards
// left, the end dialogs, and the player's own ending.

#include "app/AudioUtil.h"
#include "app/UiHelpers.h"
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
#include "game/WinScore.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine::actions;

namespace {

void playSound(const char* path) {
    AudioUtil::getInstance()->playSoundEffect(path);
}

// End dialogs go on the running scene, above the card-play layer.
void openOnRunningScene(engine::Node* dialog, const char* name) {
    engine::Scene* running = engine::Director::instance().runningScene();
    // The create() results are passed in unchecked by the callers, so a dialog that could not be
    // built ends here with a log entry.
    if (dialog == nullptr || running == nullptr) {
        engine::logError("GameScene", std::string(name) + " could not be opened");
        return;
    }
    running->addChild(dialog);
}

} // namespace

// Runs the cards left in the stock one after another, each with its points and coins, then opens
// the ending. The dialogs are opened at once, not after the run; the delay passed to them depends
// on the number of cards left.
void GameScene::checkGameWin(const WinOutcome& win) {
    const int left = static_cast<int>(win.left.size());
    // Bounded by both lists, so an outcome that counts more cards than the scene holds cannot
    // index outside the pool.
    for (int k = 1; k <= left && k <= static_cast<int>(m_pokerPool.size()); ++k) {
        const LeftStockCard& counted = win.left[static_cast<std::size_t>(k - 1)];
        // The run starts at the top of the stock, the back of the pool: with five cards, k = 1
        // takes index 4 and k = 2 takes index 3, while win.left is read from its front.
        Poker* card = m_pokerPool[m_pokerPool.size() - static_cast<std::size_t>(k)];
        // The run replaces any draw the card still allowed.
        card->setTouchEnableOpenCard(false);
        const float wait = leftStockDelay(k);
        const int points = counted.points;
        // The points are added after the card's wait and its 0.4-second rise, so the bar grows
        // card by card.
        card->runAction(sequence({delay(wait), moveBy(0.4f, {0, 50}),
                                  call([this, points] { addBonusScore(points); }), hide()}));

        // The card has not moved yet, so this is 100 above its resting place. The point is in the
        // stock area's space and goes through world space into the root's.
        const engine::Vec2 above = card->position() + engine::Vec2{0, 100};
        showAwardCoin(counted.coins, true,
                      m_root->convertToNodeSpace(m_poolArea->convertToWorldSpace(above)),
                      wait + 0.1f);
        passOnGold(counted.coins);
    }

    // A challenge leaves here, before showGameWin(), because endChallenge() chooses its own dialog
    // and refreshes the coins itself.
    if (win.challenge) {
        endChallenge(true, left);
        return;
    }
    showGameWin();
    updateCoin(true);
}

// Called once for each leftover card as its rise ends. Challenge levels get just the sound, as the
// shown score and the star bar are left alone there.
void GameScene::addBonusScore(int points) {
    playSound("sound/remainpokercoin.mp3");
    if (m_game->rules().challenge) {
        return;
    }
    // Only the number on the display grows here; the score dialog reads the final score from the
    // win outcome instead.
    m_shownScore += points;
    const int score = m_shownScore;

    const std::vector<int>& thresholds = m_game->rules().stars;
    engine::Node* bar = findNode("scorebg");
    if (bar == nullptr) {
        return;
    }
    showLoadingbarEffectFun(dynamic_cast<engine::LoadingBar*>(bar->childByName("scoreprogress")),
                            scoreBarPercent(score, thresholds));
    // All three stars are set again for the new score, lit or unlit; a star missing from the bar
    // is skipped.
    for (int star = 1; star <= 3; ++star) {
        if (auto* picture =
                dynamic_cast<engine::ImageView*>(bar->childByName("star" + std::to_string(star)))) {
            picture->loadTexture(reachesStar(score, thresholds, star) ? "xingxing_1.png"
                                                                      : "xingxing_2.png");
        }
    }
}

void GameScene::showGameWin() {
    const int coins = m_game->score().coins();
    if (m_game->rules().challenge) {
        openOnRunningScene(WinDialogChallenge::create(m_section, m_game->score().score(),
                                                      m_game->goals().award(), coins, 0),
                           WinDialogChallenge::kName);
        return;
    }
    const std::optional<WinOutcome>& win = m_game->win();
    // Without a win outcome the plain score is used, with no stars and no cards left to wait for.
    const int finalScore = win ? win->finalScore : m_game->score().score();
    const int stars = win ? win->stars : 0;
    const int left = win ? static_cast<int>(win->left.size()) : 0;
    openOnRunningScene(WinDialog::create(m_section, finalScore, stars, coins, winDialogDelay(left)),
                       WinDialog::kName);
}

// Scatters the layout cards away from the point (360, 400), each 1200 units in two seconds.
void GameScene::overGameArmation() {
    for (engine::Node* child : m_pokerArea->children()) {
        auto* card = dynamic_cast<Poker*>(child);
        if (card == nullptr) {
            continue;
        }
        card->overArmature();
        const engine::Vec2 place = card->getPokerPositon();
        // atan2 also copes with a card straight above the centre, where a plain division would be
        // by zero. A card at (360, 700) gets 90 degrees and moves by about (0, 1200); one at (660,
        // 400) gets 0 degrees and moves by (1200, 0).
        const float angle = std::atan2(place.y - 400, place.x - 360);
        card->runAction(moveBy(2, {1200 * std::cos(angle), 1200 * std::sin(angle)}));
    }
}

void GameScene::endGameEvent(engine::Widget& /*sender*/, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    // The game decides whether it can be ended. On a refusal nothing has been played or moved yet,
    // so the scene stays as it is.
    const EndResult ended = m_game->end();
    if (ended.refused != Refusal::None) {
        return;
    }
    playSound("sound/btntouch.mp3");
    overGameArmation();
    if (ended.challenge) {
        endChallenge(false, 0);
        return;
    }
    openOnRunningScene(FailDialog::create(m_section, ended.coins, 1), FailDialog::kName);
}

// Clearing the table is not enough for a win: the goals must be met too. A cleared table with an
// open goal gets the ChallengeEnd dialog, which is told through `cleared` which of the two cases
// it is.
void GameScene::endChallenge(bool cleared, int stockLeft) {
    if (cleared && m_game->goals().allMet()) {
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
