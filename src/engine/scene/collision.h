#pragma once

#include <glm/vec3.hpp>
#include <span>

namespace engine {

class Component;
class GameObject;

/// One point of a contact, in world space.
struct ContactPoint {
    glm::vec3 point{0.0f};
    /// From the other collider toward this one.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;
};

/// A collision as one side sees it: the other object and collider, and where they touch.
struct Collision {
    GameObject* gameObject = nullptr;
    Component* collider = nullptr;
    glm::vec3 relativeVelocity{0.0f};
    std::span<const ContactPoint> contacts;
};

}  // namespace engine
