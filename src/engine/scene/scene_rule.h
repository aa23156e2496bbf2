#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {

/// What a check of a whole built scene sees: for rules no single component can judge (a level
/// needs a player; the levels a campaign names must exist). The scene is built and nothing in it
/// has run; a rule only reads it and reports.
struct SceneRuleContext {
    /// The scene's name ("Level3").
    std::string sceneName;
    /// Its top objects in file order (templates made from prefabs named as values are not).
    std::vector<GameObject*> roots;
    /// Whether a scene of this name exists beside it.
    std::function<bool(std::string_view name)> hasScene;
    /// Reports a problem of `object` (null: of the whole scene) in `field`
    /// ("PlayerController.m_State", or a component's name when the component is missing).
    std::function<void(const GameObject* object, std::string field, std::string message)> error;

    /// Every T in the scene, active or not, in hierarchy order.
    template <typename T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (GameObject* root : roots)
            root->GetComponentsInChildren(out, true);
        return out;
    }
};

}  // namespace engine
