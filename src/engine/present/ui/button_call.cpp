/*
 * Teaches the field system to read and write a reference to a component of unspecified type, and
 * lists the fields of a ButtonCall.
 */
#include "engine/present/ui/button_call.h"

#include "engine/scene/transform.h"

namespace engine {

template <>
void DescribeFieldType<Ref<Component>>(FieldDecl& d) {
    d.kind = FieldKind::ComponentRef;
    d.refTypeName = "Component";
    // The dynamic_cast refuses transforms and types derived from them; null is refused as well.
    d.refAccepts = [](const Component* c) {
        return c != nullptr && dynamic_cast<const Transform*>(c) == nullptr;
    };
    d.refGetComponent = [](const void* f) -> Component* {
        return static_cast<const Ref<Component>*>(f)->Get();
    };
    d.refSetComponent = [](void* f, Component* c) {
        *static_cast<Ref<Component>*>(f) = Ref<Component>(c);
    };
}

void ButtonCall::Describe(StructBuilder<ButtonCall>& s) {
    s.Field("m_Target", &ButtonCall::m_Target, true)
        .Field("m_Method", &ButtonCall::m_Method)
        .Field("m_Argument", &ButtonCall::m_Argument);
}

}  // namespace engine
