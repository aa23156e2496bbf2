#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {

/// One operation a button runs: the method `m_Method` (declared with TypeBuilder::Method) of the
/// component `m_Target`, given `m_Argument` when the method takes a component. Scene files write
/// it as `{"m_Target": {"object": "Canvas/Menu", "component": "MenuScript"}, "m_Method":
/// "StartLevel"}`, or with `"m_Argument": {"object": "Canvas/Play", "component": "RectTransform"}`.
struct ButtonCall {
    static constexpr std::string_view kTypeName = "ButtonCall";
    static void Describe(StructBuilder<ButtonCall>& s);

    Ref<Component> m_Target;
    std::string m_Method;
    Ref<Component> m_Argument;
};

/// A button may call any component, so its target is typed only as a Component. Scene files that
/// name an object without a component type get its first component other than the transform
/// (the transform has no operations to call).
template <>
void DescribeFieldType<Ref<Component>>(FieldDecl& d);

}  // namespace engine
