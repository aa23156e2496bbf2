/*
 * Steers a rigid body by setting its velocity in each physics step. Start-up finds the body and
 * derives the speed and the step distance, which the later hooks rely on. The frame update stores
 * where the pointer and the object were at a press, and the physics step turns the pointer's
 * travel since then into a lateral velocity.
 */
#include "input/left_right_controls_with_velocity.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/present/camera.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"
#include "input/race_gate.h"

namespace game {

void LeftRightControlsWithVelocity::Describe(
    engine::TypeBuilder<LeftRightControlsWithVelocity>& t) {
    using C = LeftRightControlsWithVelocity;
    t.Field("m_UseTime", &C::m_UseTime)
        .Field("m_TimePerPlatform", &C::m_TimePerPlatform)
        .Field("m_PlatformLength", &C::m_PlatformLength)
        .Field("m_Speed", &C::m_Speed)
        .Field("m_XSpeed", &C::m_XSpeed)
        .Field("m_BorderX", &C::m_BorderX)
        .Validate([](const C& c) {
            // Collects every problem instead of stopping at the first, so one pass can report
            // several.
            std::vector<std::string> problems;
            if (c.m_UseTime && c.m_TimePerPlatform == 0.0f)
                problems.emplace_back(
                    "m_TimePerPlatform is 0 with m_UseTime: the forward speed is the platform "
                    "length divided by it");
            if (!c.m_UseTime && c.m_Speed == 0.0f)
                problems.emplace_back(
                    "m_Speed is 0 without m_UseTime: the time per platform is the platform "
                    "length divided by it");
            if (c.m_BorderX < 0.0f)
                problems.emplace_back("m_BorderX is negative: it is the lane's half-width");
            if (!c.GetGameObject().GetComponent<engine::Rigidbody>())
                problems.emplace_back("no Rigidbody on its object to drive");
            return problems;
        });
}

void LeftRightControlsWithVelocity::OnStart() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    // Computed once, so a later change to m_XSpeed does not reach it. At 5 units per second and a
    // step of 0.02 s it is 0.1 units.
    m_VelocityDistance = m_XSpeed * GetWorld().GetClock().FixedDeltaTime();
    CalculateSpeed();
}

// Derives whichever of speed and time was not given: a length of 10 and a time of 2 give speed 5,
// and a speed of 5 gives time 2. A zero divisor leaves both values as they are.
void LeftRightControlsWithVelocity::CalculateSpeed() {
    if (m_UseTime) {
        if (m_TimePerPlatform == 0.0f) {
            engine::Log::Error(
                "LeftRightControlsWithVelocity on '{}': m_TimePerPlatform is 0; m_Speed stays {}",
                GetGameObject().Name(), m_Speed);
            return;
        }
        m_Speed = m_PlatformLength / m_TimePerPlatform;
    } else if (m_Speed != 0.0f) {
        m_TimePerPlatform = m_PlatformLength / m_Speed;
    }
}

float LeftRightControlsWithVelocity::MouseWorldPoint() {
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) return 0.0f;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input(GetWorld()).MousePosition());
    // The ground plane y = 0: the ray meets it ahead only when it heads toward it.
    if (ray.direction.y == 0.0f) return 0.0f;
    // Ray length at which y reaches 0: from height 10 with direction y -0.5 it is 20, so a
    // direction x of 0.1 puts the point 2 units beside the ray's origin.
    const float enter = -ray.origin.y / ray.direction.y;
    // Negative means the plane lies behind the ray. Writing the test as a negation also rejects
    // NaN, for which every ordered comparison is false.
    if (!(enter > 0.0f) || !std::isfinite(enter)) return 0.0f;
    return ray.origin.x + ray.direction.x * enter;
}

void LeftRightControlsWithVelocity::OnUpdate() {
    if (!PlayerIsRacing()) return;
    if (!engine::Input(GetWorld()).GetMouseButtonDown(0)) return;
    m_InitialTouchPosition = MouseWorldPoint();
    m_InitialPlayerPosition = GetTransform().Position().x;
}

void LeftRightControlsWithVelocity::OnPhysicsStep() {
    engine::Rigidbody* body = m_Rigidbody.Get();
    if (!body) {
        // The flag keeps a missing body from logging again in every physics step.
        if (!m_Reported)
            engine::Log::Error("LeftRightControlsWithVelocity on '{}': no Rigidbody to drive",
                               GetGameObject().Name());
        m_Reported = true;
        return;
    }
    if (PlayerIsRacing())
        Move();
    else
        body->SetVelocity({0.0f, 0.0f, 0.0f});
}

void LeftRightControlsWithVelocity::Move() {
    engine::Rigidbody& body = *m_Rigidbody.Get();
    // Set before the button test, so releasing the pointer drops the sideways velocity at once and
    // leaves the forward drive.
    body.SetVelocity(glm::vec3(0.0f, 0.0f, 1.0f) * m_Speed);
    if (!engine::Input(GetWorld()).GetMouseButton(0)) return;

    // A press at ground x 0.5 with the runner at 1 and the pointer now at 2.5 gives 3, which a
    // border of 2 cuts to 2.
    const float target =
        glm::clamp(m_InitialPlayerPosition + MouseWorldPoint() - m_InitialTouchPosition, -m_BorderX,
                   m_BorderX);
    const float x = GetTransform().Position().x;
    const float step = GetWorld().GetClock().FixedDeltaTime();
    float v = 0.0f;
    // Within one step's reach, full speed would overshoot and swing around the target. With 0.04
    // units left and a step of 0.02 s, v is 2 instead of 5.
    if (std::abs(target - x) < m_VelocityDistance)
        v = (target - x) / step;  // lands on the target in this step
    else if (x > target)
        v = -m_XSpeed;
    else if (x < target)
        v = m_XSpeed;
    body.SetVelocity({v, 0.0f, m_Speed});
}

}  // namespace game
