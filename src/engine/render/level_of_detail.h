#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <span>

#include "engine/render/camera.h"

namespace engine::render {

/// What choosing a mesh's level of detail needs to know of the view.
struct LodView {
    /// Pixels a world unit covers on screen: at distance 1 for a perspective camera (divide by
    /// the distance), everywhere for an orthographic one. Taken at the view's corners, where a
    /// perspective projection stretches most, so a pick holds anywhere on screen.
    float pixelsPerUnit = 0.0f;
    bool orthographic = false;
    /// How far a coarser level may stray from the true shape on screen, in pixels; 0 always keeps
    /// the finest.
    float maxPixelError = 0.0f;

    static LodView Of(const Camera& camera, glm::vec2 viewportPixels, float maxPixelError);
};

/// The largest length a unit vector can take under the model's rotation and scale: the factor by
/// which a mesh-space distance grows at most in the world.
float LargestScale(const glm::mat4& model);

/// The coarsest of the levels whose error (mesh units, finest first and growing) stays within
/// the view's pixel budget for a mesh scaled by `scale` whose nearest point lies `distance` in
/// front of the camera. A mesh reaching to the camera or behind it gets the finest.
int PickLevel(std::span<const float> errors, float scale, float distance, const LodView& view);

}  // namespace engine::render
