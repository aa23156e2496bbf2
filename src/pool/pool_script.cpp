/*
 * Fills the pools with inactive copies at creation and later lends copies out by template name.
 * The first fill and later growth both go through AddCopy, so a new copy is inactive and listed in
 * its pool. Lending marks nothing: a copy stays on offer until the caller activates it.
 */
#include "pool/pool_script.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace game {

void PoolScript::Describe(engine::TypeBuilder<PoolScript>& t) {
    t.Field("SpawnDetailsList", &PoolScript::SpawnDetailsList);
}

void PoolScript::OnCreate() {
    for (SpawnDetails& details : SpawnDetailsList)
        InitializePool(details);
}

engine::GameObject* PoolScript::AddCopy(SpawnDetails& details) {
    engine::GameObject* source = details.Template.Get();
    if (!source) {
        engine::Log::Error("PoolScript on '{}': a pool has no template", GetGameObject().Name());
        return nullptr;
    }
    engine::GameObject& copy = GetScene().Instantiate(*source, details.Parent.Get());
    copy.SetActive(false);
    details.PooledObjects.emplace_back(&copy);
    return &copy;
}

void PoolScript::InitializePool(SpawnDetails& details) {
    // A missing template would fail for every copy, so the first failure ends the fill and is
    // logged once, not Count times.
    for (int i = 0; i < details.Count; ++i)
        if (!AddCopy(details)) return;
}

engine::GameObject* PoolScript::GetPooledObject(std::string_view name) {
    for (SpawnDetails& details : SpawnDetailsList) {
        const engine::GameObject* source = details.Template.Get();
        if (!source || source->Name() != name) continue;
        // Only the first pool of a name serves; later ones with the same template name never do.
        for (const auto& copy : details.PooledObjects)
            if (engine::GameObject* object = copy.Get(); object && !object->ActiveInHierarchy())
                return object;
        // The extra copy stays in the pool, which never shrinks here.
        return AddCopy(details);
    }
    engine::Log::Error("PoolScript on '{}': no pool named '{}'", GetGameObject().Name(), name);
    return nullptr;
}

}  // namespace game
