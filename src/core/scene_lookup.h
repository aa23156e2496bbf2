#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace game {

/// The first enabled T in `scene`, in hierarchy order, on an object whose own flag and every
/// ancestor's are set. Unlike Scene::FindFirst it also sees objects whose activation is still
/// running during a scene load, so a component created early in the load finds the ones
/// listed after it.
template <typename T>
T* FindFirstActive(const engine::Scene& scene) {
    T* found = nullptr;
    scene.VisitAll([&](engine::GameObject& object) {
        if (object.IsTemplate()) return true;
        for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
            if (!t->GetGameObject().ActiveSelf()) return true;
        for (const auto& c : object.Components()) {
            auto* typed = dynamic_cast<T*>(c.get());
            if (typed && typed->IsEnabled() && !typed->IsDestroyed()) {
                found = typed;
                return false;
            }
        }
        return true;
    });
    return found;
}

}  // namespace game
