/*
 * Books collects and their undo; the combo rises first, so at 5 coins per combo the third collect
 * pays 15.
 */
#include "game/model/ComboScore.h"

#include "game/ScoreTables.h"

ComboScore::Gain ComboScore::collect() {
    ++m_combo;
    const Gain gain{gameComboPoints(m_combo), m_coinsPerCombo * m_combo, m_combo};
    m_score += gain.points;
    m_coins += gain.coins;
    return gain;
}

void ComboScore::takeBack(int points) {
    m_score -= points;
    if (m_combo > 0) {
        --m_combo;
    }
}
