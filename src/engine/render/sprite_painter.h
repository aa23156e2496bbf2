#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/image.h"

namespace engine::render {

/// Signed distances in pixels from shapes, negative inside, for painting sprites: picture
/// coordinates, y down, pixel centres at half pixels.
float CircleDistance(glm::vec2 p, glm::vec2 centre, float radius);
float RoundedBoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float cornerRadius);
/// A capsule: the segment from `a` to `b` grown by `radius`.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& corners);
/// The ten corners of a five-pointed star, its first point straight up.
std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, float inner);
/// An arc of a ring: centre-line radius `radius`, half thickness `halfWidth`, kept where the
/// angle from +x (y is down, so angles run clockwise) lies within [from, to] radians.
float ArcDistance(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth, float from,
                  float to);

/// Paints layers of shapes onto a square picture, clear to begin with, each blended over what
/// is there.
class SpritePainter {
public:
    explicit SpritePainter(int size = 128);

    /// Fills where `sdf` < 0 with `color`, anti-aliased over one pixel; `shade` may vary the
    /// colour across the picture (for gradients).
    void Fill(const std::function<float(glm::vec2)>& sdf, Color color,
              const std::function<Color(glm::vec2, Color)>& shade = {});
    Image Take() { return std::move(m_Image); }

private:
    void Blend(int x, int y, Color src);
    Image m_Image;
};

}  // namespace engine::render
