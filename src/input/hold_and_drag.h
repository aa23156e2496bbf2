#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/present/ui/pointer_handler.h"
#include "engine/scene/component.h"

namespace game {

/// Lets the pointer pick its object up by its collider and drag it in x and y at the depth it
/// had when pressed, never leaving the world z it started at. Optionally glides back toward its
/// starting position, frame by frame, once let go of.
class HoldAndDrag : public engine::Component, public engine::PointerHandler {
public:
    static constexpr std::string_view kTypeName = "HoldAndDrag";
    static void Describe(engine::TypeBuilder<HoldAndDrag>& t);

    /// Glide back to the starting position while not held.
    bool m_ReturnInitialPos = false;
    /// Fraction of the remaining distance covered per frame on the way back, used clamped to
    /// [0, 1]: 1 snaps back at once, 0 never returns.
    float m_ReturnLerpTime = 0.1f;

    /// Remembers the starting position and z.
    void OnStart() override;
    /// The return glide.
    void OnUpdate() override;

    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;

    /// Held by the pointer; true from creation, so nothing returns before the first release.
    bool Holding() const { return m_Holding; }
    /// Object position minus the pointer's world point at the press.
    glm::vec3 Offset() const { return m_Offset; }
    /// Depth in front of the main camera at the press, world units.
    float ZCoord() const { return m_ZCoord; }

private:
    /// The pointer at the press's depth, in world space; the object's own position when the
    /// scene has no camera, so nothing jumps.
    glm::vec3 GetMouseAsWorldPoint() const;

    bool m_Holding = true;
    float m_ZCoord = 0.0f;
    glm::vec3 m_Offset{0.0f};
    float m_InitialZ = 0.0f;
    glm::vec3 m_InitialPosition{0.0f};
};

}  // namespace game
