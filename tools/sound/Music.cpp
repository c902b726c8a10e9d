// The looping sounds: the background music and the win dialog's jingle. Each is written
// as bars of chords with a melody, rendered past its end and folded back onto its start,
// so that every note still ringing at the loop point carries on into the next pass.

#include "Catalogue.h"
#include "Voices.h"

#include <array>
#include <span>

namespace sound {

namespace {

// One chord of a loop: from `beat` for `beats`, a bass note and three pad notes (MIDI).
struct Chord {
    double beat;
    double beats;
    double bass;
    std::array<double, 3> pad;
};

// One melody note: from `beat`, MIDI note.
struct Note {
    double beat;
    double midi;
};

struct Arrangement {
    double bpm;
    int beats;
    double padGain;
    double bassGain;
    double arpeggioGain;
    double arpeggioStep; // in beats
};

Samples renderLoop(const Arrangement& a, std::span<const Chord> chords,
                   std::span<const Note> melody, void (*playMelody)(Samples&, double, double)) {
    const double beat = 60.0 / a.bpm;
    Samples s;
    for (const Chord& chord : chords) {
        const double at = chord.beat * beat;
        for (const double note : chord.pad) {
            add(s, at,
                Pad{.hz = noteHz(note),
                    .gain = a.padGain,
                    .seconds = chord.beats * beat,
                    .attack = 0.4 * beat,
                    .release = beat});
        }
        for (double b = 0; b < chord.beats; b += 2) {
            add(s, at + b * beat,
                Pluck{.hz = noteHz(chord.bass),
                      .gain = a.bassGain,
                      .decay = 0.5 * beat,
                      .index = 0.4,
                      .brightness = 0.05});
        }
        // Up and back down through the chord an octave above the pad.
        constexpr int kPattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
        const std::array<double, 4> tones = {chord.pad[0] + 12, chord.pad[1] + 12,
                                             chord.pad[2] + 12, chord.pad[0] + 24};
        int step = 0;
        for (double b = 0; b < chord.beats - 1e-9; b += a.arpeggioStep, ++step) {
            add(s, at + b * beat,
                Pluck{.hz = noteHz(tones[kPattern[step % 8]]),
                      .gain = a.arpeggioGain,
                      .decay = 0.3 * beat,
                      .index = 0.8,
                      .brightness = 0.04});
        }
    }
    for (const Note& note : melody) {
        playMelody(s, note.beat * beat, noteHz(note.midi));
    }
    Samples loop = foldLoop(s, sampleCount(a.beats * beat));
    loopEcho(loop, 0.75 * beat, 0.3, 0.22);
    return loop;
}

// A mellow electric-piano lead with a faint bell an octave up.
void softLead(Samples& s, double at, double hz) {
    add(s, at, Pluck{.hz = hz, .gain = 0.16, .decay = 0.45, .index = 1, .brightness = 0.08});
    add(s, at, Bell{.hz = 2 * hz, .gain = 0.025, .decay = 0.25, .ratio = 3, .index = 0.6});
}

// A calm eight-bar loop in F major at 84 beats a minute (about 23 s).
Samples background() {
    constexpr Chord kChords[] = {
        {0, 4, 41, {53, 57, 60}},  {4, 4, 38, {50, 53, 57}},  {8, 4, 46, {50, 53, 58}},
        {12, 4, 48, {52, 55, 60}}, {16, 4, 41, {53, 57, 60}}, {20, 4, 45, {52, 57, 60}},
        {24, 4, 46, {50, 53, 58}}, {28, 4, 48, {52, 55, 60}},
    };
    constexpr Note kMelody[] = {
        {0, 69},  {2, 72},  {3, 74},  {4, 72},  {5.5, 69}, {6, 65},  {8, 74},  {10, 77},
        {11, 74}, {12, 76}, {13, 74}, {14, 72}, {16, 69},  {18, 72}, {19, 77}, {20, 76},
        {22, 72}, {23, 69}, {24, 74}, {25, 72}, {26, 70},  {27, 74}, {28, 72}, {31, 67},
    };
    const Arrangement arrangement{.bpm = 84,
                                  .beats = 32,
                                  .padGain = 0.05,
                                  .bassGain = 0.22,
                                  .arpeggioGain = 0.05,
                                  .arpeggioStep = 0.5};
    return renderLoop(arrangement, kChords, kMelody, softLead);
}

// A bright bell lead.
void bellLead(Samples& s, double at, double hz) {
    add(s, at, Bell{.hz = hz, .gain = 0.12, .decay = 0.3, .ratio = 3, .index = 0.8});
}

// The win dialog's two-bar jingle in C major at 120 beats a minute (4 s), looped while the
// dialog stays open.
Samples winLoop() {
    constexpr Chord kChords[] = {
        {0, 4, 48, {60, 64, 67}},
        {4, 2, 41, {60, 65, 69}},
        {6, 2, 43, {59, 62, 67}},
    };
    constexpr Note kMelody[] = {
        {0, 88}, {1, 91}, {2, 96}, {3, 91}, {4, 93}, {5, 89}, {6, 95}, {6.5, 98}, {7, 91},
    };
    const Arrangement arrangement{.bpm = 120,
                                  .beats = 8,
                                  .padGain = 0.05,
                                  .bassGain = 0.2,
                                  .arpeggioGain = 0.09,
                                  .arpeggioStep = 0.5};
    return renderLoop(arrangement, kChords, kMelody, bellLead);
}

} // namespace

void addLoops(std::vector<Sound>& sounds) {
    sounds.push_back({"background", background, true});
    sounds.push_back({"gamewin", winLoop, true});
}

} // namespace sound
