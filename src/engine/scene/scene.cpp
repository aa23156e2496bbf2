#include "engine/scene/scene.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "engine/core/invariant.h"
#include "engine/log/log.h"
#include "engine/world/world.h"

namespace engine {
namespace {

// Versions are unique across scenes, so a cache that outlives its scene never mistakes a new
// scene at the same address for the old one.
std::atomic<std::uint64_t> g_NextHierarchyVersion{1};

}  // namespace

Scene::Scene(World& world, std::string name) : m_World(world), m_Name(std::move(name)) {
    NoteHierarchyChange();
    m_DestroyObjects.reserve(16);
    m_DestroyComponents.reserve(16);
}

Scene::~Scene() {
    m_Roots.clear();
    m_Storage.clear();
    m_Templates.clear();
}

GameObject& Scene::NewObject(std::string name, bool isTemplate) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), isTemplate));
    GameObject& ref = *object;
    if (isTemplate) {
        m_Templates.push_back(std::move(object));
    } else {
        ref.m_StorageIndex = m_Storage.size();
        m_Storage.push_back(std::move(object));
    }
    return ref;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    const bool underTemplate = parent && parent->GetGameObject().IsTemplate();
    GameObject& object = NewObject(std::move(name), underTemplate);
    if (parent) {
        object.m_Transform->AttachTo(parent);
    } else {
        AddRoot(object);
    }
    object.PropagateActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
    return object;
}

GameObject& Scene::CreateTemplate(std::string name) {
    return NewObject(std::move(name), true);
}

void Scene::AddRoot(GameObject& object) {
    if (object.IsTemplate()) return;
    object.m_RootIndex = m_Roots.size();
    m_Roots.push_back(&object);
    NoteHierarchyChange();
}

void Scene::RemoveRoot(GameObject& object) {
    // A scene being torn down lets go of its roots all at once (see DestroyAll).
    if (m_TearingDown) return;
    std::size_t index = object.m_RootIndex;
    if (index >= m_Roots.size() || m_Roots[index] != &object) {
        const auto it = std::find(m_Roots.begin(), m_Roots.end(), &object);
        if (it == m_Roots.end()) return;
        index = static_cast<std::size_t>(it - m_Roots.begin());
    }
    m_Roots.erase(m_Roots.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = index; i < m_Roots.size(); ++i)
        m_Roots[i]->m_RootIndex = i;
    NoteHierarchyChange();
}

void Scene::NoteHierarchyChange() {
    m_HierarchyVersion = g_NextHierarchyVersion.fetch_add(1, std::memory_order_relaxed);
}

std::vector<GameObject*> Scene::BorrowList() {
    if (m_SpareLists.empty()) return {};
    std::vector<GameObject*> list = std::move(m_SpareLists.back());
    m_SpareLists.pop_back();
    return list;
}

void Scene::ReturnList(std::vector<GameObject*> list) {
    list.clear();
    m_SpareLists.push_back(std::move(list));
}

bool Scene::HierarchyBefore(const GameObject& a, const GameObject& b) {
    if (&a == &b) return false;
    // Climb the deeper one to the other's depth, then both to the children of their common
    // ancestor, and compare those siblings' places.
    auto depth = [](const Transform* t) {
        int d = 0;
        for (t = t->Parent(); t; t = t->Parent())
            ++d;
        return d;
    };
    const Transform* x = &a.GetTransform();
    const Transform* y = &b.GetTransform();
    int dx = depth(x), dy = depth(y);
    for (; dx > dy; --dx)
        x = x->Parent();
    for (; dy > dx; --dy)
        y = y->Parent();
    // One is the other's ancestor: the ancestor (the one not climbed) comes first.
    if (x == y) return &a.GetTransform() == x;
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    if (!x->Parent()) return x->GetGameObject().m_RootIndex < y->GetGameObject().m_RootIndex;
    for (const Transform* child : x->Parent()->Children()) {
        if (child == x) return true;
        if (child == y) return false;
    }
    return false;
}

GameObject& Scene::CloneTree(const GameObject& source,
                             std::vector<std::pair<const void*, void*>>& map) {
    GameObject& copy = NewObject(source.Name(), false);
    copy.m_Tag = source.m_Tag;
    copy.m_Layer = source.m_Layer;
    copy.m_ActiveSelf = source.m_ActiveSelf;
    const Transform& st = source.GetTransform();
    copy.m_Transform->m_LocalPosition = st.m_LocalPosition;
    copy.m_Transform->m_LocalRotation = st.m_LocalRotation;
    copy.m_Transform->m_LocalScale = st.m_LocalScale;
    map.emplace_back(&source, &copy);
    map.emplace_back(&st, copy.m_Transform);
    for (std::size_t i = 1; i < source.m_Components.size(); ++i) {
        const Component& c = *source.m_Components[i];
        if (c.m_Destroying) continue;
        const ComponentType& type = c.Type();
        std::unique_ptr<Component> clone;
        if (type.clone) {
            clone = type.clone(c);
        } else {
            Log::Error("'{}': {} cannot be copied; the copy gets a default one", source.Name(),
                       type.name);
            clone = type.create();
        }
        clone->m_GameObject = &copy;
        clone->m_Type = &type;
        map.emplace_back(&c, clone.get());
        copy.m_Components.push_back(std::move(clone));
    }
    for (const Transform* child : st.Children()) {
        GameObject& childCopy = CloneTree(child->GetGameObject(), map);
        childCopy.m_Transform->AttachTo(copy.m_Transform);
    }
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& source, Transform* parent) {
    return InstantiateImpl(source, parent, nullptr, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& source, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    return InstantiateImpl(source, parent, &position, &rotation);
}

GameObject& Scene::InstantiateImpl(const GameObject& source, Transform* parent,
                                   const glm::vec3* position, const glm::quat* rotation) {
    std::vector<std::pair<const void*, void*>> pairs;
    GameObject& copy = CloneTree(source, pairs);
    const std::unordered_map<const void*, void*> map(pairs.begin(), pairs.end());
    // References inside the copied tree point to the copies, like a prefab instance's; those to
    // objects outside it stay.
    std::vector<GameObject*> objects;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        objects.push_back(&o);
        for (Transform* child : o.GetTransform().Children())
            collect(child->GetGameObject());
    };
    collect(copy);
    for (GameObject* o : objects) {
        for (std::size_t i = 1; i < o->m_Components.size(); ++i) {
            Component& c = *o->m_Components[i];
            VisitReferences(c.Type().fields, &c, [&](const FieldDecl& decl, void* field) {
                if (decl.kind == FieldKind::ObjectRef) {
                    auto it = map.find(decl.refGetObject(field));
                    if (it != map.end())
                        decl.refSetObject(field, static_cast<GameObject*>(it->second));
                } else {
                    auto it = map.find(decl.refGetComponent(field));
                    if (it != map.end())
                        decl.refSetComponent(field, static_cast<Component*>(it->second));
                }
            });
        }
    }
    if (parent) {
        copy.m_Transform->AttachTo(parent);
    } else {
        AddRoot(copy);
    }
    // Placed before its hooks run, so OnCreate sees where it stands.
    if (position) copy.GetTransform().SetPosition(*position);
    if (rotation) copy.GetTransform().SetRotation(*rotation);
    copy.PropagateActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
    return copy;
}

void Scene::Destroy(GameObject& object) {
    if (object.IsTemplate()) {
        Log::Warning("template '{}' is not destroyed: it belongs to the scene data", object.Name());
        return;
    }
    m_DestroyObjects.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (&component == &component.GetGameObject().GetTransform()) {
        Log::Warning("'{}': a transform is destroyed only with its object",
                     component.GetGameObject().Name());
        return;
    }
    m_DestroyComponents.emplace_back(&component);
}

void Scene::FlushDestroys() {
    // Index loops: OnDestroy hooks may ask for more destructions, which run in this flush too.
    for (std::size_t i = 0; i < m_DestroyComponents.size(); ++i)
        if (Component* c = m_DestroyComponents[i].Get()) DestroyNow(*c);
    m_DestroyComponents.clear();
    for (std::size_t i = 0; i < m_DestroyObjects.size(); ++i) {
        if (GameObject* o = m_DestroyObjects[i].Get()) DestroyNow(*o);
        for (std::size_t j = 0; j < m_DestroyComponents.size(); ++j)
            if (Component* c = m_DestroyComponents[j].Get()) DestroyNow(*c);
        m_DestroyComponents.clear();
    }
    m_DestroyObjects.clear();
}

void Scene::DestroyNow(Component& component) {
    if (component.m_Destroying) return;
    component.m_Destroying = true;
    m_World.RefreshLive(component);
    m_World.GetTasks().StopAll(component);
    HOOP_INVARIANT(!component.m_Live, "OnDestroy would reach a component still live");
    if (component.m_Created) component.OnDestroy();
    component.m_Token->alive = false;
    GameObject& object = component.GetGameObject();
    auto& list = object.m_Components;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) list.erase(it);
    NoteHierarchyChange();
}

void Scene::DestroyNow(GameObject& object) {
    if (object.m_Destroying) return;
    NoteHierarchyChange();
    // Depth first, parents before children, without recursion: a subtree may be deep.
    std::vector<GameObject*> subtree = BorrowList();
    std::vector<GameObject*> pending = BorrowList();
    pending.push_back(&object);
    while (!pending.empty()) {
        GameObject* o = pending.back();
        pending.pop_back();
        subtree.push_back(o);
        const auto& children = o->GetTransform().Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back(&(*child)->GetGameObject());
    }
    for (GameObject* o : subtree) {
        o->m_Destroying = true;
        for (auto& c : o->m_Components)
            c->m_Destroying = true;
    }
    // Disabled first, so every subscriber leaves its events before anything is destroyed.
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->m_Components.size(); ++i) {
            m_World.RefreshLive(*o->m_Components[i]);
            m_World.GetTasks().StopAll(*o->m_Components[i]);
        }
        o->m_ActiveInHierarchy = false;
    }
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->m_Components.size(); ++i) {
            Component& c = *o->m_Components[i];
            HOOP_INVARIANT(!c.m_Live, "OnDestroy would reach a component still live");
            if (c.m_Created) c.OnDestroy();
        }
    }
    for (GameObject* o : subtree) {
        o->m_Token->alive = false;
        for (auto& c : o->m_Components)
            c->m_Token->alive = false;
    }
    if (object.GetTransform().Parent()) {
        object.GetTransform().Detach();
    } else if (m_TearingDown) {
        // Freed with the rest once every root has been through its hooks: until then the list
        // of roots may still hold it, so it must stay allocated.
        m_Doomed.insert(m_Doomed.end(), subtree.rbegin(), subtree.rend());
        subtree.clear();
    } else {
        RemoveRoot(object);
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        Free(**it);
    ReturnList(std::move(subtree));
    ReturnList(std::move(pending));
}

void Scene::Free(GameObject& object) {
    const std::size_t index = object.m_StorageIndex;
    if (index < m_Storage.size() && m_Storage[index].get() == &object) {
        std::swap(m_Storage[index], m_Storage.back());
        m_Storage[index]->m_StorageIndex = index;
        m_Storage.pop_back();
    }
}

void Scene::DestroyAll() {
    // Roots leave the list in one sweep after their hooks have run, not one erase each (a
    // scene's worth of erases from the front is quadratic in its roots); and the world's frame
    // lists are compacted once, not once per component.
    m_TearingDown = true;
    World::ListBatch batch(m_World);
    // Objects made by the hooks of the torn-down scene go too, in a later round.
    while (!m_Roots.empty()) {
        std::vector<Ref<GameObject>> refs(m_Roots.begin(), m_Roots.end());
        for (auto& r : refs)
            if (GameObject* o = r.Get()) DestroyNow(*o);
        std::erase_if(m_Roots, [](const GameObject* o) { return o->m_Destroying; });
        for (std::size_t i = 0; i < m_Roots.size(); ++i)
            m_Roots[i]->m_RootIndex = i;
        for (GameObject* o : m_Doomed)
            Free(*o);
        m_Doomed.clear();
    }
    m_TearingDown = false;
    NoteHierarchyChange();
    m_DestroyObjects.clear();
    m_DestroyComponents.clear();
}

void Scene::FinishLoading() {
    m_Loading = false;
    // Every object of the scene is active before the first hook runs, as in a loaded scene;
    // then the hooks run in file order.
    std::vector<GameObject*> changed;
    changed.reserve(m_Storage.size());
    const std::vector<GameObject*> roots = m_Roots;
    for (GameObject* root : roots)
        root->MarkActive(true, changed);
    GameObject::RunActivationHooks(changed);
    GiveListsRoom();
}

void Scene::GiveListsRoom() {
    // A subtree switched on or off, or destroyed, is listed whole: the largest one the scene
    // holds fits every list kept for that, and a destroy takes two lists at once.
    std::size_t largest = 0;
    std::vector<GameObject*> pending = BorrowList();
    for (GameObject* root : m_Roots) {
        std::size_t size = 0;
        pending.push_back(root);
        while (!pending.empty()) {
            const GameObject* o = pending.back();
            pending.pop_back();
            ++size;
            for (Transform* child : o->GetTransform().Children())
                pending.push_back(&child->GetGameObject());
        }
        largest = std::max(largest, size);
    }
    ReturnList(std::move(pending));
    constexpr std::size_t kListsADestroyTakes = 2;
    while (m_SpareLists.size() < kListsADestroyTakes)
        m_SpareLists.emplace_back();
    for (std::vector<GameObject*>& list : m_SpareLists)
        list.reserve(largest);
    // Any object may become a root during play (a coin leaving the track for its flight).
    m_Roots.reserve(m_Storage.size());
}

void Scene::VisitAll(const std::function<bool(GameObject&)>& visit) const {
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (!visit(o)) return false;
        for (Transform* child : o.GetTransform().Children())
            if (!walk(child->GetGameObject())) return false;
        return true;
    };
    for (GameObject* root : m_Roots)
        if (!walk(*root)) return;
}

void Scene::VisitActive(const std::function<bool(GameObject&)>& visit) const {
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (!o.ActiveInHierarchy()) return true;
        if (!visit(o)) return false;
        for (Transform* child : o.GetTransform().Children())
            if (!walk(child->GetGameObject())) return false;
        return true;
    };
    for (GameObject* root : m_Roots)
        if (!walk(*root)) return;
}

GameObject* Scene::FindObject(std::string_view path) const {
    const GameObject* current = nullptr;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        if (!current) {
            for (const GameObject* root : m_Roots)
                if (root->Name() == part) {
                    next = root;
                    break;
                }
        } else {
            for (const Transform* child : current->GetTransform().Children())
                if (child->GetGameObject().Name() == part) {
                    next = &child->GetGameObject();
                    break;
                }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

GameObject* Scene::FindTemplate(std::string_view name) const {
    for (const auto& t : m_Templates)
        if (t->Name() == name && !t->GetTransform().Parent()) return t.get();
    return nullptr;
}

std::string Scene::PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

}  // namespace engine
