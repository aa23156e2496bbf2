#pragma once

#include <memory>

#include "engine/core/invariant.h"

namespace engine {

/// Shared by an object and every reference to it; cleared when the object is destroyed, so a
/// reference kept past its target's destruction reads as empty instead of dangling.
struct LifeToken {
    bool alive = true;
};

/// A checked reference to a scene object or component. It reads as empty (null, false) once its
/// target is destroyed; copying it never extends the target's life.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to `target` (which may be null). T must expose `LifeTokenPtr()`.
    Ref(T* target) : m_Target(target) {
        if (target) m_Token = target->LifeTokenPtr();
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Get())) {}

    /// The target, or null when there is none or it has been destroyed.
    T* Get() const { return (m_Token && m_Token->alive) ? m_Target : nullptr; }
    /// The target, which must be there: test the reference (or use Get) where it may be empty.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// The raw target even when it is destroyed: identity only, never dereference.
    const void* Identity() const { return m_Target; }
    void Reset() {
        m_Target = nullptr;
        m_Token.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* target = Get();
        HOOP_INVARIANT(target != nullptr, "followed a Ref that is empty or whose target is gone");
        return target;
    }

    T* m_Target = nullptr;
    std::shared_ptr<LifeToken> m_Token;
};

}  // namespace engine
