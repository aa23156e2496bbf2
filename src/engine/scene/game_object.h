#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class World;

/// A node of the scene graph: a name, a tag, a layer, an active flag, a transform and components.
/// Objects are made by their Scene (CreateObject, Instantiate) and destroyed through it.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    /// Layer 0..31; physics queries and contacts filter on it.
    int Layer() const { return m_Layer; }
    void SetLayer(int layer);

    /// The object's own flag.
    bool ActiveSelf() const { return m_ActiveSelf; }
    /// Its own flag and every ancestor's are set (and it is not a template).
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    /// Sets the own flag; hooks of the objects whose hierarchy activity changes run at once.
    void SetActive(bool active);

    Transform& GetTransform() const { return *m_Transform; }
    Scene& GetScene() const { return *m_Scene; }
    World& GetWorld() const;
    /// A template (a prefab asset) is never active; it exists to be instantiated.
    bool IsTemplate() const { return m_IsTemplate; }
    bool IsDestroyed() const { return !m_Token->alive; }

    /// The first component of type T on this object, enabled or not; null when none.
    template <typename T>
    T* GetComponent() const {
        if constexpr (std::is_final_v<T>) {
            // Every component of a final type carries that type's record: a pointer compare
            // instead of a cast, which matters to lookups made every frame (the interface's).
            const ComponentType* type = &TypeOf<T>();
            for (const auto& c : m_Components)
                if (c->m_Type == type && !c->m_Destroying) return static_cast<T*>(c.get());
        } else {
            for (const auto& c : m_Components)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_Destroying) return t;
        }
        return nullptr;
    }
    /// The first T on this object or its descendants active in the hierarchy (depth first, in
    /// child order); with `includeInactive` inactive ones count too.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy && !m_IsTemplate) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform->Children()) {
            GameObject& c = child->GetGameObject();
            if (!includeInactive && !c.m_ActiveSelf) continue;
            if (T* t = c.GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    /// Every T on this object and its descendants, in depth-first child order.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveSelf) return;
        for (const auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_Destroying) out.push_back(t);
        for (Transform* child : m_Transform->Children())
            child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    /// The first T on this object or its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = m_Transform; t; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    /// Adds a component; on an active object its OnCreate and OnEnable run before this returns.
    template <typename T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    Component* AddComponent(const ComponentType& type);
    /// Adds an already made component (a copy or one read from a scene file).
    Component* AddComponent(std::unique_ptr<Component> component, const ComponentType& type);

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    const std::shared_ptr<LifeToken>& LifeTokenPtr() const { return m_Token; }

private:
    friend class Scene;
    friend class Transform;
    friend class World;

    GameObject(Scene& scene, std::string name, bool isTemplate);
    /// Marks this subtree's activity from its parent's, then runs the hooks of every object
    /// whose activity changed, in hierarchy order.
    void PropagateActive(bool parentActive);
    void MarkActive(bool parentActive, std::vector<GameObject*>& changed);
    static void RunActivationHooks(const std::vector<GameObject*>& changed);
    void ParentChanged();

    std::shared_ptr<LifeToken> m_Token;
    Scene* m_Scene;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_IsTemplate = false;
    bool m_Destroying = false;
    std::size_t m_StorageIndex = 0;
    /// Place among the scene's roots, while it is one.
    std::size_t m_RootIndex = 0;
    Transform* m_Transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
};

template <typename T>
T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}

}  // namespace engine
