#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

/// One part of a model away from its rest placement: moved by `offset` (parent space, world
/// units) and turned by `rotation` after its rest rotation.
struct PartPose {
    glm::vec3 offset{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A whole model's placement of its animated parts, in the order of its rig's part list.
struct Pose {
    std::vector<PartPose> parts;
};

/// `a` turned into `b` by `weight` (0 is a, 1 is b), part by part; rotations by the shortest
/// way. Poses of different sizes blend over the shorter one.
void BlendPoses(const Pose& a, const Pose& b, float weight, Pose& out);

}  // namespace engine
