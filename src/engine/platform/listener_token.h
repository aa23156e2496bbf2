#pragma once

#include <memory>

namespace engine::platform {

/// Held by whatever receives callbacks from a service that outlives it (a component of a scene,
/// say). The service keeps only a weak view of the token, so a callback that comes after the
/// token is destroyed, or revoked, is dropped instead of reaching a dead listener.
class ListenerToken {
public:
    ListenerToken() : m_Alive(std::make_shared<char>()) {}
    ListenerToken(const ListenerToken&) = delete;
    ListenerToken& operator=(const ListenerToken&) = delete;

    /// What a service keeps to check, before each callback, that the listener is still there.
    std::weak_ptr<const void> Watch() const { return m_Alive; }
    /// Drops every callback still pending for this listener; later registrations work again.
    void Revoke() { m_Alive = std::make_shared<char>(); }

private:
    std::shared_ptr<char> m_Alive;
};

}  // namespace engine::platform
