/*
 * Keeps the process's one sound back end in a function-local static, so it exists before first
 * use, and fills an empty slot with SilentAudio.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudio.h"

namespace engine {

namespace {

std::unique_ptr<AudioEngine>& current() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

} // namespace

AudioEngine& Audio::instance() {
    auto& engine = current();
    if (!engine) {
        engine = std::make_unique<SilentAudio>();
    }
    return *engine;
}

void Audio::setEngine(std::unique_ptr<AudioEngine> engine) {
    current() = std::move(engine);
}

} // namespace engine
