#pragma once

#include <glm/vec2.hpp>

namespace engine {

class World;
namespace render {
class Renderer;
}

/// Something drawn over the 3D scene each frame (the interface canvases, the ad card), in the
/// renderer's UI pass: pixels with the origin at the viewport's lower-left corner.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    /// Records this overlay's draws for the frame being built; `viewportPixels` is the drawable.
    virtual void DrawOverlay(World& world, render::Renderer& renderer,
                             glm::ivec2 viewportPixels) = 0;
};

}  // namespace engine
