/*
 * Turns a caller's drawing wishes, the kind of renderer, the driver's sample limit and the view's
 * size into one frame's plan. IsSoftwareRenderer supplies the kind from the driver's name, and
 * PlanDrawing keeps no state between frames.
 */
#include "engine/render/drawing_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>

namespace engine::render {

bool IsSoftwareRenderer(std::string_view glRenderer) {
    constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe", "SwiftShader",
                                                           "swrast"};
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view name) {
        return glRenderer.find(name) != std::string_view::npos;
    });
}

DrawingPlan PlanDrawing(const DrawingChoice& choice, bool software, int maxSamples,
                        glm::ivec2 viewport) {
    DrawingPlan plan;
    // A view with a zero side counts as one pixel, so the plan never holds an empty picture.
    viewport = glm::max(viewport, glm::ivec2(1));
    plan.sceneSize = viewport;
    AntiAliasing aa = choice.antiAliasing;
    if (aa == AntiAliasing::ByRenderer)
        aa = software ? AntiAliasing::None : AntiAliasing::Multisample;
    if (aa == AntiAliasing::Multisample) {
        plan.samples = std::clamp(choice.samples, 0, std::max(maxSamples, 0));
        // One sample smooths nothing, so it becomes 0, the value DrawingPlan::Direct tests for.
        if (plan.samples < 2) plan.samples = 0;
    }
    plan.edgeFilter = aa == AntiAliasing::EdgeFilter;
    plan.vertexShading =
        choice.shading == Shading::PerVertex || (choice.shading == Shading::ByRenderer && software);
    const double pixels = static_cast<double>(viewport.x) * viewport.y;
    if (software && choice.softwareScenePixels > 0 && pixels > choice.softwareScenePixels) {
        // The root shares the cut between both sides: 1920x1080 capped at 518400 pixels gives 0.5,
        // hence 960x540.
        const double scale = std::sqrt(choice.softwareScenePixels / pixels);
        plan.sceneSize = glm::max(glm::ivec2(static_cast<int>(std::floor(viewport.x * scale)),
                                             static_cast<int>(std::floor(viewport.y * scale))),
                                  glm::ivec2(1));
    }
    return plan;
}

}  // namespace engine::render
