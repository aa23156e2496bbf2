// GL's functions the renderer calls, opened on the first call, once a window or an offscreen
// view has made a context (see lazy_library.h). Through the dispatch library they drive
// whichever context is current, ES or desktop.
#include "app/lazy_library.h"
#include "engine/render/gl.h"

namespace {
// The one handle behind every forwarder below. Its constructor is constexpr and only stores the
// name, so it is ready before any static constructor runs, and a GL call made that early would
// still work. The library is never closed again, which keeps the addresses the forwarders remember
// valid until the process ends. Looking names up through this handle also matters: the forwarders
// have the same names as the real functions, and a search of the whole program could find a
// forwarder, which would then call itself without end.
app::LazyLibrary g_Gl("libGLESv2.so.2");
}  // namespace

// Fixes the library, so that a line below gives only the result type, the name, the parameters and
// the arguments. The last two carry their own parentheses, which keep their commas from splitting
// them into more macro arguments, and they are pasted as they stand after the name and after the
// pointer. For glUseProgram this gives a function taking (GLuint program) whose body looks up
// "glUseProgram" and returns real (program). The same body serves void functions, since C++ lets
// them return a void expression.
#define GL_LAZY(result, name, params, args) HOOP_LAZY_FUNCTION(g_Gl, result, name, params, args)

// In each forwarder the pointer is a function's static: the first call looks it up, with other
// threads waiting until it is set, and later calls only test that it is set and jump through it.
// The address is kept for the whole run, even if the context changes, because it belongs to the
// dispatch library and not to one context. A name the library lacks is noticed only when it is
// first called, not when the library opens, so a rarely used function can end a run late. A
// function the renderer starts to call needs a line here too, or the linker has to find it
// elsewhere.
GL_LAZY(void, glActiveTexture, (GLenum texture), (texture))
GL_LAZY(void, glAttachShader, (GLuint program, GLuint shader), (program, shader))
GL_LAZY(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))
GL_LAZY(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))
GL_LAZY(void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer))
GL_LAZY(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
GL_LAZY(void, glBindVertexArray, (GLuint array), (array))
GL_LAZY(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
GL_LAZY(void, glBlitFramebuffer,
        (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1,
         GLint dstY1, GLbitfield mask, GLenum filter),
        (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter))
GL_LAZY(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
        (target, size, data, usage))
GL_LAZY(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),
        (target, offset, size, data))
GL_LAZY(GLenum, glCheckFramebufferStatus, (GLenum target), (target))
GL_LAZY(void, glClear, (GLbitfield mask), (mask))
GL_LAZY(void, glClearDepthf, (GLfloat d), (d))
GL_LAZY(GLenum, glClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout),
        (sync, flags, timeout))
GL_LAZY(void, glCompileShader, (GLuint shader), (shader))
GL_LAZY(GLuint, glCreateProgram, (void), ())
GL_LAZY(GLuint, glCreateShader, (GLenum type), (type))
GL_LAZY(void, glCullFace, (GLenum mode), (mode))
GL_LAZY(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))
GL_LAZY(void, glDeleteFramebuffers, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))
GL_LAZY(void, glDeleteProgram, (GLuint program), (program))
GL_LAZY(void, glDeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))
GL_LAZY(void, glDeleteShader, (GLuint shader), (shader))
GL_LAZY(void, glDeleteSync, (GLsync sync), (sync))
GL_LAZY(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
GL_LAZY(void, glDeleteVertexArrays, (GLsizei n, const GLuint* arrays), (n, arrays))
GL_LAZY(void, glDepthFunc, (GLenum func), (func))
GL_LAZY(void, glDepthMask, (GLboolean flag), (flag))
GL_LAZY(void, glDisable, (GLenum cap), (cap))
GL_LAZY(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
GL_LAZY(void, glDrawElementsInstanced,
        (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instancecount),
        (mode, count, type, indices, instancecount))
GL_LAZY(void, glEnable, (GLenum cap), (cap))
GL_LAZY(void, glEnableVertexAttribArray, (GLuint index), (index))
GL_LAZY(GLsync, glFenceSync, (GLenum condition, GLbitfield flags), (condition, flags))
GL_LAZY(void, glFinish, (void), ())
GL_LAZY(void, glFlush, (void), ())
GL_LAZY(void, glFramebufferRenderbuffer,
        (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),
        (target, attachment, renderbuffertarget, renderbuffer))
GL_LAZY(void, glFramebufferTexture2D,
        (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),
        (target, attachment, textarget, texture, level))
GL_LAZY(void, glFrontFace, (GLenum mode), (mode))
GL_LAZY(void, glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
GL_LAZY(void, glGenFramebuffers, (GLsizei n, GLuint* framebuffers), (n, framebuffers))
GL_LAZY(void, glGenRenderbuffers, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers))
GL_LAZY(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))
GL_LAZY(void, glGenVertexArrays, (GLsizei n, GLuint* arrays), (n, arrays))
GL_LAZY(void, glGetIntegerv, (GLenum pname, GLint* data), (pname, data))
GL_LAZY(void, glGetProgramInfoLog,
        (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
        (program, bufSize, length, infoLog))
GL_LAZY(void, glGetProgramiv, (GLuint program, GLenum pname, GLint* params),
        (program, pname, params))
GL_LAZY(void, glGetShaderInfoLog,
        (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
        (shader, bufSize, length, infoLog))
GL_LAZY(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params))
GL_LAZY(const GLubyte*, glGetString, (GLenum name), (name))
GL_LAZY(GLint, glGetUniformLocation, (GLuint program, const GLchar* name), (program, name))
GL_LAZY(void, glLinkProgram, (GLuint program), (program))
GL_LAZY(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))
GL_LAZY(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
GL_LAZY(void, glReadPixels,
        (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),
        (x, y, width, height, format, type, pixels))
GL_LAZY(void, glRenderbufferStorage,
        (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),
        (target, internalformat, width, height))
GL_LAZY(void, glRenderbufferStorageMultisample,
        (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height),
        (target, samples, internalformat, width, height))
GL_LAZY(void, glShaderSource,
        (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),
        (shader, count, string, length))
GL_LAZY(void, glTexImage2D,
        (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
         GLint border, GLenum format, GLenum type, const void* pixels),
        (target, level, internalformat, width, height, border, format, type, pixels))
GL_LAZY(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
GL_LAZY(void, glTexSubImage2D,
        (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
         GLenum format, GLenum type, const void* pixels),
        (target, level, xoffset, yoffset, width, height, format, type, pixels))
GL_LAZY(void, glUniform1f, (GLint location, GLfloat v0), (location, v0))
GL_LAZY(void, glUniform1i, (GLint location, GLint v0), (location, v0))
GL_LAZY(void, glUniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1))
GL_LAZY(void, glUniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2),
        (location, v0, v1, v2))
GL_LAZY(void, glUniformMatrix4fv,
        (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
        (location, count, transpose, value))
GL_LAZY(void, glUseProgram, (GLuint program), (program))
GL_LAZY(void, glVertexAttribDivisor, (GLuint index, GLuint divisor), (index, divisor))
GL_LAZY(void, glVertexAttribPointer,
        (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
         const void* pointer),
        (index, size, type, normalized, stride, pointer))
GL_LAZY(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
