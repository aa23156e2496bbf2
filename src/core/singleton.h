#pragma once

#include <mutex>
#include <string>

#include "core/scene_lookup.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/world/world.h"

namespace game {

/// A base for a component needed once per program: Instance finds the one in the scene or
/// makes it. Once an instance has been destroyed (also with its scene) or the application has
/// quit, Instance gives null for the rest of the run, so nothing recreates it during teardown.
/// T derives as `class T : public Singleton<T>` and names itself with kTypeName.
template <typename T>
class Singleton : public engine::Component {
public:
    /// The single T of `world`'s scene: the stored one, else the first active one in the scene,
    /// else a new object "<T> (Singleton)" holding a new T. Null after shutdown, with a warning.
    static T* Instance(engine::World& world) {
        if (m_ShuttingDown) {
            engine::Log::Warning("[Singleton] Instance '{}' already destroyed. Returning null.",
                                 T::kTypeName);
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Instance) m_Instance = FindFirstActive<T>(world.GetScene());
        if (!m_Instance) {
            engine::GameObject& holder =
                world.GetScene().CreateObject(std::string(T::kTypeName) + " (Singleton)");
            m_Instance = holder.template AddComponent<T>();
        }
        return m_Instance.Get();
    }

    void OnApplicationQuit() override { m_ShuttingDown = true; }
    void OnDestroy() override { m_ShuttingDown = true; }

private:
    static inline bool m_ShuttingDown = false;
    static inline std::mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
};

}  // namespace game
