#pragma once

#include <optional>

// One press of the Android back key can reach the game twice: through the engine's key
// listener and through the host's AppActivity.onBackkeyPressed callback, a frame or so
// apart. This tells a new press from the second report of one just handled.
//
// A report is the echo of the last accepted press when it comes from the other source
// within kEchoSeconds of it; each press has at most one echo. Reports from one source are
// always new presses, so a host that reports only one way loses no press.
class BackKeyPresses {
public:
    enum class Source { KeyListener, Host };

    static constexpr double kEchoSeconds = 0.25;

    // True when the report at `seconds` (game time) is a new press to act on.
    [[nodiscard]] bool isNewPress(Source source, double seconds);

private:
    std::optional<Source> m_lastSource; // of the last accepted press, while its echo is due
    double m_lastSeconds = 0;
};
