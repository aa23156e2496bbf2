/*
 * Turns a vertex and a fragment source into one linked GL program, or into a message saying which
 * stage went wrong. The two stages are compiled in turn, each behind the dialect's prefix, then
 * attached and linked; the first failure ends the work and leaves the driver's log in the caller's
 * string. All of it, setting a matrix included, needs a current GL context.
 */
#include "engine/render/shader_program.h"

#include <fmt/format.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine::render {
namespace {

std::string_view Prefix(GlslDialect dialect) {
    // Both dialects share `in`/`out`, layout locations and `texture()`; only the version line
    // and the ES precision defaults differ.
    return dialect == GlslDialect::Es300
               ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               : "#version 330 core\n";
}

// Gives back an empty handle on failure, which the caller tests before going on; `error` is
// written only then.
GlShader Compile(GLenum stage, GlslDialect dialect, std::string_view source, std::string_view name,
                 std::string& error) {
    GlShader shader(glCreateShader(stage));
    // The joined copy puts the version line ahead of the source, where GLSL requires it, and
    // supplies the terminating zero that a string_view may lack; the null length array below makes
    // GL read up to that zero.
    const std::string full = std::string(Prefix(dialect)) + std::string(source);
    const char* text = full.c_str();
    glShaderSource(shader.Get(), 1, &text, nullptr);
    glCompileShader(shader.Get());
    GLint ok = 0;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader.Get(), GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero. At least one zeroed char is kept, so
        // with a length of 0 the message still formats as an empty string.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader.Get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = fmt::format("shader '{}': {} stage failed to compile: {}", name,
                            stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        return {};
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Create(std::string_view name, GlslDialect dialect,
                                                     std::string_view vertexSource,
                                                     std::string_view fragmentSource,
                                                     std::string& error) {
    GlShader vs = Compile(GL_VERTEX_SHADER, dialect, vertexSource, name, error);
    if (!vs) return nullptr;
    GlShader fs = Compile(GL_FRAGMENT_SHADER, dialect, fragmentSource, name, error);
    if (!fs) return nullptr;
    GlProgram program(glCreateProgram());
    glAttachShader(program.Get(), vs.Get());
    glAttachShader(program.Get(), fs.Get());
    glLinkProgram(program.Get());
    GLint ok = 0;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program.Get(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program.Get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = fmt::format("shader '{}' failed to link: {}", name, log.data());
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(std::move(program)));
}

// glm stores matrices by column as GL expects, hence no transpose. The value goes to the program
// in use, so Use() must come first.
void ShaderProgram::Set(GLint location, const glm::mat4& m) const {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine::render
