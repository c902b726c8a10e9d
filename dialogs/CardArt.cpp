/*
 * Keeps one replaceable factory for cards and one for goals, and passes each drawing request to
 * the matching one. Setting a factory replaces the previous one, and while none is set each
 * request logs an error and returns nullptr, so callers must check the result.
 */
#include "dialogs/CardArt.h"

#include "engine/base/Log.h"

#include <utility>

namespace {

CardArt::CardFactory& cardFactory() {
    // A local static is built on first use, so a factory can be registered even during the
    // start-up of other static objects.
    static CardArt::CardFactory factory;
    return factory;
}

CardArt::GoalFactory& goalFactory() {
    static CardArt::GoalFactory factory;
    return factory;
}

} // namespace

void CardArt::setCardFactory(CardFactory factory) {
    cardFactory() = std::move(factory);
}

void CardArt::setGoalFactory(GoalFactory factory) {
    goalFactory() = std::move(factory);
}

engine::Node* CardArt::createCard(int face, int suit, unsigned char opacity) {
    if (!cardFactory()) {
        engine::logError("CardArt", "no card art is registered");
        return nullptr;
    }
    return cardFactory()(face, suit, opacity);
}

engine::Node* CardArt::createGoal(std::uint32_t goalId, bool centred) {
    if (!goalFactory()) {
        engine::logError("CardArt", "no challenge goal art is registered");
        return nullptr;
    }
    return goalFactory()(goalId, centred);
}
