/*
 * Moves the newest entry out before dropping its slot.
 */
#include "game/model/OperationLog.h"

Operation OperationLog::pop() {
    Operation newest = std::move(m_entries.back());
    m_entries.pop_back();
    return newest;
}
