#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace game {

namespace detail {

template <typename F>
bool WalkActiveSelf(engine::GameObject& object, F& visit) {
    if (!object.ActiveSelf()) return true;  // the whole subtree is inactive
    if (!visit(object)) return false;
    for (engine::Transform* child : object.GetTransform().Children())
        if (!WalkActiveSelf(child->GetGameObject(), visit)) return false;
    return true;
}

}  // namespace detail

/// Visits, in hierarchy order, every object of `scene` whose own flag and every ancestor's are
/// set, until `visit` returns false. Unlike the scene's own search it also sees objects whose
/// activation is still running during a scene load, so a component created early in the load
/// finds the ones listed after it.
template <typename F>
void VisitActiveObjects(const engine::Scene& scene, F visit) {
    for (engine::GameObject* root : scene.Roots())
        if (!detail::WalkActiveSelf(*root, visit)) return;
}

/// Several look-ups in one walk of the scene: each field gets the first enabled component of
/// its type on an active object (see VisitActiveObjects); a field whose type the scene lacks is
/// left as it was.
template <typename... Ts>
void FindFirstActiveEach(const engine::Scene& scene, engine::Ref<Ts>&... fields) {
    static_assert(sizeof...(Ts) <= 32, "one bit per type");
    constexpr std::uint32_t kAll = (sizeof...(Ts) == 32) ? ~0u : (1u << sizeof...(Ts)) - 1;
    // Which of the wanted types a component is depends only on its component type, so the
    // type tests (a dynamic_cast each) run once per type met, not once per component.
    struct Seen {
        const engine::ComponentType* type;
        std::uint32_t matches;
    };
    std::vector<Seen> seen;
    seen.reserve(32);
    std::uint32_t found = 0;
    VisitActiveObjects(scene, [&](engine::GameObject& object) {
        for (const auto& c : object.Components()) {
            const engine::ComponentType* type = &c->Type();
            auto it = std::find_if(seen.begin(), seen.end(),
                                   [type](const Seen& s) { return s.type == type; });
            if (it == seen.end()) {
                std::uint32_t matches = 0, bit = 1;
                ((matches |= dynamic_cast<Ts*>(c.get()) ? bit : 0u, bit <<= 1), ...);
                it = seen.insert(seen.end(), {type, matches});
            }
            const std::uint32_t wanted = it->matches & ~found;
            if (!wanted || !c->IsEnabled() || c->IsDestroyed()) continue;
            std::uint32_t bit = 1;
            auto take = [&](auto& field) {
                using Target = std::remove_cvref_t<decltype(*field.Get())>;
                if (wanted & bit) {
                    field = static_cast<Target*>(c.get());
                    found |= bit;
                }
                bit <<= 1;
            };
            (take(fields), ...);
        }
        return found != kAll;
    });
}

/// The first enabled T on an active object of `scene` (see VisitActiveObjects); null if none.
template <typename T>
T* FindFirstActive(const engine::Scene& scene) {
    engine::Ref<T> found;
    FindFirstActiveEach(scene, found);
    return found.Get();
}

}  // namespace game
