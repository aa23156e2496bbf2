/*
 * Keeps delayed method calls in a list and runs those that are due, each through a weak hold on
 * its component. A run first notes which calls are due and then looks each one up again before
 * calling it, since a call may schedule or cancel others. Every call carries a sequence number,
 * which identifies it and breaks ties between equal due times.
 */
#include "engine/time/scheduler.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/component_type.h"

namespace engine {

void Scheduler::Schedule(Component& target, const MethodDecl& method, double dueTime) {
    m_Calls.push_back({Ref<Component>(&target), &method, dueTime, m_NextSeq++});
}

void Scheduler::Cancel(const Component& target, std::string_view method) {
    std::erase_if(m_Calls, [&](const Call& c) {
        return c.target.Identity() == &target && (method.empty() || c.method->name == method);
    });
}

bool Scheduler::IsPending(const Component& target, std::string_view method) const {
    return std::any_of(m_Calls.begin(), m_Calls.end(), [&](const Call& c) {
        return c.target.Get() == &target && (method.empty() || c.method->name == method);
    });
}

void Scheduler::RunDue(double now) {
    // Frame times are floats summed into a double clock: without a little slack a call due at
    // 0.75 s would wait a frame for a sum of 0.7499999.
    now += kDueSlack;
    const std::uint64_t firstNew = m_NextSeq;
    // Notes keys, not pointers or iterators, because the calls below can grow or shrink `m_Calls`.
    m_Due.clear();
    for (const Call& c : m_Calls)
        if (c.due <= now && c.seq < firstNew) m_Due.emplace_back(c.due, c.seq);
    if (m_Due.empty()) {
        std::erase_if(m_Calls, [](const Call& c) { return !c.target; });
        return;
    }
    // Pairs compare by due time first, then by sequence number: (0.5, 7) runs before (0.5, 9), and
    // both before (0.6, 2).
    std::sort(m_Due.begin(), m_Due.end());
    for (const auto& [due, seq] : m_Due) {
        auto it = std::find_if(m_Calls.begin(), m_Calls.end(),
                               [seq = seq](const Call& c) { return c.seq == seq; });
        // Cancelled by an earlier call of this run.
        if (it == m_Calls.end()) continue;
        // Copied out and erased before the call, so the method can schedule itself again and the
        // list may move under it.
        Ref<Component> target = it->target;
        const MethodDecl* method = it->method;
        m_Calls.erase(it);
        if (Component* c = target.Get()) method->call(*c);
    }
    std::erase_if(m_Calls, [](const Call& c) { return !c.target; });
}

// The sequence counter goes on from where it was, so a clear made by a running call cannot let a
// new call match a key still waiting in `m_Due`.
void Scheduler::Clear() {
    m_Calls.clear();
}

std::size_t Scheduler::PendingCount() const {
    return static_cast<std::size_t>(std::count_if(m_Calls.begin(), m_Calls.end(),
                                                  [](const Call& c) { return bool(c.target); }));
}

}  // namespace engine
