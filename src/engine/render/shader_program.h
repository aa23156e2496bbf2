#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/gl_handle.h"

namespace engine::render {

/// The GLSL dialect of the current context: ES 3.00 on phones and Mesa, 3.30 core on desktops.
enum class GlslDialect { Es300, Core330 };

/// A linked vertex + fragment program. Sources are written without a `#version` line; the
/// dialect's prefix is added at compile time so one source serves ES and desktop contexts.
class ShaderProgram {
public:
    /// Compiles and links; on failure returns null and writes the GL info log, naming `name`,
    /// to `error`.
    static std::unique_ptr<ShaderProgram> Create(std::string_view name, GlslDialect dialect,
                                                 std::string_view vertexSource,
                                                 std::string_view fragmentSource,
                                                 std::string& error);

    void Use() const { glUseProgram(m_Program.Get()); }
    /// Location of a uniform, -1 when the program has none of that name (GL then ignores sets).
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_Program.Get(), name); }
    void Set(GLint location, float v) const { glUniform1f(location, v); }
    void Set(GLint location, int v) const { glUniform1i(location, v); }
    void Set(GLint location, glm::vec2 v) const { glUniform2f(location, v.x, v.y); }
    void Set(GLint location, glm::vec3 v) const { glUniform3f(location, v.x, v.y, v.z); }
    void Set(GLint location, glm::vec4 v) const { glUniform4f(location, v.x, v.y, v.z, v.w); }
    void Set(GLint location, const glm::mat4& m) const;

private:
    explicit ShaderProgram(GlProgram program) : m_Program(std::move(program)) {}
    GlProgram m_Program;
};

}  // namespace engine::render
