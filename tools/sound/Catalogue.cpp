/*
 * Builds the sound list afresh on each call, effects before loops.
 */
#include "Catalogue.h"

namespace sound {

std::vector<Sound> catalogue() {
    std::vector<Sound> sounds;
    addEffects(sounds);
    addLoops(sounds);
    return sounds;
}

} // namespace sound
