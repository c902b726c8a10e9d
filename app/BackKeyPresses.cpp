/*
 * Decides from the source and time of a back-key report whether it is a new press or an echo.
 */
#include "app/BackKeyPresses.h"

bool BackKeyPresses::isNewPress(Source source, double seconds) {
    if (m_lastSource && *m_lastSource != source && seconds - m_lastSeconds <= kEchoSeconds &&
        seconds >= m_lastSeconds) {
        // Forgetting the source uses up the one echo, so the next report counts as new from either
        // side.
        m_lastSource.reset();
        return false;
    }
    m_lastSource = source;
    m_lastSeconds = seconds;
    return true;
}
