/*
 * Carries kept assignments into component fields. SetFieldValues makes one ValueReader per
 * assignment; ReadAssigned finds the field's address and label, and Read hands the value to the
 * rules of the field's kind. Those rules get the reader itself, through which they can look up
 * layers, objects and prefab templates.
 */
#include "engine/scenefile/value_reader.h"

#include "engine/scene/component.h"
#include "engine/scene/component_type.h"
#include "engine/scenefile/field_kinds.h"

namespace engine::scenefile {

bool ValueReader::ReadAssigned() {
    const FieldDecl& decl = *m_Assignment.decl;
    const FieldLabel type(m_Assignment.component->Type().name);
    return Read(decl, decl.address(m_Assignment.component), *m_Assignment.value,
                type.Member(decl.name));
}

bool ValueReader::Read(const FieldDecl& decl, void* field, const JsonValue& v,
                       const FieldLabel& label) {
    const FieldKindRules& kind = RulesFor(decl.kind);
    switch (kind.read(*this, decl, field, v, label)) {
        case ValueRead::Ok:
            return true;
        case ValueRead::Reported:
            return false;
        case ValueRead::WrongType:
            // Only a wrong type is still unreported here; Reported has returned above, so no
            // problem is listed twice.
            break;
    }
    m_Site.TypeError(v, label.Text(), kind.expected(decl));
    return false;
}

int ValueReader::LayerIndex(std::string_view name) const {
    return m_Sources.settings.LayerIndex(name);
}

bool ValueReader::KnowsComponent(const std::string& typeName) const {
    // The transform is accepted by name, without asking the registry.
    return typeName == "Transform" || m_Sources.registry.Find(typeName);
}

GameObject* ValueReader::FindObject(std::string_view path) {
    return m_Sources.paths.Resolve(*m_Assignment.scope, path);
}

GameObject* ValueReader::TemplateOf(const std::string& prefabName, const FieldLabel& label) {
    // The site and value passed are the whole assignment's, so only `label` can point to a nested
    // element.
    return m_Sources.objects.TemplateOf(prefabName, m_Site, *m_Assignment.value, label);
}

void SetFieldValues(ValueSources& sources, BuildErrors& errors) {
    // By index, and by value: a prefab named as a value becomes a template whose own values
    // join the list.
    const std::deque<Assignment>& assignments = sources.objects.Assignments();
    // The size is read again on each turn, so values appended by a new template are set in this
    // same loop.
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        const Assignment a = assignments[i];
        ValueReader(sources, errors, a).ReadAssigned();
    }
}

}  // namespace engine::scenefile
