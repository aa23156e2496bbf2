#pragma once

#include "engine/render/gl_handle.h"
#include "engine/render/mesh_data.h"

namespace engine::render {

/// A mesh uploaded to GL: vertex array with positions at attribute 0 and normals at 1, and an
/// index buffer. Per-instance attributes are pointed at by whoever draws it.
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);

    /// Binds the vertex array (and with it the index buffer).
    void Bind() const { glBindVertexArray(m_VertexArray.Get()); }
    GLsizei IndexCount() const { return m_IndexCount; }
    const Bounds& LocalBounds() const { return m_Bounds; }

private:
    GlVertexArray m_VertexArray;
    GlBuffer m_Vertices;
    GlBuffer m_Indices;
    GLsizei m_IndexCount = 0;
    Bounds m_Bounds;
};

}  // namespace engine::render
