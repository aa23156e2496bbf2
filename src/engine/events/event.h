#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

/// A multicast callback list. Handlers run synchronously in the order they were added. A handler
/// is identified by the object and member function it was added with (or by an explicit key for
/// free callables), and removed by the same identity.
///
/// Changing the list during a raise is safe: a handler added during a raise first runs on the
/// next raise; a handler removed during a raise is not called for the rest of that raise.
template <typename... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds `(object->*method)(args...)`. Adding the same identity twice adds it twice, and each
    /// Remove takes one away (the last added first).
    template <typename T>
    void Add(T* object, void (T::*method)(Args...)) {
        Entry e;
        e.object = object;
        StoreMethod(e.method, method);
        e.call = [](void* obj, const MethodBytes& m, Args... args) {
            void (T::*pm)(Args...);
            std::memcpy(&pm, m.data(), sizeof(pm));
            (static_cast<T*>(obj)->*pm)(args...);
        };
        m_Entries.push_back(std::move(e));
    }
    template <typename T>
    void Remove(T* object, void (T::*method)(Args...)) {
        MethodBytes bytes{};
        StoreMethod(bytes, method);
        RemoveMatching(object, bytes);
    }

    /// Adds a free callable under `key` (any address the caller owns, usually `this`).
    void Add(const void* key, std::function<void(Args...)> fn) {
        Entry e;
        e.object = const_cast<void*>(key);
        e.isFunction = true;
        e.function = std::move(fn);
        m_Entries.push_back(std::move(e));
    }
    void Remove(const void* key) { RemoveMatching(const_cast<void*>(key), MethodBytes{}, true); }

    /// Calls every live handler in order; with none, does nothing.
    void Raise(Args... args) {
        const std::size_t count = m_Entries.size();
        ++m_RaiseDepth;
        for (std::size_t i = 0; i < count; ++i) {
            // Index access: handlers may add entries, which can reallocate the vector.
            if (!m_Entries[i].alive) continue;
            if (m_Entries[i].isFunction) {
                auto fn = m_Entries[i].function;  // the entry may move while it runs
                fn(args...);
            } else {
                Entry& e = m_Entries[i];
                MethodBytes bytes = e.method;
                e.call(e.object, bytes, args...);
            }
        }
        if (--m_RaiseDepth == 0 && m_HasDead) Compact();
    }

    std::size_t HandlerCount() const {
        std::size_t n = 0;
        for (const Entry& e : m_Entries)
            n += e.alive ? 1 : 0;
        return n;
    }
    /// True when some live handler was added with `object` (as its object or its key).
    bool HasHandlerOf(const void* object) const {
        for (const Entry& e : m_Entries)
            if (e.alive && e.object == object) return true;
        return false;
    }
    void Clear() {
        for (Entry& e : m_Entries)
            e.alive = false;
        m_HasDead = true;
        if (m_RaiseDepth == 0) Compact();
    }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        void* object = nullptr;
        MethodBytes method{};
        void (*call)(void*, const MethodBytes&, Args...) = nullptr;
        std::function<void(Args...)> function;
        bool isFunction = false;
        bool alive = true;
    };

    template <typename M>
    static void StoreMethod(MethodBytes& out, M method) {
        static_assert(sizeof(M) <= sizeof(MethodBytes));
        out.fill(0);
        std::memcpy(out.data(), &method, sizeof(M));
    }

    void RemoveMatching(void* object, const MethodBytes& bytes, bool function = false) {
        for (std::size_t i = m_Entries.size(); i-- > 0;) {
            Entry& e = m_Entries[i];
            if (e.alive && e.object == object && e.isFunction == function &&
                (function || e.method == bytes)) {
                e.alive = false;
                m_HasDead = true;
                break;
            }
        }
        if (m_RaiseDepth == 0) Compact();
    }

    void Compact() {
        std::erase_if(m_Entries, [](const Entry& e) { return !e.alive; });
        m_HasDead = false;
    }

    std::vector<Entry> m_Entries;
    int m_RaiseDepth = 0;
    bool m_HasDead = false;
};

}  // namespace engine
