#include "game/Challenge.h"

#include "data/swCsvMgr.h"
#include "engine/actions/Actions.h"
#include "engine/graphics/Sprite.h"
#include "game/Poker.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kTick = "gou";

std::string stepFrame(const ChallengeStep& step) {
    char name[40];
    if (step.face >= 1) {
        std::snprintf(name, sizeof name, "challenge_%d.png", step.face);
    } else if (step.suit >= 1) {
        std::snprintf(name, sizeof name, "challenge_color_%d.png", step.suit);
    } else if (step.colour >= 1) {
        return step.colour == 1 ? "challenge_black.png" : "challenge_red.png";
    } else {
        return "jianli_1.png";
    }
    return name;
}

} // namespace

bool ChallengeStep::accepts(int cardFace, int cardSuit) const {
    if (face != 0 && face != cardFace) {
        return false;
    }
    if (suit != 0 && suit != cardSuit) {
        return false;
    }
    if (colour != 0) {
        const bool black = cardSuit % 2 == 1;
        if (black != (colour == 1)) {
            return false;
        }
    }
    return true;
}

Challenge* Challenge::create(std::uint32_t challengeId, bool centred) {
    return engine::createAutoreleased<Challenge>(challengeId, centred);
}

std::vector<challengegoals::GoalRow>
Challenge::goalRows(const std::vector<engine::Ref<Challenge>>& trackers) {
    std::vector<challengegoals::GoalRow> rows;
    for (const engine::Ref<Challenge>& tracker : trackers) {
        if (tracker) {
            rows.push_back(
                {tracker->getChallengeId(), challengegoals::tickFrame(tracker->isFinish())});
        }
    }
    return rows;
}

bool Challenge::init(std::uint32_t challengeId, bool centred) {
    if (!Node::init()) {
        return false;
    }
    m_met = false;
    m_progress = 0;
    m_centred = centred;
    initChallengeContent(challengeId);
    initChallengeView();
    return true;
}

void Challenge::initChallengeContent(std::uint32_t challengeId) {
    m_challengeId = challengeId;
    m_steps.clear();
    const swCsvchallenge& table = *swCsvMgr::CreateInstance()->GetCsvchallenge();
    const int id = static_cast<int>(challengeId);
    const std::vector<std::int32_t> faces = table.Getfaces(id);
    const std::vector<std::int32_t> suits = table.Getsuits(id);
    const std::vector<std::int32_t> colours = table.Getcolors(id);
    for (std::size_t n = 0; n < faces.size(); ++n) {
        // A short suit or colour list (a table fault) accepts any card there rather than
        // reading past its end.
        m_steps.push_back(
            {faces[n], n < suits.size() ? suits[n] : 0, n < colours.size() ? colours[n] : 0});
    }
}

void Challenge::initChallengeView() {
    const int count = static_cast<int>(m_steps.size());
    for (int i = 0; i < count; ++i) {
        engine::Sprite* picture =
            engine::Sprite::createWithFrameName(stepFrame(m_steps[static_cast<std::size_t>(i)]));
        if (picture == nullptr) {
            continue;
        }
        const float x = m_centred ? 20.0f - 20.0f * count + 40.0f * i : 40.0f * i;
        picture->setPosition(x, 0);
        addChild(picture, 0, i);
    }
}

void Challenge::addChallengePoker(const Poker* card) {
    if (card == nullptr) {
        m_progress = 0;
        return;
    }
    if (m_progress < 0 || m_progress >= static_cast<int>(m_steps.size())) {
        // A met goal has no step left to compare with.
        recomputeMet();
        return;
    }
    const ChallengeStep& step = m_steps[static_cast<std::size_t>(m_progress)];
    if (step.accepts(card->getPokerFace(), card->getPokerSuit())) {
        ++m_progress;
    } else {
        m_progress = 0;
    }
    updateChallenge();
    recomputeMet();
}

void Challenge::reduseChallengePoker() {
    if (m_progress > 0) {
        --m_progress;
        recomputeMet();
        updateChallenge();
    }
}

void Challenge::clearChallengePoker() {
    m_progress = 0;
    recomputeMet();
    updateChallenge();
}

void Challenge::setCurChallengePokerIndex(int index) {
    if (m_met) {
        return;
    }
    m_progress = index;
    updateChallenge();
}

void Challenge::updateChallenge() {
    for (engine::Node* picture : children()) {
        const int i = picture->tag();
        engine::Node* tick = picture->childByName(kTick);
        if (i < m_progress && tick == nullptr) {
            engine::Sprite* mark = engine::Sprite::createWithFrameName("gou_1.png");
            if (mark == nullptr) {
                continue;
            }
            mark->setName(kTick);
            mark->setPosition(picture->contentSize().width / 2, 0);
            mark->setScale(0);
            mark->runAction(engine::actions::scaleTo(0.2f, 1.0f));
            picture->addChild(mark);
        } else if (i >= m_progress && tick != nullptr) {
            picture->removeChild(tick);
        }
    }
}

bool Challenge::isFinishCurChallenge() const {
    return m_progress >= static_cast<int>(m_steps.size());
}
