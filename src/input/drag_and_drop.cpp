/*
 * Dragging rests on two values stored at the press, the object's depth and its offset from the
 * pointer, which each later drag event reuses.
 */
#include "input/drag_and_drop.h"

#include "engine/scene/game_object.h"
#include "engine/world/world.h"
#include "input/pointer_world_point.h"

namespace game {

glm::vec3 DragAndDrop::GetMouseAsWorldPoint() const {
    return PointerWorldPoint(GetWorld(), m_ZCoord).value_or(GetTransform().Position());
}

void DragAndDrop::OnPointerDown() {
    const glm::vec3 p = GetTransform().Position();
    // Set before the offset, because GetMouseAsWorldPoint projects the pointer at m_ZCoord.
    m_ZCoord = DepthInFrontOfCamera(GetWorld(), p).value_or(0.0f);
    m_Offset = p - GetMouseAsWorldPoint();
}

void DragAndDrop::OnPointerDrag() {
    const glm::vec3 pointer = GetMouseAsWorldPoint();
    const glm::vec3 p = GetTransform().Position();
    GetTransform().SetPosition({pointer.x + m_Offset.x, pointer.y + m_Offset.y, p.z});
}

}  // namespace game
