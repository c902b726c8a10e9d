#include "desktop/Game.h"

#include "desktop/NativeCallbacks.h"

namespace desktop::game {

void addNativeCallbacks(NativeCallbacks&) {}

bool launch(std::string& error) {
    error = "the application shell is not part of this build yet";
    return false;
}

void enterBackground() {}

void enterForeground() {}

void end() {}

const char* mapLayerName() {
    return "SectionScene";
}

bool openLevel(int, std::string& error) {
    error = "level play is not part of this build yet";
    return false;
}

} // namespace desktop::game
