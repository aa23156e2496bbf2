#pragma once

#include <glm/glm.hpp>

#include "engine/physics/body_desc.h"

namespace engine::physics {

/// The point of the shape nearest to `point`, both in the body's local space; `point` itself
/// when it lies inside the shape or on its surface.
glm::vec3 ClosestPointOnShape(const ShapeDesc& shape, glm::vec3 point);

}  // namespace engine::physics
