#include "engine/tasks/task_runner.h"

#include "engine/log/log.h"
#include "engine/scene/component.h"

namespace engine {

void Task::promise_type::unhandled_exception() {
    // The game throws nothing of its own; a library exception ends only this task.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("a stepped task stopped on an exception: {}", e.what());
    } catch (...) {
        Log::Error("a stepped task stopped on an unknown exception");
    }
}

void NextFrame::await_suspend(Task::Handle h) const {
    h.promise().runner->SetWait(h.promise().slot, TaskRunner::Wait::Frame);
}

void NextPhysicsStep::await_suspend(Task::Handle h) const {
    h.promise().runner->SetWait(h.promise().slot, TaskRunner::Wait::PhysicsStep);
}

void WaitSeconds::await_suspend(Task::Handle h) const {
    h.promise().runner->SetWait(h.promise().slot, TaskRunner::Wait::Seconds, seconds);
}

TaskRunner::TaskRunner() {
    m_Slots.reserve(64);
    m_FreeSlots.reserve(64);
}

TaskRunner::~TaskRunner() {
    Clear();
}

void TaskRunner::Start(Component& owner, Task task) {
    auto handle = task.Release();
    if (!handle) return;
    std::uint32_t slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    Record& r = m_Slots[slot];
    r = Record{};
    r.handle = handle;
    r.owner = Ref<Component>(&owner);
    r.ownerId = &owner;
    r.used = true;
    handle.promise().runner = this;
    handle.promise().slot = slot;
    Resume(slot);
}

void TaskRunner::SetWait(std::uint32_t slot, Wait wait, float seconds) {
    Record& r = m_Slots[slot];
    r.wait = wait;
    r.epoch = m_Epoch;
    r.frame = m_Frame;
    r.wake = m_Now + seconds;
}

void TaskRunner::Resume(std::uint32_t slot) {
    m_Slots[slot].running = true;
    m_Slots[slot].wait = Wait::None;
    auto handle = m_Slots[slot].handle;
    handle.resume();
    // The task may have started others, so the slot vector may have moved.
    Record& r = m_Slots[slot];
    r.running = false;
    if (handle.done() || r.stopRequested || !r.owner) Free(slot);
}

void TaskRunner::Free(std::uint32_t slot) {
    Record& r = m_Slots[slot];
    if (!r.used) return;
    auto handle = r.handle;
    r = Record{};
    m_FreeSlots.push_back(slot);
    if (handle) handle.destroy();
}

void TaskRunner::StopAll(const Component& owner) {
    for (std::uint32_t i = 0; i < m_Slots.size(); ++i) {
        Record& r = m_Slots[i];
        if (!r.used || r.ownerId != &owner) continue;
        if (r.running) {
            r.stopRequested = true;
        } else {
            Free(i);
        }
    }
}

void TaskRunner::Clear() {
    for (std::uint32_t i = 0; i < m_Slots.size(); ++i) {
        if (m_Slots[i].running) {
            m_Slots[i].stopRequested = true;
        } else {
            Free(i);
        }
    }
}

std::size_t TaskRunner::RunningCount() const {
    std::size_t n = 0;
    for (const Record& r : m_Slots)
        n += r.used ? 1 : 0;
    return n;
}

void TaskRunner::ResumeWaiting(Wait kind, double now) {
    m_Now = now;
    // Tasks that begin waiting during this pass were stamped with the old epoch's successor and
    // wait for the next pass.
    const std::uint64_t epoch = m_Epoch++;
    const std::size_t count = m_Slots.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        Record& r = m_Slots[i];
        if (!r.used || r.running || r.epoch > epoch) continue;
        if (!r.owner) {
            Free(i);
            continue;
        }
        if (kind == Wait::Frame) {
            // A wait that began during this frame (a task started by a delayed call or an
            // every-frame hook) is for the next frame, whatever the stage it began in.
            if (r.frame == m_Frame) continue;
            const bool due =
                r.wait == Wait::Frame || (r.wait == Wait::Seconds && r.wake <= now + 1e-5);
            if (due) Resume(i);
        } else if (r.wait == kind) {
            Resume(i);
        }
    }
}

void TaskRunner::ResumePhysicsStep() {
    ResumeWaiting(Wait::PhysicsStep, m_Now);
}

void TaskRunner::ResumeFrame(double now) {
    ResumeWaiting(Wait::Frame, now);
}

}  // namespace engine
