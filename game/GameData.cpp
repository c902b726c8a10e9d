/*
 * Keeps the running numbers of a game: score and combo, the cards collected for the current task,
 * the log of operations and the level's challenge ids. Adding and taking back come in pairs, so an
 * undo needs the matching call for each step, with the points that step earned. Task and challenge
 * data are read from the csv tables, and runs of four are reported to TaskData.
 */
#include "game/GameData.h"

#include "data/swCsvMgr.h"
#include "game/GameRandom.h"
#include "game/JoinNumbers.h"
#include "game/Poker.h"
#include "game/PokerFace.h"
#include "game/ScoreTables.h"
#include "progress/TaskData.h"

#include <algorithm>

namespace {

constexpr unsigned kTaskRows = 3;
constexpr unsigned kCombosOfFour = 4;

} // namespace

GameData* GameData::create() {
    return engine::createAutoreleased<GameData>();
}

// The combo is raised first, so the points are those of the new count. They are returned because
// reduseGameCombo needs the same number to take them back.
int GameData::addGameCombo() {
    ++m_gameCombo;
    const int points = gameComboPoints(m_gameCombo);
    m_score += points;
    return points;
}

void GameData::reduseGameCombo(int points) {
    m_score -= points;
    if (m_gameCombo > 0) {
        --m_gameCombo;
    }
}

void GameData::setFinalScore(int stockCardsLeft) {
    // m_score itself stays as it is, so a second call does not add the bonus twice.
    m_finalScore = m_score + leftStockBonus(stockCardsLeft);
}

void GameData::getRandomTask() {
    m_taskComboCount = 0;
    const swCsvtask* tasks = swCsvMgr::CreateInstance()->GetCsvtask();
    // The roll is reduced by each row's share until it falls inside one. With shares of 50, 30 and
    // 20, a roll of 60 leaves 10 after row 1, which is below 30, so row 2 is chosen. A roll beyond
    // all shares keeps the last row, set beforehand.
    int r = gameRandom() % 100;
    m_currentTask = kTaskRows;
    for (unsigned row = 1; row <= kTaskRows; ++row) {
        const int probability = tasks->Getprobability(static_cast<int>(row));
        if (r < probability) {
            m_currentTask = row;
            return;
        }
        r -= probability;
    }
}

void GameData::addCombo(int face, int suit) {
    m_taskCombo.emplace_back(face, suit);
    ++m_taskComboCount;
    // Equality makes a run count once, at its fourth card; a fifth adds nothing.
    if (m_taskComboCount == kCombosOfFour) {
        TaskData::getInstance()->add4CombosTimes(1);
    }
}

void GameData::addCombo(const Poker& card) {
    addCombo(card.getPokerFace(), card.getPokerSuit());
}

void GameData::reduseCombo() {
    if (m_taskCombo.empty()) {
        return;
    }
    m_taskCombo.pop_back();
    if (m_taskComboCount > 0) {
        --m_taskComboCount;
    }
}

void GameData::clearCombo() {
    m_taskCombo.clear();
    m_taskComboCount = 0;
}

bool GameData::isTaskFinish() const {
    const int combo =
        swCsvMgr::CreateInstance()->GetCsvtask()->Getcombo(static_cast<int>(m_currentTask));
    return static_cast<int>(m_taskComboCount) >= combo;
}

// Compares colours, not suits, against the first card. An empty list gives true, and front() is
// then not evaluated.
bool GameData::isComboSameSuit() const {
    return std::all_of(m_taskCombo.begin(), m_taskCombo.end(), [this](const auto& card) {
        return isBlackSuit(card.second) == isBlackSuit(m_taskCombo.front().second);
    });
}

std::string GameData::getTaskState() const {
    std::vector<int> suits;
    suits.reserve(m_taskCombo.size());
    for (const auto& card : m_taskCombo) {
        suits.push_back(card.second);
    }
    return joinNumbers(suits, ',');
}

int GameData::getUndoTime() const {
    return std::min(m_undoCount, 3);
}

void GameData::pushOperationInfo(int index, int type, engine::Vec2 position, int pokerFlag,
                                 int zOrder, std::string detail, std::string challengeDetail,
                                 int points) {
    m_log.push_back(OperationInfo{index, type, pokerFlag, zOrder, position, std::move(detail),
                                  std::move(challengeDetail), points});
}

// An index of -1 tells the caller that the log is empty.
GameData::OperationInfo GameData::popOperationInfo() {
    if (m_log.empty()) {
        OperationInfo empty;
        empty.index = -1;
        return empty;
    }
    OperationInfo newest = std::move(m_log.back());
    m_log.pop_back();
    return newest;
}

void GameData::initChallenge(int section) {
    m_challengeIds = swCsvMgr::CreateInstance()->GetCsvsection()->GetChallengeID(section);
    // An empty list or a single 0 means no challenge.
    m_challengeLevel =
        !(m_challengeIds.empty() || (m_challengeIds.size() == 1 && m_challengeIds[0] == 0));
    m_challengeComplete = false;
}
