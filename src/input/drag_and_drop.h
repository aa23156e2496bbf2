#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/present/ui/pointer_handler.h"
#include "engine/scene/component.h"

namespace game {

/// Lets the pointer pick its object up by its collider and drag it in x and y at the depth it
/// had when pressed; the object keeps whatever world z it has and stays where it is dropped.
class DragAndDrop : public engine::Component, public engine::PointerHandler {
public:
    static constexpr std::string_view kTypeName = "DragAndDrop";

    void OnPointerDown() override;
    void OnPointerDrag() override;

    /// Object position minus the pointer's world point at the press.
    glm::vec3 Offset() const { return m_Offset; }
    /// Depth in front of the main camera at the press, world units.
    float ZCoord() const { return m_ZCoord; }

private:
    glm::vec3 GetMouseAsWorldPoint() const;

    glm::vec3 m_Offset{0.0f};
    float m_ZCoord = 0.0f;
};

}  // namespace game
