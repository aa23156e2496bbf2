#pragma once

#include <cstdint>
#include <utility>

#include "engine/tasks/coroutine.h"

namespace engine {

class TaskRunner;

/// A stepped task: a coroutine of a component that runs its first step at once when started and
/// resumes at the points it waits for:
///
///     engine::Task Blink() {
///         for (int i = 0; i < 3; ++i) {
///             Toggle();
///             co_await engine::NextFrame{};
///         }
///     }
///     ...
///     StartTask(Blink());
class Task {
public:
    struct promise_type {
        TaskRunner* runner = nullptr;
        std::uint32_t slot = 0;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        /// Frames are kept for reuse once their task ends, by size, so a component that starts
        /// the same task again and again (a sweep each second) allocates only the first time.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : m_Handle(h) {}
    Task(Task&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (m_Handle) m_Handle.destroy();
    }

    /// Gives the coroutine to its runner.
    Handle Release() { return std::exchange(m_Handle, {}); }

private:
    Handle m_Handle;
};

/// Waits for the next frame: resumes after that frame's every-frame hooks and delayed calls.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits for the end of the next physics step (after its contacts are delivered).
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled time, checked once per frame.
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
