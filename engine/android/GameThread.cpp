/*
 * Serialises game work with two locks: the game lock is held for a whole turn, the queue lock just
 * long enough to touch the queue.
 */
#include "engine/android/GameThread.h"

namespace engine {

namespace {

// Set while the thread runs a turn of any GameThread: work posted then is queued.
thread_local int t_turns = 0;

} // namespace

GameThread::Turn::Turn(GameThread& thread) : m_lock(thread.m_gameLock) {
    // A count, not a flag: the lock is recursive, so turns can nest, and ending an inner one must
    // leave the outer one counted.
    ++t_turns;
    thread.m_id.store(std::this_thread::get_id());
}

GameThread::Turn::~Turn() {
    --t_turns;
}

void GameThread::post(std::function<void()> work) {
    if (t_turns > 0 || !isCurrent()) {
        queue(std::move(work));
        return;
    }
    Turn turn(*this);
    work();
}

void GameThread::queue(std::function<void()> work) {
    std::lock_guard lock(m_queueLock);
    m_queue.push_back(std::move(work));
}

std::size_t GameThread::runQueued() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(m_queueLock);
        // Emptied before running, so work can queue more without deadlocking on m_queueLock.
        due.swap(m_queue);
    }
    for (auto& work : due) {
        work();
    }
    return due.size();
}

std::size_t GameThread::queuedCount() const {
    std::lock_guard lock(m_queueLock);
    return m_queue.size();
}

bool GameThread::isCurrent() const {
    return m_id.load() == std::this_thread::get_id();
}

} // namespace engine
