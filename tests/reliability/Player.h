#pragma once

#include "GameSession.h"

#include <functional>
#include <optional>
#include <string>

class GameScene;

// A player that goes through the game by taps only, as a person would: on the map it takes
// what the day offers (the sign-in reward, the spin of the wheel, the hourly bonus), starts
// the current level from its start dialog, plays it by the move rule (collect the first
// face-up card that fits, else draw; one paid undo after the third collect; the five extra
// cards once when the stock runs out, then up to two wild cards, if the gold allows), and
// leaves the result dialog for the map. Gold for a level it cannot pay comes from a rewarded video
// on the map.
class Player {
public:
    // One level as it was played, and what the wallet held around it.
    struct Level {
        int id = 0;
        bool won = false;
        int score = 0;             // the game's final score
        int storedStars = 0;       // the level's stars in the store afterwards
        int goldBeforePlay = 0;    // on the map, just before Play
        int goldAfter = 0;         // with the result dialog shown
        int expectedGoldAfter = 0; // by the prices paid and the gold won
        int purchases = 0;         // the five extra cards
        int wildCards = 0;         // wild cards played, owned or bought
        int undos = 0;
    };

    explicit Player(GameSession& session) : m_session(session) {}

    // Called with "reward", "purchase", "undo", "win" as each begins, and "" when it is over.
    std::function<void(const char* moment)> onMoment;

    // Waits for the map and takes the day's sign-in reward and spin when they show.
    bool reachMap(std::string& error);
    // Waits until the map has done what it does by itself after a win (replaying the stars,
    // moving its marker on, opening the next start dialog).
    bool settleOnMap(std::string& error);
    // Collects the hourly bonus when its button offers it; true when it did.
    bool collectBonus(std::string& error);
    // The map's current level, from its start dialog back to the map.
    std::optional<Level> playCurrentLevel(std::string& error);
    // Its first half: from the map to the dealt cards (the card-play scene then runs), and
    // its second: the cards played and the result dialog left for the map.
    std::optional<Level> startCurrentLevel(std::string& error);
    bool finishLevel(Level& level, std::string& error);

private:
    [[nodiscard]] bool onMap() const;
    [[nodiscard]] GameScene* gameScene() const;
    void settle(const GameScene& scene);
    void moment(const char* name) const;
    [[nodiscard]] bool canPayFor(int level) const;
    bool earnGoldFor(int level, std::string& error);
    bool openStartDialog(int level, std::string& error);
    bool playCards(GameScene& scene, Level& played, std::string& error);
    bool leaveResult(Level& played, std::string& error);

    GameSession& m_session;
};
