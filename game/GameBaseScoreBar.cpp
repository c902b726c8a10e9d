// The score bar of a normal level: its fill and its three star marks follow the shown score.

#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "game/GameBase.h"
#include "game/WinScore.h"

#include <string>
#include <vector>

namespace {

engine::ImageView* starMark(engine::Node& bar, int star) {
    return dynamic_cast<engine::ImageView*>(bar.childByName("star" + std::to_string(star)));
}

} // namespace

void GameBase::initScoreLoadBar() {
    engine::Node* bar = findNode("scorebg");
    if (bar == nullptr) {
        return;
    }
    if (auto* progress = dynamic_cast<engine::LoadingBar*>(bar->childByName("scoreprogress"))) {
        progress->setPercent(0);
    }
    const std::vector<int>& thresholds = m_game->rules().stars;
    // A level listing fewer than three thresholds (or a third not above 0) has no span to
    // place marks along; the marks keep their layout places.
    const bool placeable = thresholds.size() >= 3 && thresholds[2] > 0;
    const float span = placeable ? 1.2f * static_cast<float>(thresholds[2]) : 1.0f;
    for (int star = 1; star <= 3; ++star) {
        engine::ImageView* mark = starMark(*bar, star);
        if (mark == nullptr) {
            continue;
        }
        if (placeable) {
            const float x = static_cast<float>(thresholds[static_cast<std::size_t>(star - 1)]) /
                                span * bar->contentSize().width -
                            10;
            mark->setPosition({x, mark->position().y});
        }
        mark->loadTexture("xingxing_2.png");
    }
}

void GameBase::updateScoreLoadBar() {
    engine::Node* bar = findNode("scorebg");
    if (bar == nullptr) {
        return;
    }
    const int score = m_shownScore;
    const std::vector<int>& thresholds = m_game->rules().stars;
    if (auto* progress = dynamic_cast<engine::LoadingBar*>(bar->childByName("scoreprogress"))) {
        progress->setPercent(static_cast<float>(scoreBarPercent(score, thresholds)));
    }
    for (int star = 1; star <= 3; ++star) {
        if (engine::ImageView* mark = starMark(*bar, star)) {
            mark->loadTexture(reachesStar(score, thresholds, star) ? "xingxing_1.png"
                                                                   : "xingxing_2.png");
        }
    }
}
