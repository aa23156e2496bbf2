#pragma once

#include <glm/vec2.hpp>

namespace engine {

class World;
namespace render {
class Renderer;
}

/// Something drawn over the scene after every mesh, particle and line (the interface canvas).
/// Called by RenderSystem::Draw between the renderer's BeginFrame and EndFrame, in the order the
/// overlays were added; it records UI draws (pixels, lower-left origin) and may not begin or end
/// frames itself.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(World& world, render::Renderer& renderer,
                             glm::ivec2 viewportPixels) = 0;
};

}  // namespace engine
