#pragma once

// Every sound the game plays, by file name, with how to render it and how loud it ends up.

#include "Signal.h"

#include <string_view>
#include <vector>

namespace sound {

struct Sound {
    // File name below the output folder, without ".mp3".
    std::string_view name;
    Samples (*render)();
    // Loops are played over and over: they keep their exact length and get no fades, and
    // their last sample leads straight into their first.
    bool loops = false;
    // How many copies the game starts on top of one another at worst (one per stock card at
    // once, one per dealt card in quick succession). The sound is made that many times
    // quieter, so that the pile sounds like one sound and the mixer does not clip.
    float stack = 1;
};

// Effects first, then the loops; names are unique.
[[nodiscard]] std::vector<Sound> catalogue();

void addEffects(std::vector<Sound>& sounds);
void addLoops(std::vector<Sound>& sounds);

// Loudness (RMS of the loudest 50 ms) every sound is matched to, and the peak ceiling,
// both linear. Loops sit under the effects.
constexpr float kEffectLoudness = 0.18f;
constexpr float kLoopLoudness = 0.12f;
constexpr float kPeakCeiling = 0.7f;

} // namespace sound
