/*
 * Answers by-name lookups of component types, their methods and fields with a pointer, or null for
 * an unknown name.
 */
#include "engine/scene/component_type.h"

namespace engine {

const MethodDecl* ComponentType::FindMethod(std::string_view methodName) const {
    // The first match wins when names repeat; the pointer aims into the vector, so growing it may
    // invalidate the result.
    for (const MethodDecl& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

const FieldDecl* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldDecl& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto it = m_ByName.find(name);
    return it == m_ByName.end() ? nullptr : it->second;
}

void ComponentRegistry::AddSceneRule(std::string name, SceneRule rule) {
    for (auto& [known, existing] : m_SceneRules)
        if (known == name) {
            // Assigning in place keeps the rule's original position in the running order.
            existing = std::move(rule);
            return;
        }
    m_SceneRules.emplace_back(std::move(name), std::move(rule));
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

}  // namespace engine
