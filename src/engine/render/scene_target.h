#pragma once

#include <glm/vec2.hpp>

#include "engine/render/drawing_plan.h"
#include "engine/render/gl_handle.h"

namespace engine::render {

class ShaderProgram;

/// Where the 3D pass is drawn when it cannot go straight into the view's picture (see
/// DrawingPlan::Direct): a picture of the plan's size with its depth and stencil, multisampled or
/// not. Finish hands it to the view: the samples resolved, then stretched over the view through
/// the edge filter (or plainly), so what is drawn after it (the interface) lands at the view's
/// full size. Its images are made again only when the plan's size or samples change.
class SceneTarget {
public:
    /// Binds the target for drawing `plan`'s 3D pass, made to fit it; false (the view still
    /// bound) when the driver refuses such images, which is logged once.
    bool Begin(const DrawingPlan& plan);
    /// Draws the finished pass into the framebuffer `view` (`viewport` pixels) with `stretch`,
    /// the program of shader_sources::kStretchFragment or kEdgeFilterFragment, leaving `view`
    /// bound.
    void Finish(GLuint view, glm::ivec2 viewport, const ShaderProgram& stretch, GLuint emptyArray);

private:
    bool Make(const DrawingPlan& plan);

    glm::ivec2 m_Size{0};
    int m_Samples = -1;
    bool m_Refused = false;
    /// What the pass draws into: the picture itself, or multisampled images resolved into it.
    GlFramebuffer m_Draw;
    GlRenderbuffer m_Color;
    GlRenderbuffer m_Depth;
    GlFramebuffer m_Resolved;
    GlTexture m_Picture;
};

}  // namespace engine::render
