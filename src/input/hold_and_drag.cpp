#include "input/hold_and_drag.h"

#include <glm/common.hpp>

#include "engine/scene/game_object.h"
#include "engine/world/world.h"
#include "input/pointer_world_point.h"

namespace game {

void HoldAndDrag::Describe(engine::TypeBuilder<HoldAndDrag>& t) {
    t.Field("m_ReturnInitialPos", &HoldAndDrag::m_ReturnInitialPos)
        .Field("m_ReturnLerpTime", &HoldAndDrag::m_ReturnLerpTime);
}

void HoldAndDrag::OnStart() {
    m_InitialPosition = GetTransform().Position();
    m_InitialZ = m_InitialPosition.z;
}

glm::vec3 HoldAndDrag::GetMouseAsWorldPoint() const {
    return PointerWorldPoint(GetWorld(), m_ZCoord).value_or(GetTransform().Position());
}

void HoldAndDrag::OnPointerDown() {
    m_Holding = true;
    const glm::vec3 p = GetTransform().Position();
    m_ZCoord = DepthInFrontOfCamera(GetWorld(), p).value_or(0.0f);
    // Keeping the grab point's offset is what stops the object jumping onto the finger.
    m_Offset = p - GetMouseAsWorldPoint();
}

void HoldAndDrag::OnPointerDrag() {
    glm::vec3 p = GetMouseAsWorldPoint() + m_Offset;
    p.z = m_InitialZ;
    GetTransform().SetPosition(p);
}

void HoldAndDrag::OnPointerUp() {
    m_Holding = false;
}

void HoldAndDrag::OnUpdate() {
    if (!m_ReturnInitialPos || m_Holding) return;
    // Per frame, not per second: the glide is meant to ease out and never quite arrive.
    const float t = glm::clamp(m_ReturnLerpTime, 0.0f, 1.0f);
    const glm::vec3 p = GetTransform().Position();
    GetTransform().SetPosition(p + (m_InitialPosition - p) * t);
}

}  // namespace game
