#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <span>

#include "engine/render/camera.h"

namespace engine::render {

/// What choosing a mesh's level of detail needs to know of the view.
struct LodView {
    /// Pixels a world unit covers on screen on the view's axis: at distance 1 for a perspective
    /// camera (divide by the distance), everywhere for an orthographic one.
    float pixelsPerUnit = 0.0f;
    bool orthographic = false;
    /// Tangents of the angles from the axis to the view's right and top edges (perspective).
    float tanX = 0.0f;
    float tanY = 0.0f;
    /// How far a coarser level may stray from the true shape on screen, in pixels; 0 always keeps
    /// the finest.
    float maxPixelError = 0.0f;

    static LodView Of(const Camera& camera, glm::vec2 viewportPixels, float maxPixelError);

    /// How many times longer a small step anywhere in a direction `tanX`, `tanY` off the axis
    /// (tangents, as seen from the camera) shows on screen than one across the axis at the same
    /// distance: sqrt(1 + tanX^2 + tanY^2), at most the corners' 1.2 or so; 1 for orthographic.
    float StretchAt(float offAxisX, float offAxisY) const;
};

/// The largest length a unit vector can take under the model's rotation and scale: the factor by
/// which a mesh-space distance grows at most in the world.
float LargestScale(const glm::mat4& model);

/// The coarsest of the levels whose error (mesh units, finest first and growing) stays within
/// the view's pixel budget for a mesh scaled by `scale` whose nearest point lies `distance` in
/// front of the camera. A mesh reaching to the camera or behind it gets the finest.
int PickLevel(std::span<const float> errors, float scale, float distance, const LodView& view);

}  // namespace engine::render
