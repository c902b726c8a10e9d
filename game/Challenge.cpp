/*
 * Shows a challenge goal as a row of step pictures and ticks them off. Setup reads the goal from
 * the tables first, because the pictures are built from its steps. Later, showProgress stores the
 * progress in the goal and updateChallenge brings the ticks into line, matching each picture to
 * its step by tag.
 */
#include "game/Challenge.h"

#include "data/swCsvMgr.h"
#include "engine/actions/Actions.h"
#include "engine/graphics/Sprite.h"
#include "game/model/LevelRulesFromTables.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kTick = "gou";

// Face goes before suit and suit before colour: face 5 with suit 2 gives challenge_5.png.
std::string stepFrame(const GoalStep& step) {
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
    m_centred = centred;
    initChallengeContent(challengeId);
    initChallengeView();
    return true;
}

void Challenge::initChallengeContent(std::uint32_t challengeId) {
    m_challengeId = challengeId;
    m_goal = challengeGoalFromTables(*swCsvMgr::CreateInstance(), static_cast<int>(challengeId));
}

void Challenge::initChallengeView() {
    const int count = static_cast<int>(m_goal.steps().size());
    for (int i = 0; i < count; ++i) {
        engine::Sprite* picture = engine::Sprite::createWithFrameName(
            stepFrame(m_goal.steps()[static_cast<std::size_t>(i)]));
        if (picture == nullptr) {
            // A picture that cannot be made leaves a gap; the later ones keep their own index as
            // tag and position, so ticks still match steps.
            continue;
        }
        // Pictures stand 40 apart; three centred ones lie at -40, 0 and 40.
        const float x = m_centred ? 20.0f - 20.0f * count + 40.0f * i : 40.0f * i;
        picture->setPosition(x, 0);
        addChild(picture, 0, i);
    }
}

void Challenge::showProgress(int progress) {
    m_goal.restore(progress);
    updateChallenge();
}

void Challenge::updateChallenge() {
    for (engine::Node* picture : children()) {
        const int i = picture->tag();
        engine::Node* tick = picture->childByName(kTick);
        // A picture that has its tick is passed over, so a repeated update adds no second one and
        // does not replay the scaling.
        if (i < m_goal.progress() && tick == nullptr) {
            engine::Sprite* mark = engine::Sprite::createWithFrameName("gou_1.png");
            if (mark == nullptr) {
                continue;
            }
            mark->setName(kTick);
            mark->setPosition(picture->contentSize().width / 2, 0);
            mark->setScale(0);
            mark->runAction(engine::actions::scaleTo(0.2f, 1.0f));
            picture->addChild(mark);
        } else if (i >= m_goal.progress() && tick != nullptr) {
            // Progress may also fall: from 3 to 1, pictures 1 and 2 lose their ticks.
            picture->removeChild(tick);
        }
    }
}
