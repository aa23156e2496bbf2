#pragma once

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/game_object.h"

namespace engine {

class World;

/// The loaded scene: owns every object in it (and the templates it instantiates from), keeps the
/// root order, and defers destruction to the end of the frame.
class Scene {
public:
    Scene(World& world, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    /// Frees everything without hooks; the world tears a scene down with hooks before this.
    ~Scene();

    const std::string& Name() const { return m_Name; }
    World& GetWorld() const { return m_World; }
    /// True while the scene is being built: objects get no hooks until it is done.
    bool IsLoading() const { return m_Loading; }

    /// A new, active object under `parent` (the root when null). Its hooks run once it has
    /// components and is active; an object created while the scene loads waits for the load.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// A template object: never active, outside the hierarchy, only for Instantiate.
    GameObject& CreateTemplate(std::string name);
    /// A copy of `source` with its children and components under `parent`, keeping the source's
    /// local position, rotation and scale relative to that parent. References between the
    /// copied objects point to the copies. Hooks run before this returns when the copy is active.
    GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
    /// A copy placed at a world position and rotation.
    GameObject& Instantiate(const GameObject& source, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);

    /// Destroys the object with its children at the end of the frame.
    void Destroy(GameObject& object);
    /// Destroys one component at the end of the frame (a transform goes only with its object).
    void Destroy(Component& component);

    /// The first component of type T on an object active in the hierarchy, in hierarchy order.
    template <typename T>
    T* FindFirst() const {
        T* found = nullptr;
        VisitActive([&](GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    /// Every T on objects active in the hierarchy, in hierarchy order.
    template <typename T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        VisitActive([&](GameObject& o) {
            for (const auto& c : o.Components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    /// The object at `path` ("Canvas/Menu/Play"), active or not; null when none.
    GameObject* FindObject(std::string_view path) const;
    /// The first template named `name`.
    GameObject* FindTemplate(std::string_view name) const;
    /// "Root/Child/Object" of an object of this scene.
    static std::string PathOf(const GameObject& object);

    const std::vector<GameObject*>& Roots() const { return m_Roots; }
    std::size_t ObjectCount() const { return m_Storage.size(); }
    /// Changes whenever an object comes or goes, changes activity or parent, or a component is
    /// added, removed or changes liveness: what a cache of part of the hierarchy (the
    /// interface's drawing order) checks to know it is still right.
    std::uint64_t HierarchyVersion() const { return m_HierarchyVersion; }
    /// `a` comes before `b` in hierarchy order (depth first, parents before children, roots and
    /// siblings in their order). Costs the two objects' depths and their siblings' counts.
    static bool HierarchyBefore(const GameObject& a, const GameObject& b);
    /// Visits every object in hierarchy order until `visit` returns false.
    void VisitAll(const std::function<bool(GameObject&)>& visit) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class World;

    GameObject& NewObject(std::string name, bool isTemplate);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    void VisitActive(const std::function<bool(GameObject&)>& visit) const;
    GameObject& InstantiateImpl(const GameObject& source, Transform* parent,
                                const glm::vec3* position, const glm::quat* rotation);
    GameObject& CloneTree(const GameObject& source,
                          std::vector<std::pair<const void*, void*>>& map);
    /// Runs the deferred destructions; destructions requested meanwhile run too.
    void FlushDestroys();
    /// Disables, then destroys an object and its subtree now, with hooks.
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    /// Disables and destroys every object, roots in order, with hooks.
    void DestroyAll();
    /// Ends loading: activates the roots in order, running their hooks.
    void FinishLoading();
    void Free(GameObject& object);
    void NoteHierarchyChange();
    /// An empty list of objects from those kept for reuse (new when none is left), and its
    /// return: scratch for work that may nest (activation hooks that switch other objects).
    std::vector<GameObject*> BorrowList();
    void ReturnList(std::vector<GameObject*> list);
    /// Room, once the scene is loaded, for the lists that switching, destroying and re-rooting
    /// objects fill during play, so play allocates nothing for them.
    void GiveListsRoom();

    World& m_World;
    std::string m_Name;
    bool m_Loading = false;
    /// Set while DestroyAll runs: roots are let go of all at once, not one by one.
    bool m_TearingDown = false;
    std::uint64_t m_HierarchyVersion = 0;
    std::vector<std::unique_ptr<GameObject>> m_Storage;
    std::vector<GameObject*> m_Roots;
    std::vector<std::unique_ptr<GameObject>> m_Templates;
    std::vector<Ref<GameObject>> m_DestroyObjects;
    std::vector<Ref<Component>> m_DestroyComponents;
    /// Objects of a scene being torn down whose hooks have run, freed at the end of the round.
    std::vector<GameObject*> m_Doomed;
    std::vector<std::vector<GameObject*>> m_SpareLists;
};

}  // namespace engine
