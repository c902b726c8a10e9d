/*
 * Drives the game through taps on nodes found in the running scene, one level at a time, and keeps
 * a forecast of the wallet to compare with the real one. A level runs in two halves:
 * startCurrentLevel goes from the settled map to the dealt cards, finishLevel plays them and
 * leaves the result dialog. A Level record travels through both, its expectedGoldAfter adjusted as
 * prices are paid and gold is won. Steps that can fail return false or an empty optional and put
 * the reason in error. Waits poll a condition with a limit, so a stuck game ends in a message, not
 * a hang.
 */
#include "Player.h"

#include "data/swCsvMgr.h"
#include "dialogs/WinDialog.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/GameScene.h"
#include "game/MoveRule.h"
#include "game/Poker.h"
#include "game/PokerFace.h"
#include "progress/Coin.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"
#include "tests/support/CardPlay.h"

#include <algorithm>

namespace {

constexpr float kFast = 1.0f / 20; // frames while only animations run
// Checked against the count in Level, so a hopeless game comes to its end button and does not go
// on buying.
constexpr int kWildCardsPerGame = 2;

const swCsvsection& sections() {
    return *swCsvMgr::CreateInstance()->GetCsvsection();
}

// The level button with the tag below the map, whatever chapter picture holds it.
engine::Button* levelButton(engine::Node* node, int level) {
    if (node == nullptr) {
        return nullptr;
    }
    // Depth first: a child is tested before its own subtree, and the first match ends the search.
    // Type, tag and name must all agree, so another node carrying the same number as its tag is
    // passed over.
    for (engine::Node* child : node->children()) {
        if (auto* button = dynamic_cast<engine::Button*>(child);
            button != nullptr && child->tag() == level && child->name() == "item") {
            return button;
        }
        if (engine::Button* found = levelButton(child, level)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// Calling an empty std::function throws, so a player without a listener skips the call.
void Player::moment(const char* name) const {
    if (onMoment) {
        onMoment(name);
    }
}

// A scene still in transition does not count, even when its map node already exists, so no tap is
// aimed at a moving screen.
bool Player::onMap() const {
    engine::Scene* scene = m_session.runningScene();
    return scene != nullptr && scene->childByName("SectionScene") != nullptr &&
           !engine::Director::instance().isInTransition();
}

GameScene* Player::gameScene() const {
    engine::Scene* scene = m_session.runningScene();
    return scene == nullptr ? nullptr : dynamic_cast<GameScene*>(scene->childByName("GameScene"));
}

bool Player::reachMap(std::string& error) {
    if (!m_session.waitUntil([this] { return onMap(); }, 20, kFast)) {
        error = "the map did not show";
        return false;
    }
    // The sign-in dialog shows by itself on a new day, the wheel after it.
    for (int round = 0; round < 4; ++round) {
        // The pause gives the next dialog time to appear before looking. A day with both dialogs
        // uses one round for each, and the remaining rounds find nothing or try again on a dialog
        // that did not close.
        m_session.wait(0.5, kFast);
        if (m_session.find({"SignInDialog"}) != nullptr) {
            moment("reward");
            if (!m_session.tapWhenReady({"SignInDialog", "btn_signin"}, 5)) {
                error = "the sign-in dialog offers nothing to take";
                return false;
            }
            m_session.waitUntil([this] { return m_session.find({"SignInDialog"}) == nullptr; }, 10,
                                kFast);
            moment("");
        } else if (m_session.find({"DailyDialog"}) != nullptr) {
            moment("reward");
            if (!m_session.tapWhenReady({"DailyDialog", "btn_spin"}, 5)) {
                error = "the wheel does not spin (layers " + m_session.layers() + "):\n" +
                        m_session.describe({"DailyDialog"});
                return false;
            }
            m_session.waitUntil([this] { return m_session.find({"DailyDialog"}) == nullptr; }, 20,
                                kFast);
            moment("");
        }
    }
    // The waits for closing above ignore their result; this check is what turns a dialog that
    // never closed into a failure.
    if (m_session.find({"SignInDialog"}) != nullptr || m_session.find({"DailyDialog"}) != nullptr) {
        error = "a daily dialog stays open";
        return false;
    }
    return true;
}

bool Player::settleOnMap(std::string& error) {
    if (!m_session.waitUntil([this] { return onMap(); }, 10, kFast) ||
        !m_session.waitUntil([] { return UserLevelData::getInstance()->nextSection == 0; }, 15,
                             kFast)) {
        error = "the map did not move on to the next level";
        return false;
    }
    // The start dialog may open by itself about now, and startCurrentLevel looks for it right
    // after this call.
    m_session.wait(0.5, kFast);
    return true;
}

// False has two meanings: with error untouched the bonus is not due yet, with error set the
// collecting failed. Callers tell them apart by error, so it should be empty beforehand.
bool Player::collectBonus(std::string& error) {
    engine::Node* bonus = m_session.find({"SectionScene", "btn_bonus", "bonus"});
    if (bonus == nullptr || !bonus->isVisibleInTree()) {
        return false; // its timer still runs
    }
    moment("reward");
    m_session.tap(*m_session.find({"SectionScene", "btn_bonus"}));
    if (!m_session.tapWhenReady({"BonusDialog", "btn_collect"}, 5)) {
        error = "the bonus dialog did not open";
        return false;
    }
    m_session.waitUntil([this] { return m_session.find({"BonusDialog"}) == nullptr; }, 10, kFast);
    moment("");
    return true;
}

// A ticket is enough whatever the price. A negative price is raised to 0 before the cast, since -1
// would become 4294967295 as an unsigned number and no wallet would cover it.
bool Player::canPayFor(int level) const {
    return UserData::getInstance()->hasTicket(1) ||
           Coin::hasGold(static_cast<std::uint32_t>(std::max(sections().Getgold(level), 0)));
}

// Watches no video when the level can already be paid for, and otherwise checks the wallet again
// before each further one, up to five.
bool Player::earnGoldFor(int level, std::string& error) {
    for (int video = 0; video < 5; ++video) {
        if (canPayFor(level)) {
            return true;
        }
        moment("reward");
        if (!m_session.tapWhenReady({"SectionScene", "btn_video"}, 5)) {
            error = "no gold for level " + std::to_string(level) + " and no video to watch";
            return false;
        }
        // The map can still count as shown just after the tap, so a fixed wait comes before the
        // wait for its return.
        m_session.wait(1.5, kFast);
        m_session.waitUntil([this] { return onMap(); }, 10, kFast);
        moment("");
    }
    error = "videos did not pay for level " + std::to_string(level);
    return false;
}

// Succeeds at once when the dialog is already open, as it is when the map opened it by itself.
bool Player::openStartDialog(int level, std::string& error) {
    if (m_session.find({"StartDialog"}) != nullptr) {
        return true;
    }
    // A coin shower may hold the map a moment; a current level out of view shows an arrow
    // that scrolls back to it.
    const auto button = [&] { return levelButton(m_session.find({"SectionScene"}), level); };
    // The button is looked up again at each check because scrolling changes whether it can be
    // tapped. Up to three rounds tap whichever arrow is available and then wait for the button to
    // come into reach.
    for (int attempt = 0; attempt < 3 && !m_session.canTap(button()); ++attempt) {
        for (const char* arrow : {"toptag", "bottomtag"}) {
            if (m_session.canTap(m_session.find({"SectionScene", arrow}))) {
                m_session.tap(*m_session.find({"SectionScene", arrow}));
            }
        }
        m_session.waitUntil([&] { return m_session.canTap(button()); }, 3, kFast);
    }
    if (!m_session.canTap(button())) {
        error = "the button of level " + std::to_string(level) + " is not on the map:\n" +
                m_session.describe({"SectionScene"});
        return false;
    }
    m_session.tap(*button());
    if (!m_session.waitUntil([this] { return m_session.find({"StartDialog"}) != nullptr; }, 5,
                             kFast)) {
        error = "level " + std::to_string(level) + " opened no start dialog";
        return false;
    }
    return true;
}

// The result of the wait is dropped: if the cards are still moving at the limit, play goes on
// regardless.
void Player::settle(const GameScene& scene) {
    m_session.waitUntil([&] { return testing_support::cardsSettled(scene); }, 5, kFast);
}

std::optional<Player::Level> Player::playCurrentLevel(std::string& error) {
    std::optional<Level> played = startCurrentLevel(error);
    if (!played || !finishLevel(*played, error)) {
        return std::nullopt;
    }
    return played;
}

// Needs the card-play scene that startCurrentLevel leaves running, and the Level it returned,
// whose forecast already has the entry price taken off.
bool Player::finishLevel(Level& played, std::string& error) {
    GameScene* scene = gameScene();
    if (scene == nullptr) {
        error = "no card play to finish";
        return false;
    }
    return playCards(*scene, played, error) && leaveResult(played, error);
}

std::optional<Player::Level> Player::startCurrentLevel(std::string& error) {
    if (!m_session.waitUntil([this] { return onMap(); }, 10, kFast)) {
        error = "not on the map";
        return std::nullopt;
    }
    // Must come before the current level is read, as the map may still be moving on to the next
    // one.
    if (!settleOnMap(error)) {
        return std::nullopt;
    }
    Level played;
    played.id = UserLevelData::getInstance()->getCurSection();
    if (!canPayFor(played.id) && m_session.find({"StartDialog"}) != nullptr) {
        // The map opened the start dialog by itself; the gold comes from the map first.
        if (!m_session.tapWhenReady({"StartDialog", "btn_close"}) ||
            !m_session.waitUntil([this] { return m_session.find({"StartDialog"}) == nullptr; }, 5,
                                 kFast)) {
            error = "the start dialog does not close";
            return std::nullopt;
        }
    }
    if (!earnGoldFor(played.id, error) || !openStartDialog(played.id, error)) {
        return std::nullopt;
    }
    // Read after any videos, so their gold is part of the starting sum and not mistaken for
    // winnings.
    played.goldBeforePlay = Coin::getGold();
    // Asked before Play is tapped, because starting the level may use the ticket up and the answer
    // afterwards could differ.
    const bool ticket = UserData::getInstance()->hasTicket(1);
    moment("purchase");
    if (!m_session.tapWhenReady({"StartDialog", "btn_play"}, 5)) {
        error = "the start dialog of level " + std::to_string(played.id) + " has no Play";
        return std::nullopt;
    }
    // With 1000 gold and a price of 100, the forecast starts at 900, or stays at 1000 when a
    // ticket pays.
    const int price = ticket ? 0 : std::max(0, sections().Getgold(played.id));
    played.expectedGoldAfter = played.goldBeforePlay - price;
    if (!m_session.waitUntil(
            [this] {
                return gameScene() != nullptr && !engine::Director::instance().isInTransition();
            },
            10, kFast)) {
        error = "level " + std::to_string(played.id) + " did not start (gold " +
                std::to_string(Coin::getGold()) + ", price " + std::to_string(price) +
                (m_session.find({"StartDialog"}) != nullptr ? ", its start dialog stays)" : ")");
        return std::nullopt;
    }
    moment("");
    GameScene& scene = *gameScene();
    // The scene exists before its cards are dealt. Play may begin only when a waste card lies
    // there to match against and nothing is moving.
    if (!m_session.waitUntil(
            [&] { return scene.wasteCard() != nullptr && testing_support::cardsSettled(scene); },
            30, kFast)) {
        error = "level " + std::to_string(played.id) + " was not dealt";
        return std::nullopt;
    }
    return played;
}

// One pass makes one move, in a fixed order of preference: collect a card, draw from the stock,
// buy the extra cards, play a wild card, end the game. A wild card is not played on top of
// another. The limit of 600 passes, which guide taps also use up, stops a game that makes no
// progress.
bool Player::playCards(GameScene& scene, Level& played, std::string& error) {
    // Only the first price of the list matters, since at most one undo is tried in a game.
    const int undoPrice =
        sections().Getundoprice(played.id).empty() ? 0 : sections().Getundoprice(played.id).front();
    const int extraPrice = std::max(0, sections().Getbuypokerprice(played.id));
    const int wildPrice = std::max(0, sections().Getwildprice(played.id));
    int collects = 0;
    for (int move = 0; move < 600 && !scene.isGameOver(); ++move) {
        settle(scene);
        // A tutorial overlay ends by its one control: the card it holds up, its copy of the
        // undo or wild-card button, or (the task's) a tap anywhere on it.
        if (engine::Node* guide = scene.findNode("layerGuide")) {
            // Tapping the overlay itself is the fallback; a card or named button among its
            // children replaces it.
            engine::Node* control = guide;
            for (engine::Node* child : guide->children()) {
                if (auto* card = dynamic_cast<Poker*>(child)) {
                    control = card;
                } else if (child->name() == "undobtn" || child->name() == "wildpoker") {
                    control = child;
                }
            }
            m_session.tap(*control);
            continue;
        }
        // Of the cards that fit, one after which another face-up card fits, if there is one.
        Poker* playable = nullptr;
        const std::vector<Poker*> cards = testing_support::layoutCards(scene);
        for (Poker* card : cards) {
            if (!card->isPositive() || !canCollect(card->getPokerFace(), scene.wasteFace())) {
                continue;
            }
            const bool continues = std::any_of(cards.begin(), cards.end(), [&](Poker* next) {
                return next != card && next->isPositive() &&
                       canCollect(next->getPokerFace(), card->getPokerFace());
            });
            // The first fitting card is kept as a fallback, and one with a follow-up replaces it
            // and ends the search. If A and B both fit but only B lets another card follow, B is
            // tapped even though A came first.
            if (playable == nullptr || continues) {
                playable = card;
            }
            if (continues) {
                break;
            }
        }
        if (playable != nullptr) {
            // Counted before the tap, while the card is still in the layout, so that the win can
            // be announced before it happens.
            const bool last = testing_support::layoutCards(scene).size() == 1;
            if (last) {
                moment("win");
            }
            m_session.tap(*playable->front());
            ++collects;
            // The count passes 3 once, so this is the only chance for an undo, whether or not it
            // works out. The last card is excluded because collecting it clears the layout.
            if (collects == 3 && played.undos == 0 && !last &&
                Coin::hasGold(static_cast<std::uint32_t>(undoPrice))) {
                settle(scene);
                const int before = Coin::getGold();
                moment("undo");
                if (engine::Node* undo = scene.findNode("undobtn"); m_session.canTap(undo)) {
                    m_session.tap(*undo);
                    settle(scene);
                    // A changed wallet is the proof that the undo went through; a tap without
                    // effect leaves both the count and the forecast alone.
                    if (Coin::getGold() != before) {
                        ++played.undos;
                        played.expectedGoldAfter -= undoPrice;
                    }
                }
                moment("");
            }
        } else if (!scene.stockCards().empty()) {
            m_session.tap(*scene.stockCards().back()->back());
        } else if (engine::Node* extra = scene.findNode("addpokerbtn");
                   played.purchases == 0 && m_session.canTap(extra) &&
                   Coin::hasGold(static_cast<std::uint32_t>(extraPrice))) {
            moment("purchase");
            m_session.tap(*extra);
            // Booked on the tap alone. Should the purchase not go through, goldAfter and
            // expectedGoldAfter would differ, which is how a caller notices. The count also keeps
            // this branch from running twice.
            ++played.purchases;
            played.expectedGoldAfter -= extraPrice;
            settle(scene);
            moment("");
        } else if (engine::Node* wild = scene.findNode("wildpoker");
                   played.wildCards < kWildCardsPerGame && m_session.canTap(wild) &&
                   scene.wasteFace() != Wild &&
                   (UserData::getInstance()->hasWildPoker(1) ||
                    Coin::hasGold(static_cast<std::uint32_t>(wildPrice)))) {
            // Stuck with cards left: a wild card takes any of them.
            const bool owned = UserData::getInstance()->hasWildPoker(1);
            moment("purchase");
            m_session.tap(*wild);
            ++played.wildCards;
            // An owned wild card costs no gold. Ownership was read before the tap, which may have
            // used up the last one.
            if (!owned) {
                played.expectedGoldAfter -= wildPrice;
            }
            settle(scene);
            moment("");
        } else if (engine::Node* end = scene.findNode("endgame"); m_session.canTap(end)) {
            // The loop is left through isGameOver() on a later pass, not from here.
            m_session.tap(*end);
        } else {
            error = "level " + std::to_string(played.id) + ": no move, no stock, no end button";
            return false;
        }
    }
    if (!scene.isGameOver()) {
        error = "level " + std::to_string(played.id) + " did not end";
        return false;
    }
    // An empty layout is what counts as a win; a game closed by its end button with cards left is
    // a loss and keeps score 0.
    played.won = testing_support::layoutCards(scene).empty();
    const std::optional<WinOutcome>& win = scene.game().win();
    played.score = win ? win->finalScore : 0;
    // Coins from play are added for losses too. A forecast of 900, less an undo at 50, plus 30
    // coins, gives 880 here.
    played.expectedGoldAfter += scene.game().score().coins();
    return true;
}

bool Player::leaveResult(Level& played, std::string& error) {
    // The outcome picks both the dialog and the button that leaves it, so a wrong won flag would
    // wait for a dialog that never comes.
    const char* dialog = played.won ? WinDialog::kName : "FailDialog";
    if (!m_session.waitUntil([&] { return m_session.find({dialog}) != nullptr; }, 15, kFast)) {
        error = "level " + std::to_string(played.id) + " opened no " + dialog;
        return false;
    }
    const char* button = played.won ? "btn_next" : "btn_tomap";
    if (played.won) {
        auto* win = dynamic_cast<WinDialog*>(m_session.find({dialog}));
        // A win also pays the gold shown by its dialog: 880 with 20 for passing and 10 for stars
        // becomes 910. The values must be read while the dialog is still open.
        played.expectedGoldAfter += win->passGold() + win->starGold();
        played.storedStars = UserLevelData::getInstance()->getLevelPlayData(played.id, 1);
    }
    // Taken before the dialog is left, so gold credited later on the map stays out of the
    // comparison.
    played.goldAfter = Coin::getGold();
    // Ends the "win" moment begun before the last card was tapped.
    moment("");
    if (!m_session.tapWhenReady({dialog, button}, 15)) {
        error = std::string(dialog) + " offers no " + button;
        return false;
    }
    if (!m_session.waitUntil([this] { return onMap(); }, 15, kFast)) {
        error = "the result dialog of level " + std::to_string(played.id) + " led to no map";
        return false;
    }
    return true;
}
