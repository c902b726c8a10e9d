#pragma once

// The score, the game combo (collects in a row since the last stock draw) and the coins a
// game has paid out.
class ComboScore {
public:
    explicit ComboScore(int coinsPerCombo = 0) : m_coinsPerCombo(coinsPerCombo) {}

    struct Gain {
        int points = 0; // the combo step's points
        int coins = 0;  // coins per collect × the combo
        int combo = 0;  // the combo after the collect
    };
    // One more collect in a row.
    Gain collect();
    // Undo of a collect: exactly its points go, and the combo steps back (unless a draw
    // has ended it since).
    void takeBack(int points);
    // A stock draw ends the run of collects; the points stay.
    void endRun() { m_combo = 0; }
    // Coins paid other than for collects (task rewards, stock cards left at a win).
    void addCoins(int coins) { m_coins += coins; }
    // Points added at the win for the stock cards left.
    void addPoints(int points) { m_score += points; }

    [[nodiscard]] int score() const { return m_score; }
    [[nodiscard]] int combo() const { return m_combo; }
    // Every coin this game paid.
    [[nodiscard]] int coins() const { return m_coins; }

private:
    int m_coinsPerCombo = 0;
    int m_score = 0;
    int m_combo = 0;
    int m_coins = 0;
};
