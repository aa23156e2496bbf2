#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace services {

/// A list of handlers, run in the order they were added.
template <typename... Args>
class AdCallbackList {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) { m_Handlers.push_back(std::move(handler)); }
    std::size_t Size() const { return m_Handlers.size(); }
    /// Runs every handler; one added by a handler runs from the next raise on.
    void Raise(Args... args) const {
        const std::vector<Handler> handlers = m_Handlers;
        for (const Handler& handler : handlers)
            handler(args...);
    }

private:
    std::vector<Handler> m_Handlers;
};

/// What an ad show request carries: the placement, the level and the four callback lists that
/// the ad service raises, each with the ad unit id (and, for a failure, the service's error
/// code).
struct AdRequestState {
    std::string placement;
    int level = 0;
    AdCallbackList<const std::string&> displayed;
    AdCallbackList<const std::string&> clicked;
    AdCallbackList<const std::string&> hidden;
    AdCallbackList<const std::string&, int> failedToDisplay;
};

/// An ad show request, made by a component and shared with the ad service: the service keeps
/// it while an ad shown with it is up, so its handlers (which must own what they use) still run
/// after the scene that made it is gone. Movable; copies are made on purpose with Share. A
/// moved-from or default request is empty and cannot be shown.
class AdShowRequest {
public:
    /// A new request with no placement, level 0 and no handlers.
    static AdShowRequest Create() { return AdShowRequest(std::make_shared<AdRequestState>()); }
    /// An empty request: nothing to show with.
    AdShowRequest() = default;
    AdShowRequest(AdShowRequest&&) noexcept = default;
    AdShowRequest& operator=(AdShowRequest&&) noexcept = default;
    AdShowRequest(const AdShowRequest&) = delete;
    AdShowRequest& operator=(const AdShowRequest&) = delete;

    bool IsEmpty() const { return m_State == nullptr; }
    /// The request's contents; only for a request that is not empty.
    AdRequestState& operator*() const { return *m_State; }
    AdRequestState* operator->() const { return m_State.get(); }
    /// Another owner of the same request, for a call that must outlive the first (a show
    /// queued until the service is ready).
    AdShowRequest Share() const { return AdShowRequest(m_State); }
    /// A view that does not keep the request.
    std::weak_ptr<AdRequestState> Watch() const { return m_State; }
    /// What the ad service holds while an ad shown with the request is up.
    std::shared_ptr<AdRequestState> Keep() const { return m_State; }

private:
    explicit AdShowRequest(std::shared_ptr<AdRequestState> state) : m_State(std::move(state)) {}
    std::shared_ptr<AdRequestState> m_State;
};

}  // namespace services
