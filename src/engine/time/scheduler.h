#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Component;
struct MethodDecl;

/// Delayed calls of a component's own operation by name, on scaled time. A call whose component
/// has been destroyed is dropped; calls fall due in order of due time, then of scheduling.
class Scheduler {
public:
    /// Seconds by which a call may run early to absorb float error in the summed clock.
    static constexpr double kDueSlack = 1e-5;

    Scheduler() {
        m_Calls.reserve(64);
        m_Due.reserve(64);
    }

    void Schedule(Component& target, const MethodDecl& method, double dueTime);
    /// Drops `target`'s pending calls of `method` (all of them when `method` is empty).
    void Cancel(const Component& target, std::string_view method = {});
    bool IsPending(const Component& target, std::string_view method) const;
    /// Runs the calls due at `now`. Calls scheduled while it runs wait for the next run, even
    /// with no delay.
    void RunDue(double now);
    void Clear();
    std::size_t PendingCount() const;

private:
    struct Call {
        Ref<Component> target;
        const MethodDecl* method = nullptr;
        double due = 0.0;
        std::uint64_t seq = 0;
    };
    std::vector<Call> m_Calls;
    std::vector<std::pair<double, std::uint64_t>> m_Due;
    std::uint64_t m_NextSeq = 0;
};

}  // namespace engine
