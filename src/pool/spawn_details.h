#pragma once

#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/field.h"
#include "engine/scene/game_object.h"

namespace game {

/// One pool: copies of a template, made under a parent. The template's name is the pool's key.
struct SpawnDetails {
    static constexpr std::string_view kTypeName = "SpawnDetails";
    static void Describe(engine::StructBuilder<SpawnDetails>& s) {
        s.Field("Template", &SpawnDetails::Template)
            .Field("Count", &SpawnDetails::Count)
            .Field("PooledObjects", &SpawnDetails::PooledObjects)
            .Field("Parent", &SpawnDetails::Parent);
    }

    /// The object copied; a scene object or a prefab.
    engine::Ref<engine::GameObject> Template;
    /// Copies made when the pool is created.
    int Count = 0;
    /// The pool's copies in the order made; a designer may put scene objects here too.
    std::vector<engine::Ref<engine::GameObject>> PooledObjects;
    /// Where new copies go; the scene root when empty.
    engine::Ref<engine::Transform> Parent;
};

}  // namespace game
