/*
 * Copies a mesh's vertices and indices into GL buffers and records their layout in a vertex array,
 * so one Bind later brings back both attributes and the index buffer.
 */
#include "engine/render/gpu_mesh.h"

#include <cstddef>

namespace engine::render {

GpuMesh::GpuMesh(const MeshData& data)
    : m_VertexArray(MakeGlVertexArray()),
      m_Vertices(MakeGlBuffer()),
      m_Indices(MakeGlBuffer()),
      m_IndexCount(static_cast<GLsizei>(data.indices.size())),
      m_Bounds(data.ComputeBounds()) {
    glBindVertexArray(m_VertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The attribute remembers whichever buffer is bound to GL_ARRAY_BUFFER at this call, so the
    // vertex buffer must be bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

}  // namespace engine::render
