/*
 * Gives the 3D pass framebuffers of its own and then draws the resulting picture into the view.
 * Begin has Make build the images anew when the plan's size or samples differ from the stored
 * ones, then binds the framebuffer to draw into. Finish comes after the pass. With samples the
 * pass goes into m_Draw and reaches m_Picture through a resolve into m_Resolved; without them it
 * is drawn into m_Resolved directly. After one refusal Begin keeps returning false.
 */
#include "engine/render/scene_target.h"

#include "engine/log/log.h"
#include "engine/render/shader_program.h"

namespace engine::render {
namespace {

GlFramebuffer MakeFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return GlFramebuffer(n);
}

GlRenderbuffer MakeRenderbuffer(int samples, GLenum format, glm::ivec2 size) {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    glBindRenderbuffer(GL_RENDERBUFFER, n);
    if (samples > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return GlRenderbuffer(n);
}

// Checks whichever framebuffer is bound, so each one must be checked before the next is bound.
bool Complete() {
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

bool SceneTarget::Make(const DrawingPlan& plan) {
    // Put back on success and failure alike, which is how the view is still bound when Begin
    // returns false.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    m_Size = plan.sceneSize;
    m_Samples = plan.samples;

    m_Picture = MakeGlTexture();
    glBindTexture(GL_TEXTURE_2D, m_Picture.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_Size.x, m_Size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // Linear: a picture smaller than the view is stretched over it, not blown up in blocks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_Resolved = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, m_Resolved.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Picture.Get(), 0);
    bool ok = true;
    m_Depth = MakeRenderbuffer(m_Samples, GL_DEPTH24_STENCIL8, m_Size);
    if (m_Samples > 0) {
        // With samples m_Resolved holds colour alone, and this is its only check.
        ok = Complete();
        m_Color = MakeRenderbuffer(m_Samples, GL_RGBA8, m_Size);
        m_Draw = MakeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, m_Draw.Get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_Color.Get());
    } else {
        m_Color.Reset();
        m_Draw.Reset();
    }
    // Goes to the framebuffer still bound: m_Draw with samples, m_Resolved without. Depth and
    // colour must have equal sample counts for it to be complete.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_Depth.Get());
    ok = ok && Complete();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return ok;
}

bool SceneTarget::Begin(const DrawingPlan& plan) {
    if (m_Refused) return false;
    // m_Samples starts at -1, so a first plan with 0 samples still differs and gets its images.
    if ((plan.sceneSize != m_Size || plan.samples != m_Samples) && !Make(plan)) {
        Log::Error(
            "renderer: the driver refuses a {} x {} picture with {} samples for the 3D "
            "pass; drawing it straight into the view",
            plan.sceneSize.x, plan.sceneSize.y, plan.samples);
        m_Refused = true;
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_Samples > 0 ? m_Draw.Get() : m_Resolved.Get());
    return true;
}

void SceneTarget::Finish(GLuint view, glm::ivec2 viewport, const ShaderProgram& stretch,
                         GLuint emptyArray) {
    if (m_Samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Draw.Get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Resolved.Get());
        // A multisample resolve needs equal rectangles, so stretching is left to the draw below.
        glBlitFramebuffer(0, 0, m_Size.x, m_Size.y, 0, 0, m_Size.x, m_Size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, view);
    glViewport(0, 0, viewport.x, viewport.y);
    // The triangle must replace every pixel of the view. These states stay set on return, depth
    // writes off included.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    stretch.Use();
    stretch.Set(stretch.Uniform("uPicture"), 0);
    stretch.Set(stretch.Uniform("uTexel"), 1.0f / glm::vec2(m_Size));
    stretch.Set(stretch.Uniform("uSameSize"), m_Size == viewport ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Picture.Get());
    glBindVertexArray(emptyArray);
    // The vertex shader derives its three corners from gl_VertexID, so the vertex array needs no
    // attributes.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine::render
