#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <utility>

#include "engine/render/mesh_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {

/// The built-in shapes a mesh renderer draws, each centred on its origin with a size of about
/// one world unit (see render::MeshKind).
enum class MeshShape {
    Box,
    RoundedBox,
    Sphere,
    Cylinder,
    Capsule,
    Cone,
    Torus,
    /// A plump torus (tube radius 0.16 against Torus' 0.1).
    Ring,
    Plane,
};

template <>
struct EnumNames<MeshShape> {
    static constexpr std::array<std::pair<std::string_view, MeshShape>, 9> Values() {
        return {{{"Box", MeshShape::Box},
                 {"RoundedBox", MeshShape::RoundedBox},
                 {"Sphere", MeshShape::Sphere},
                 {"Cylinder", MeshShape::Cylinder},
                 {"Capsule", MeshShape::Capsule},
                 {"Cone", MeshShape::Cone},
                 {"Torus", MeshShape::Torus},
                 {"Ring", MeshShape::Ring},
                 {"Plane", MeshShape::Plane}}};
    }
};

/// The renderer's mesh for a shape.
render::MeshKind MeshKindOf(MeshShape shape);

/// Draws one lit, coloured built-in mesh at its object, placed inside the object by an offset,
/// a rotation and a scale (so a limb can turn about its joint while its mesh hangs below it).
class MeshRenderer : public Component {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";
    static void Describe(TypeBuilder<MeshRenderer>& t);

    MeshShape m_Mesh = MeshShape::Box;
    /// Lit colour; an alpha below 1 draws the mesh see-through.
    Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Puts a soft round shadow on the ground below it.
    bool m_CastShadow = false;
    /// Its top is ground that shadows land on.
    bool m_ReceiveShadow = false;
    /// Flat colour without light or fog (glows, markers).
    bool m_Unlit = false;
    /// The mesh's place, turn (Euler degrees) and size inside the object, in object space.
    glm::vec3 m_Offset{0.0f};
    glm::vec3 m_Rotation{0.0f};
    glm::vec3 m_Scale{1.0f};

    /// World from mesh space: the object's world matrix times the mesh placement.
    glm::mat4 ModelMatrix() const;
};

}  // namespace engine
