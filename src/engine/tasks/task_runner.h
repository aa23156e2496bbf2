#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tasks/task.h"

namespace engine {

class Component;

/// Runs the stepped tasks of the loaded scene's components. A task is dropped, its coroutine
/// frame destroyed, when its owner stops it, is destroyed, or its object becomes inactive.
class TaskRunner {
public:
    enum class Wait : std::uint8_t { None, Frame, PhysicsStep, Seconds };

    TaskRunner();
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    /// Starts `task` for `owner`; its first step runs before this returns.
    void Start(Component& owner, Task task);
    /// Stops every task of `owner`; a task that is running now stops at its next wait.
    void StopAll(const Component& owner);
    void Clear();
    std::size_t RunningCount() const;

    /// Resumes the tasks that waited for the end of a physics step (before this call began).
    void ResumePhysicsStep();
    /// Marks the start of a frame: tasks that begin waiting for a frame from here on, in any stage
    /// of it, resume in the next one.
    void BeginFrame() { ++m_Frame; }
    /// Resumes the tasks that waited for a frame since before this one began, and those whose
    /// wait ran out by `now`.
    void ResumeFrame(double now);

    // Called by the awaiters.
    void SetWait(std::uint32_t slot, Wait wait, float seconds = 0.0f);
    void SetClockForWaits(double now) { m_Now = now; }

private:
    struct Record {
        std::coroutine_handle<Task::promise_type> handle;
        Ref<Component> owner;
        const Component* ownerId = nullptr;
        Wait wait = Wait::None;
        std::uint64_t epoch = 0;
        // The frame in which the wait began.
        std::uint64_t frame = 0;
        double wake = 0.0;
        bool running = false;
        bool stopRequested = false;
        bool used = false;
    };
    void Resume(std::uint32_t slot);
    void Free(std::uint32_t slot);
    void ResumeWaiting(Wait kind, double now);

    std::vector<Record> m_Slots;
    std::vector<std::uint32_t> m_FreeSlots;
    std::uint64_t m_Epoch = 1;
    std::uint64_t m_Frame = 0;
    double m_Now = 0.0;
};

}  // namespace engine
