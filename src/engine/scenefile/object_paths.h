#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace engine::scenefile {

/// Where the object paths of one file's values start. In a scene they name roots
/// ("Canvas/Menu/Play"); in a prefab they start below the prefab's root object, which is ".".
struct Scope {
    bool prefab = false;
    /// A prefab's root object, once built.
    GameObject* anchor = nullptr;
    /// The template a scene is built under, if any: its children are the scene's roots.
    Transform* container = nullptr;
};

/// The object at `path` ("Ring/Mesh") below `from`; "." is `self`. Null when there is none.
GameObject* FindBelow(const GameObject& from, std::string_view path, GameObject* self);

/// Finds the objects that field values name by path, once every object of the build exists.
class ObjectPaths {
public:
    explicit ObjectPaths(const Scene& scene) : m_Scene(scene) {}

    /// The object `path` names in `scope`; null when there is none.
    GameObject* Resolve(const Scope& scope, std::string_view path);

private:
    const Scene& m_Scene;
    /// Scene roots by name (the first of a name wins, as paths find it).
    std::unordered_map<std::string, GameObject*> m_RootIndex;
    bool m_RootsIndexed = false;
};

}  // namespace engine::scenefile
