/*
 * Computes a launch velocity from the world clock each frame and passes it to the preview, which
 * draws the arc. No swing state is kept between frames, so changed settings take effect on the
 * next update.
 */
#include "ball/projectile_aimer.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "ball/draw_projectile.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"

namespace game {

void ProjectileAimer::Describe(engine::TypeBuilder<ProjectileAimer>& t) {
    t.Field("m_Preview", &ProjectileAimer::m_Preview, true)
        .Field("m_Speed", &ProjectileAimer::m_Speed)
        .Field("m_Gravity", &ProjectileAimer::m_Gravity)
        .Field("m_Elevation", &ProjectileAimer::m_Elevation)
        .Field("m_SwingDegrees", &ProjectileAimer::m_SwingDegrees)
        .Field("m_SwingPeriod", &ProjectileAimer::m_SwingPeriod)
        .Validate([](const ProjectileAimer& a) {
            std::vector<std::string> problems;
            if (!(a.m_SwingPeriod > 0.0f))
                problems.emplace_back(
                    "m_SwingPeriod must be > 0 s: the swing's phase is the "
                    "time divided by it");
            return problems;
        });
}

void ProjectileAimer::OnStart() {
    if (DrawProjectile* preview = m_Preview.Get()) preview->ResetLine();
}

void ProjectileAimer::OnUpdate() {
    DrawProjectile* preview = m_Preview.Get();
    // Written as a negated comparison so that a NaN period is turned away along with zero and
    // negative ones.
    if (!preview || !(m_SwingPeriod > 0.0f)) return;
    const auto time = static_cast<float>(GetWorld().GetClock().Time());
    // With 30 degrees and a 4 s period, the yaw is 30 at 1 s, 0 at 2 s and -30 at 3 s.
    const float yaw = glm::radians(m_SwingDegrees * std::sin(6.2831853f * time / m_SwingPeriod));
    const float pitch = glm::radians(m_Elevation);
    // This vector has unit length, so scaling by m_Speed gives the launch velocity.
    const glm::vec3 local{std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                          std::cos(yaw) * std::cos(pitch)};
    const engine::Transform& t = GetTransform();
    preview->DrawLine(t.TransformDirection(local) * m_Speed, m_Gravity, t.Position());
}

}  // namespace game
