// The short effects: taps, card moves, coins, chimes and jingles. Pitches are MIDI notes;
// most sit in C major so that effects played over the music do not clash with it.

#include "Catalogue.h"
#include "Voices.h"

namespace sound {

namespace {

// A soft pop with a breath of noise: the ordinary button.
Samples buttonTouch() {
    Samples s;
    add(s, 0,
        Blip{.hz = 1400, .toHz = 700, .gain = 0.5, .decay = 0.018, .glide = 0.012, .second = 0.15});
    add(s, 0,
        Swish{.hz = 3000,
              .toHz = 2000,
              .gain = 0.08,
              .seconds = 0.02,
              .attack = 0.002,
              .q = 1,
              .seed = 3});
    return s;
}

// Two wooden ticks, a fifth apart: the task dialog's buttons.
Samples buttonClick() {
    Samples s;
    add(s, 0, Pluck{.hz = noteHz(84), .gain = 0.35, .decay = 0.03, .index = 2, .brightness = 0.01});
    add(s, 0.045,
        Pluck{.hz = noteHz(91), .gain = 0.3, .decay = 0.035, .index = 2, .brightness = 0.01});
    return s;
}

// A very short tick; the wheel plays one every 0.05 s at full speed.
Samples spinTick() {
    Samples s;
    add(s, 0, Blip{.hz = 2200, .toHz = 1500, .gain = 0.4, .decay = 0.008, .glide = 0.005});
    add(s, 0,
        Swish{.hz = 4000,
              .toHz = 3000,
              .gain = 0.1,
              .seconds = 0.015,
              .attack = 0.002,
              .q = 2,
              .seed = 5});
    return s;
}

// A rising breath and two hollow chimes: a dialog opens.
Samples dialogOpen() {
    Samples s;
    add(s, 0,
        Swish{.hz = 400,
              .toHz = 2400,
              .gain = 0.25,
              .seconds = 0.3,
              .attack = 0.12,
              .q = 1.2,
              .seed = 9});
    add(s, 0.12, Bell{.hz = noteHz(79), .gain = 0.2, .decay = 0.22, .ratio = 2, .index = 0.8});
    add(s, 0.2, Bell{.hz = noteHz(84), .gain = 0.2, .decay = 0.25, .ratio = 2, .index = 0.8});
    return s;
}

void addCoin(Samples& s, double at, double low, double high, double gain) {
    add(s, at,
        Pluck{.hz = noteHz(low), .gain = gain, .decay = 0.04, .index = 1, .brightness = 0.02});
    add(s, at + 0.055,
        Bell{.hz = noteHz(high), .gain = gain, .decay = 0.14, .ratio = 3, .index = 0.9});
}

// The two-note coin: one coin arrives.
Samples coin() {
    Samples s;
    addCoin(s, 0, 83, 88, 0.3);
    return s;
}

// A shower of coins over a second and a bit.
Samples coinShower() {
    Samples s;
    Random random(17);
    constexpr double kHigh[] = {88, 91, 93, 95, 96, 100};
    for (int i = 0; i < 18; ++i) {
        const double at = random.between(0, 1.2) * random.between(0.6, 1.0);
        const double high = kHigh[static_cast<int>(random.between(0, 5.999))];
        add(s, at,
            Bell{.hz = noteHz(high),
                 .gain = random.between(0.1, 0.2),
                 .decay = random.between(0.1, 0.18),
                 .ratio = 3,
                 .index = 0.9});
    }
    addCoin(s, 0, 83, 88, 0.25);
    return s;
}

// A card flies onto the table during the deal; many overlap, so it is soft and short.
Samples dealCard() {
    Samples s;
    add(s, 0,
        Swish{.hz = 1800,
              .toHz = 700,
              .gain = 0.35,
              .seconds = 0.16,
              .attack = 0.03,
              .q = 0.9,
              .seed = 7});
    add(s, 0.12, Blip{.hz = 300, .toHz = 150, .gain = 0.12, .decay = 0.02, .glide = 0.02});
    return s;
}

// A stock card slides into place.
Samples stockCard() {
    Samples s;
    add(s, 0,
        Swish{.hz = 1200,
              .toHz = 2600,
              .gain = 0.3,
              .seconds = 0.12,
              .attack = 0.02,
              .q = 1.1,
              .seed = 11});
    return s;
}

// A layout card turns face up: a paper flick with a faint tone.
Samples revealCard() {
    Samples s;
    add(s, 0,
        Swish{.hz = 2500,
              .toHz = 5000,
              .gain = 0.3,
              .seconds = 0.07,
              .attack = 0.008,
              .q = 1.5,
              .seed = 13});
    add(s, 0.01, Pluck{.hz = noteHz(86), .gain = 0.1, .decay = 0.06, .index = 0.6});
    return s;
}

// The player's card flips open: a fuller flick with a light chime.
Samples flipCard() {
    Samples s;
    add(s, 0,
        Swish{.hz = 1500,
              .toHz = 3500,
              .gain = 0.3,
              .seconds = 0.09,
              .attack = 0.01,
              .q = 1.5,
              .seed = 19});
    add(s, 0.02, Bell{.hz = noteHz(91), .gain = 0.1, .decay = 0.09, .ratio = 2, .index = 0.5});
    return s;
}

// A card is collected onto the waste pile: a snap and a bright pluck.
Samples collectCard() {
    Samples s;
    add(s, 0,
        Swish{.hz = 3000,
              .toHz = 1500,
              .gain = 0.3,
              .seconds = 0.05,
              .attack = 0.004,
              .q = 1.3,
              .seed = 23});
    add(s, 0.005, Pluck{.hz = noteHz(76), .gain = 0.3, .decay = 0.12, .index = 1.2});
    add(s, 0.045, Pluck{.hz = noteHz(83), .gain = 0.2, .decay = 0.12, .index = 1.2});
    return s;
}

// A wrong card: two low, round bonks falling, never buzzing.
Samples wrongCard() {
    Samples s;
    add(s, 0,
        Blip{.hz = 330, .toHz = 220, .gain = 0.4, .decay = 0.07, .glide = 0.04, .second = 0.3});
    add(s, 0.09,
        Blip{.hz = 262, .toHz = 185, .gain = 0.4, .decay = 0.09, .glide = 0.05, .second = 0.3});
    return s;
}

// A playable card was left: a gentle falling "uh-oh" on a mallet.
Samples missedCard() {
    Samples s;
    add(s, 0, Pluck{.hz = noteHz(72), .gain = 0.3, .decay = 0.12, .index = 1, .brightness = 0.03});
    add(s, 0.14,
        Pluck{.hz = noteHz(69), .gain = 0.3, .decay = 0.14, .index = 1, .brightness = 0.03});
    return s;
}

// The wild card: a rising run of chimes over a swelling shimmer.
Samples wildCard() {
    Samples s;
    add(s, 0,
        Swish{.hz = 600,
              .toHz = 6000,
              .gain = 0.12,
              .seconds = 0.6,
              .attack = 0.3,
              .q = 2,
              .seed = 29});
    constexpr double kRun[] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 8; ++i) {
        add(s, 0.05 * i,
            Bell{.hz = noteHz(kRun[i]), .gain = 0.12, .decay = 0.16, .ratio = 3.5, .index = 1});
    }
    return s;
}

// Extra stock cards arrive: a quick riffle and a small ding.
Samples buyCards() {
    Samples s;
    for (int i = 0; i < 6; ++i) {
        add(s, 0.04 * i,
            Swish{.hz = 2000,
                  .toHz = 3500,
                  .gain = 0.25 - 0.02 * i,
                  .seconds = 0.05,
                  .attack = 0.006,
                  .q = 1.3,
                  .seed = static_cast<std::uint32_t>(31 + i)});
    }
    add(s, 0.26, Bell{.hz = noteHz(88), .gain = 0.12, .decay = 0.12, .ratio = 3, .index = 0.8});
    return s;
}

// A left-over stock card turns into bonus: a bright ting over a short pluck.
Samples bonusCard() {
    Samples s;
    add(s, 0, Pluck{.hz = noteHz(81), .gain = 0.2, .decay = 0.05, .index = 1});
    add(s, 0.03, Bell{.hz = noteHz(93), .gain = 0.25, .decay = 0.12, .ratio = 3, .index = 0.7});
    return s;
}

// A task reward: three rising chimes and a sparkle.
Samples taskAward() {
    Samples s;
    constexpr double kNotes[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i) {
        add(s, 0.09 * i,
            Bell{.hz = noteHz(kNotes[i]), .gain = 0.2, .decay = 0.2, .ratio = 2, .index = 0.8});
    }
    add(s, 0.3, Bell{.hz = noteHz(100), .gain = 0.1, .decay = 0.15, .ratio = 3.5, .index = 1});
    return s;
}

// The wheel's reward: an arpeggio up to a ringing chord over a warm bed.
Samples wheelReward() {
    Samples s;
    constexpr double kRun[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        add(s, 0.08 * i, Pluck{.hz = noteHz(kRun[i]), .gain = 0.22, .decay = 0.2, .index = 1.2});
    }
    for (const double note : {84.0, 88.0, 91.0}) {
        add(s, 0.34,
            Bell{.hz = noteHz(note), .gain = 0.12, .decay = 0.3, .ratio = 2, .index = 0.7});
    }
    for (const double note : {60.0, 64.0, 67.0}) {
        add(s, 0.3,
            Pad{.hz = noteHz(note), .gain = 0.08, .seconds = 0.5, .attack = 0.05, .release = 0.6});
    }
    return s;
}

// A star lands on the win dialog; each further star is higher, the third fuller.
Samples star(double note, bool full) {
    Samples s;
    add(s, 0, Bell{.hz = noteHz(note), .gain = 0.25, .decay = 0.22, .ratio = 3.5, .index = 1});
    add(s, 0.03,
        Bell{.hz = noteHz(note + 12), .gain = 0.08, .decay = 0.12, .ratio = 2, .index = 0.5});
    add(s, 0,
        Swish{.hz = 5000,
              .toHz = 8000,
              .gain = 0.06,
              .seconds = 0.15,
              .attack = 0.01,
              .q = 2,
              .seed = 37});
    if (full) {
        add(s, 0.02,
            Bell{.hz = noteHz(note - 12), .gain = 0.12, .decay = 0.3, .ratio = 2, .index = 0.6});
        add(s, 0.02,
            Bell{.hz = noteHz(note - 5), .gain = 0.1, .decay = 0.3, .ratio = 2, .index = 0.6});
    }
    return s;
}

Samples star1() {
    return star(88, false);
}
Samples star2() {
    return star(91, false);
}
Samples star3() {
    return star(96, true);
}

// The game is lost: a soft falling minor figure settling on a low bed.
Samples gameOver() {
    Samples s;
    constexpr double kNotes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i) {
        add(s, 0.28 * i,
            Pluck{.hz = noteHz(kNotes[i]),
                  .gain = 0.25,
                  .decay = 0.35,
                  .index = 1,
                  .brightness = 0.05});
    }
    for (const double note : {48.0, 55.0}) {
        add(s, 0.56,
            Pad{.hz = noteHz(note), .gain = 0.1, .seconds = 0.6, .attack = 0.1, .release = 0.6});
    }
    return s;
}

} // namespace

void addEffects(std::vector<Sound>& sounds) {
    sounds.insert(sounds.end(), {
                                    {"btntouch", buttonTouch},
                                    {"ev_button_click", buttonClick},
                                    {"spin", spinTick},
                                    {"dialog", dialogOpen},
                                    {"coin", coin, false, 1.9f},
                                    {"coin1", coinShower},
                                    {"gamestart", dealCard, false, 1.3f},
                                    {"startpoker", stockCard, false, 32},
                                    {"openpoker", revealCard},
                                    {"openpokerown", flipCard, false, 2.5f},
                                    {"collectpoker", collectCard},
                                    {"errorpoker", wrongCard},
                                    {"misspoker", missedCard},
                                    {"wildpoker", wildCard},
                                    {"buypoker", buyCards},
                                    {"remainpokercoin", bonusCard},
                                    {"receivetaskaward", taskAward},
                                    {"getreward", wheelReward},
                                    {"win_star1", star1},
                                    {"win_star2", star2},
                                    {"win_star3", star3},
                                    {"gameover", gameOver},
                                });
}

} // namespace sound
