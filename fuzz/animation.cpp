// The animation file reader, and the armatures of every file it accepts played through.
//
// Input: the text of one animation file (docs/animation-format.md).
//
// Promises checked: the reader accepts the file or gives one line saying where it is wrong,
// never both and never a crash; an accepted file registers, and each of its armatures
// plays each movement from start to end (and beyond, looping) without fault.

#include "FuzzSupport.h"
#include "engine/animation/AnimationFileReader.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/base/AutoreleasePool.h"

namespace {

constexpr const char* kName = "fuzz/animation.csb";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::searchScratchFirst();
    fuzz::quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<engine::AnimationFileData> parsed = engine::parseAnimationFile(text, error);
    fuzz::require(parsed.has_value() == error.empty(), "a file is either accepted or faulted");
    fuzz::require(error.find('\n') == std::string::npos, "the fault is one line");
    if (!parsed) {
        return 0;
    }

    fuzz::writeFile(fuzz::scratch() / kName, text);
    engine::AnimationLibrary& library = engine::AnimationLibrary::instance();
    library.removeAll();
    fuzz::require(library.registerFile(kName), "a file the reader accepts registers");
    for (const auto& armatureData : parsed->armatures) {
        engine::Armature* armature = engine::Armature::create(armatureData->name);
        fuzz::require(armature != nullptr, "every armature of a registered file is built");
        for (std::size_t movement = 0; movement < armatureData->movements.size(); ++movement) {
            armature->animation().playByIndex(static_cast<int>(movement));
            const float quarter = armatureData->movements[movement].durationSeconds() / 4.0f;
            for (int step = 0; step < 8; ++step) {
                armature->update(quarter);
            }
        }
    }
    library.removeAll();
    engine::AutoreleasePool::instance().drain();
    return 0;
}
