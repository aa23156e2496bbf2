#include "engine/scene/game_object.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/world/world.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, bool isTemplate)
    : m_Token(std::make_shared<LifeToken>()),
      m_Scene(&scene),
      m_Name(std::move(name)),
      m_IsTemplate(isTemplate) {
    auto transform = std::make_unique<Transform>();
    transform->m_GameObject = this;
    transform->m_Type = &TypeOf<Transform>();
    m_Transform = transform.get();
    // Most objects have a component or two besides the transform: room for them now, so adding
    // them does not move the list twice.
    m_Components.reserve(4);
    m_Components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    m_Token->alive = false;
}

World& GameObject::GetWorld() const {
    return m_Scene->GetWorld();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("object '{}': layer {} is outside 0..31", m_Name, layer);
        return;
    }
    if (layer == m_Layer) return;
    m_Layer = layer;
    // Whoever mirrors this object (physics) hears of the new layer with its transform's moves.
    m_Transform->NoteChange();
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    const Transform* parent = m_Transform->Parent();
    PropagateActive(parent ? parent->GetGameObject().m_ActiveInHierarchy : true);
}

void GameObject::ParentChanged() {
    const Transform* parent = m_Transform->Parent();
    PropagateActive(parent ? parent->GetGameObject().m_ActiveInHierarchy : true);
}

void GameObject::PropagateActive(bool parentActive) {
    // The scene lends the list and takes it back, so switching objects on and off during play
    // allocates nothing once warm; a hook that switches another object gets a list of its own.
    Scene& scene = *m_Scene;
    std::vector<GameObject*> changed = scene.BorrowList();
    MarkActive(parentActive, changed);
    RunActivationHooks(changed);
    scene.ReturnList(std::move(changed));
}

void GameObject::MarkActive(bool parentActive, std::vector<GameObject*>& changed) {
    const bool now =
        parentActive && m_ActiveSelf && !m_IsTemplate && !m_Destroying && !m_Scene->IsLoading();
    // Unchanged here means unchanged below: the children see the same parent state.
    if (now == m_ActiveInHierarchy) return;
    m_ActiveInHierarchy = now;
    m_Scene->NoteHierarchyChange();
    changed.push_back(this);
    for (Transform* child : m_Transform->Children())
        child->GetGameObject().MarkActive(now, changed);
}

void GameObject::RunActivationHooks(const std::vector<GameObject*>& changed) {
    // The whole subtree is already marked, so a hook that looks for active descendants (or, on
    // a scene load, anywhere in the scene) finds what the hierarchy says is active.
    for (GameObject* object : changed) {
        const bool now = object->m_ActiveInHierarchy;
        World& world = object->GetWorld();
        // Index loop: hooks may add components to this object.
        for (std::size_t i = 0; i < object->m_Components.size(); ++i) {
            Component& c = *object->m_Components[i];
            if (now) {
                world.ActivateComponent(c);
            } else {
                world.RefreshLive(c);
                world.GetTasks().StopAll(c);
            }
            // A hook flipped this object again; the nested call has run its hooks.
            if (object->m_ActiveInHierarchy != now) break;
        }
    }
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) return nullptr;
    return AddComponent(type.create(), type);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component,
                                    const ComponentType& type) {
    Component* c = component.get();
    c->m_GameObject = this;
    c->m_Type = &type;
    m_Components.push_back(std::move(component));
    m_Scene->NoteHierarchyChange();
    if (m_ActiveInHierarchy) GetWorld().ActivateComponent(*c);
    return c;
}

}  // namespace engine
