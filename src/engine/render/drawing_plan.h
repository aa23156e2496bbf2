#pragma once

#include <glm/vec2.hpp>
#include <string_view>

namespace engine::render {

/// How the edges of the 3D pass are smoothed.
enum class AntiAliasing {
    ByRenderer,   ///< none on a software renderer, multisampling on a GPU
    None,         ///< hard edges
    EdgeFilter,   ///< one pass over the finished 3D picture blending across edges it finds
    Multisample,  ///< multisampling at DrawingChoice::samples
};

/// Where the lit material works out its light.
enum class Shading {
    ByRenderer,  ///< at the vertices on a software renderer, per pixel on a GPU
    PerPixel,
    /// Light and highlight at the vertices, the rim and the fog per pixel: a software
    /// renderer pays for each pixel's instructions, and the toy-like meshes look the same.
    PerVertex,
};

/// What the caller asks of the drawing; the renderer turns it into a DrawingPlan per frame.
struct DrawingChoice {
    AntiAliasing antiAliasing = AntiAliasing::ByRenderer;
    /// Samples for Multisample, and for ByRenderer on a GPU (2, 4 or 8).
    int samples = 4;
    /// On a software renderer, the most pixels the 3D pass fills: a larger view draws it at a
    /// lower resolution and stretches it over the view, the interface still drawn at full size.
    /// 0 (the default) draws it at full size everywhere: on llvmpipe a 3D pass drawn into a
    /// picture of its own and stretched over the view costs more than the pixels it saves.
    int softwareScenePixels = 0;
    Shading shading = Shading::ByRenderer;

    /// Exactly `samples` multisample samples, or no anti-aliasing at all for 0 or 1.
    static DrawingChoice Samples(int samples) {
        DrawingChoice choice;
        choice.antiAliasing = samples > 1 ? AntiAliasing::Multisample : AntiAliasing::None;
        choice.samples = samples;
        return choice;
    }
};

/// How one frame's 3D pass is drawn.
struct DrawingPlan {
    /// Multisample samples (0 for none).
    int samples = 0;
    bool edgeFilter = false;
    /// The 3D pass's size in pixels, at most the view's.
    glm::ivec2 sceneSize{0};
    /// The lit material's light worked out at the vertices (Shading::PerVertex).
    bool vertexShading = false;

    /// True when the 3D pass can go straight into the view's own picture.
    bool Direct(glm::ivec2 viewport) const {
        return samples == 0 && !edgeFilter && sceneSize == viewport;
    }
};

/// True for GL_RENDERER strings of drivers that rasterise on the CPU (Mesa's llvmpipe and
/// softpipe, SwiftShader), where every sample and every pixel is paid for in CPU time.
bool IsSoftwareRenderer(std::string_view glRenderer);

/// The plan for a view of `viewport` pixels. A software renderer pays for each sample in full
/// (4 samples cost 2.5 times the CPU of none), and as much again for a 3D pass drawn into a
/// picture of its own and filtered or stretched onto the view (llvmpipe, measured), so by default
/// it draws straight into the view without samples; a GPU resolves samples nearly for free.
/// `softwareScenePixels` caps a software renderer's 3D pass, keeping the view's shape.
/// `maxSamples` is the driver's limit.
DrawingPlan PlanDrawing(const DrawingChoice& choice, bool software, int maxSamples,
                        glm::ivec2 viewport);

}  // namespace engine::render
