/*
 * Walks slash-separated names down the object tree, one child level per name. Resolve picks the
 * start from the Scope: a prefab's anchor, or a scene root looked up in a name index and then
 * followed by FindBelow. The index is filled on first use and kept, so call Resolve only once the
 * roots exist.
 */
#include "engine/scenefile/object_paths.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine::scenefile {

GameObject* FindBelow(const GameObject& from, std::string_view path, GameObject* self) {
    if (path == ".") return self;
    if (path.empty()) return nullptr;
    const GameObject* current = &from;
    for (;;) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        GameObject* next = nullptr;
        for (Transform* child : current->GetTransform().Children())
            if (child->GetGameObject().Name() == part) {
                next = &child->GetGameObject();
                break;
            }
        // For "Ring/Mesh", "Ring" is matched first and "Mesh" on the next pass. There is no
        // backtracking: a second sibling "Ring" is not tried.
        if (!next || slash == std::string_view::npos) return next;
        current = next;
        path.remove_prefix(slash + 1);
    }
}

GameObject* ObjectPaths::Resolve(const Scope& scope, std::string_view path) {
    if (scope.prefab) return scope.anchor ? FindBelow(*scope.anchor, path, scope.anchor) : nullptr;
    if (path == ".") return nullptr;
    // Levels have hundreds of roots: index them by name once every object exists.
    if (!m_RootsIndexed) {
        m_RootsIndexed = true;
        auto add = [&](GameObject* o) { m_RootIndex.emplace(o->Name(), o); };
        if (scope.container) {
            for (Transform* t : scope.container->Children())
                add(&t->GetGameObject());
        } else {
            for (GameObject* o : m_Scene.Roots())
                add(o);
        }
    }
    const std::size_t slash = path.find('/');
    auto it = m_RootIndex.find(std::string(path.substr(0, slash)));
    if (it == m_RootIndex.end()) return nullptr;
    if (slash == std::string_view::npos) return it->second;
    // Passing null as self makes "Canvas/." find nothing.
    return FindBelow(*it->second, path.substr(slash + 1), nullptr);
}

}  // namespace engine::scenefile
