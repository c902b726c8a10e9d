#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The game's thread and the work waiting for it. Game work runs in turns: a Turn makes the
// calling thread the game's thread and holds the game's lock while it lasts, so two turns
// never overlap, even when the thread that steps the frames changes (an Android surface
// made anew runs on a new GL thread).
//
// post() runs work at once when it is called on the game's thread outside a turn; called
// on another thread, or inside a turn (a host call answered at once from inside a frame),
// the work is queued until the next runQueued(), in the order it came. Work that queued
// work posts waits for the runQueued() after that.
class GameThread {
public:
    class Turn {
    public:
        explicit Turn(GameThread& thread);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        std::lock_guard<std::recursive_mutex> m_lock;
    };

    // Any thread.
    void post(std::function<void()> work);
    // Any thread: always waits for the next runQueued().
    void queue(std::function<void()> work);
    // Inside a turn: runs what was queued before this call; how many pieces of work ran.
    std::size_t runQueued();
    // Any thread.
    [[nodiscard]] std::size_t queuedCount() const;
    // True on the game's thread, inside a turn or not.
    [[nodiscard]] bool isCurrent() const;

private:
    // Recursive: a glue call made from inside a turn (a host method calling back into the
    // glue) must not lock itself out.
    std::recursive_mutex m_gameLock;
    std::atomic<std::thread::id> m_id;
    mutable std::mutex m_queueLock;
    std::vector<std::function<void()>> m_queue;
};

} // namespace engine
