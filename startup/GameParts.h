#pragma once

// The one place that knows every part of the game: it hands the shell and the dialogs the
// builders they need from card play and the map (the scene factories and the dialogs' card
// art). Each entry point calls it once before GameApp::launch.
void registerGameParts();
