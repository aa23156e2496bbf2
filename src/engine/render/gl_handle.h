/*
 * Wraps GL object names in a move-only owner that takes its deletion function as a template
 * argument, so each kind of object gets a distinct type. The small functions in gl_detail give
 * GL's delete calls the one-name signature the template needs, and the MakeGl functions generate a
 * name and hand it straight to an owner. Name 0 means that nothing is owned.
 */
#pragma once

#include <utility>

#include "engine/render/gl.h"

namespace engine::render {

/// Owns one GL object name and deletes it with `Delete` when it goes; movable, not copyable.
/// The GL context must outlive every handle, which the renderer arranges by owning both.
template <void (*Delete)(GLuint)>
class GlHandle {
public:
    GlHandle() = default;
    // Takes ownership: a name held by two handles would be deleted twice.
    explicit GlHandle(GLuint name) : m_Name(name) {}
    ~GlHandle() { Reset(); }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    // The source is left with 0, so its destructor deletes nothing.
    GlHandle(GlHandle&& other) noexcept : m_Name(std::exchange(other.m_Name, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        // Without this check, moving a handle onto itself would delete its own object.
        if (this != &other) {
            Reset();
            m_Name = std::exchange(other.m_Name, 0);
        }
        return *this;
    }

    GLuint Get() const { return m_Name; }
    explicit operator bool() const { return m_Name != 0; }
    void Reset() {
        if (m_Name != 0) Delete(m_Name);
        // Clearing the name makes a second Reset, or the destructor after it, do nothing.
        m_Name = 0;
    }

private:
    GLuint m_Name = 0;
};

namespace gl_detail {
inline void DeleteBuffer(GLuint n) {
    glDeleteBuffers(1, &n);
}
inline void DeleteVertexArray(GLuint n) {
    glDeleteVertexArrays(1, &n);
}
inline void DeleteTexture(GLuint n) {
    glDeleteTextures(1, &n);
}
inline void DeleteFramebuffer(GLuint n) {
    glDeleteFramebuffers(1, &n);
}
inline void DeleteRenderbuffer(GLuint n) {
    glDeleteRenderbuffers(1, &n);
}
inline void DeleteProgram(GLuint n) {
    glDeleteProgram(n);
}
inline void DeleteShader(GLuint n) {
    glDeleteShader(n);
}
}  // namespace gl_detail

using GlBuffer = GlHandle<gl_detail::DeleteBuffer>;
using GlVertexArray = GlHandle<gl_detail::DeleteVertexArray>;
using GlTexture = GlHandle<gl_detail::DeleteTexture>;
using GlFramebuffer = GlHandle<gl_detail::DeleteFramebuffer>;
using GlRenderbuffer = GlHandle<gl_detail::DeleteRenderbuffer>;
using GlProgram = GlHandle<gl_detail::DeleteProgram>;
using GlShader = GlHandle<gl_detail::DeleteShader>;

/// A fresh buffer / vertex array / texture name, owned.
inline GlBuffer MakeGlBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return GlBuffer(n);
}
inline GlVertexArray MakeGlVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return GlVertexArray(n);
}
inline GlTexture MakeGlTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return GlTexture(n);
}

}  // namespace engine::render
