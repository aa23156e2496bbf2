#pragma once

#include <memory>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/collision.h"
#include "engine/scene/component_type.h"

namespace engine {

class GameObject;
class Scene;
class Task;
class Transform;
class World;

/// The base of every script component. The engine calls the hooks below at fixed moments; a type
/// overrides only what it needs (hooks are public so the engine can see which ones a type
/// overrides; only the engine calls them). Every hook runs on the main thread.
///
/// A component is *live* while it is enabled and its object is active in the hierarchy. Hooks may
/// create, enable, disable and destroy objects and components: destruction is deferred to the end
/// of the frame, activation takes effect at once.
class Component {
public:
    Component() : m_Token(std::make_shared<LifeToken>()) {}
    /// Copies designer values only: a copy has its own identity and no object until added.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    /// Once, when the object is first active in the hierarchy (even when the component itself is
    /// disabled). Look up components here; other objects may not have had theirs yet.
    virtual void OnCreate() {}
    /// Each time the component becomes live. Subscribe to events here.
    virtual void OnEnable() {}
    /// Each time the component stops being live, and before it is destroyed. Unsubscribe here.
    virtual void OnDisable() {}
    /// Once, at the start of the first frame in which the component is live, before any physics
    /// step or frame hook of it. Every object of a loaded scene has had OnCreate by then.
    virtual void OnStart() {}
    /// Every physics step while live, before the physics world steps. DeltaTime() is the step.
    virtual void OnPhysicsStep() {}
    /// Every frame while live, after the frame's physics steps.
    virtual void OnUpdate() {}
    /// A collision with this object's collider began (once per touch-down). May not destroy
    /// physics bodies synchronously; Destroy is deferred anyway.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    /// Another collider entered a trigger on this object, or this object entered a trigger.
    virtual void OnTriggerEnter(Component& /*otherCollider*/) {}
    virtual void OnTriggerExit(Component& /*otherCollider*/) {}
    /// The application was paused (lost focus, minimised) or resumed; clocks stop meanwhile.
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// The application is quitting; runs before the scene is torn down.
    virtual void OnApplicationQuit() {}
    /// Once, when the component or its object is destroyed, after OnDisable.
    virtual void OnDestroy() {}

    GameObject& GetGameObject() const { return *m_GameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    World& GetWorld() const;
    const ComponentType& Type() const { return *m_Type; }

    bool IsEnabled() const { return m_Enabled; }
    /// Enables or disables the component; OnEnable/OnDisable follow at once when it changes
    /// liveness.
    void SetEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_Live; }
    bool IsDestroyed() const { return !m_Token->alive; }

    template <typename T>
    T* GetComponent() const;

    /// Runs the own operation `method` (declared with TypeBuilder::Method) after `delay` seconds of
    /// scaled time. An unknown name is logged as an error. Dropped when the component is destroyed.
    void Invoke(std::string_view method, float delay);
    /// Drops the pending delayed calls of `method` (all of them with an empty name).
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method) const;

    /// Starts a stepped task owned by this component: its first step runs now.
    void StartTask(Task task);
    /// Stops every stepped task of this component.
    void StopAllTasks();

    const std::shared_ptr<LifeToken>& LifeTokenPtr() const { return m_Token; }

private:
    friend class GameObject;
    friend class Scene;
    friend class World;

    std::shared_ptr<LifeToken> m_Token;
    GameObject* m_GameObject = nullptr;
    const ComponentType* m_Type = nullptr;
    bool m_Enabled = true;
    bool m_Live = false;
    bool m_Created = false;
    bool m_Started = false;
    bool m_Destroying = false;
    bool m_PendingStart = false;
    int m_UpdateIndex = -1;
    int m_PhysicsIndex = -1;
};

namespace detail {

template <typename T>
ComponentType MakeComponentType() {
    ComponentType type;
    type.name = std::string(T::kTypeName);
    type.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    if constexpr (std::is_copy_constructible_v<T>) {
        type.clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>)
        type.phases |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
        type.phases |= kPhasePhysicsStep;
    if constexpr (requires { T::kKeepLiveList; }) type.keepLiveList = T::kKeepLiveList;
    if constexpr (requires { T::kFamily; }) type.family = &T::kFamily;
    if constexpr (DescribedComponent<T>) {
        TypeBuilder<T> builder(type);
        T::Describe(builder);
    }
    return type;
}

}  // namespace detail
}  // namespace engine
