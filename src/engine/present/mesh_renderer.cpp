/*
 * Maps scene mesh shapes to the renderer's kinds and computes the matrix that places a mesh in the
 * world.
 */
#include "engine/present/mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/euler.h"
#include "engine/scene/transform.h"

namespace engine {

render::MeshKind MeshKindOf(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
            return render::MeshKind::Box;
        case MeshShape::RoundedBox:
            return render::MeshKind::RoundedBox;
        case MeshShape::Sphere:
            return render::MeshKind::Sphere;
        case MeshShape::Cylinder:
            return render::MeshKind::Cylinder;
        case MeshShape::Capsule:
            return render::MeshKind::Capsule;
        case MeshShape::Cone:
            return render::MeshKind::Cone;
        case MeshShape::Torus:
            return render::MeshKind::Torus;
        case MeshShape::Ring:
            return render::MeshKind::Ring;
        case MeshShape::Plane:
            return render::MeshKind::Plane;
    }
    // Reached only by a value outside the enumerators, which is then drawn as a box.
    return render::MeshKind::Box;
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("m_Mesh", &MeshRenderer::m_Mesh)
        .Field("m_Color", &MeshRenderer::m_Color)
        .Field("m_CastShadow", &MeshRenderer::m_CastShadow)
        .Field("m_ReceiveShadow", &MeshRenderer::m_ReceiveShadow)
        .Field("m_Unlit", &MeshRenderer::m_Unlit)
        .Field("m_Offset", &MeshRenderer::m_Offset)
        .Field("m_Rotation", &MeshRenderer::m_Rotation)
        .Field("m_Scale", &MeshRenderer::m_Scale);
}

glm::mat4 MeshRenderer::ModelMatrix() const {
    // Each step multiplies on the right, so points are scaled first, then turned, then offset, and
    // last taken to the world. A box top at y 0.5 with scale 2 and offset -1 lands at 0.5 * 2 - 1
    // = 0, the object's origin, so the box hangs from that joint.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), m_Offset);
    // Zero angles give the identity, so skipping them changes nothing but the work done.
    if (m_Rotation != glm::vec3(0.0f)) local *= glm::mat4_cast(EulerToQuat(m_Rotation));
    local = glm::scale(local, m_Scale);
    return GetTransform().LocalToWorldMatrix() * local;
}

}  // namespace engine
