#pragma once

#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {

/// A picture on an interface element: a sprite tinted by a colour (a sprite with no name is a
/// plain coloured rectangle).
class Image final : public Component {
public:
    static constexpr std::string_view kTypeName = "Image";
    static void Describe(TypeBuilder<Image>& t);

    Sprite m_Sprite;
    Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Rounded corners in canvas units, for sprites drawn in code.
    float m_CornerRadius = 0.0f;
    /// Whether the pointer can hit it (buttons and blockers).
    bool m_RaycastTarget = true;
};

}  // namespace engine
