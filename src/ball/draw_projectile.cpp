/*
 * Samples a ballistic arc into a line and marks with a borrowed pool object where a straight ray
 * from the same start meets the scene. DrawLine does both on each call, then shows or hides the
 * marker through IndicatorActivate and IndicatorDeactivate, which share the one held object in
 * m_Indicator. ResetLine sizes the line to the points DrawLine writes, so it belongs before the
 * first draw and after a change of m_LineSegment.
 */
#include "ball/draw_projectile.h"

#include <algorithm>
#include <cmath>

#include "core/game_session.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/present/line_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"
#include "pool/pool_script.h"

namespace game {

void DrawProjectile::Describe(engine::TypeBuilder<DrawProjectile>& t) {
    t.Field("m_Line", &DrawProjectile::m_Line, true)
        .Field("m_LineSegment", &DrawProjectile::m_LineSegment)
        .Field("m_Distance", &DrawProjectile::m_Distance)
        .Field("m_RopeHit", &DrawProjectile::m_RopeHit)
        .Field("m_IndicatorMask", &DrawProjectile::m_IndicatorMask)
        .Method("ResetLine", &DrawProjectile::ResetLine)
        .Method("IndicatorDeactivate", &DrawProjectile::IndicatorDeactivate);
}

PoolScript* DrawProjectile::Pool() const {
    const GameSession* manager = GameSession::Instance.Get();
    return manager ? manager->PoolScript.Get() : nullptr;
}

glm::vec3 DrawProjectile::CalculatePosInTime(glm::vec3 vo, float gravity, float time,
                                             glm::vec3 startPos) {
    // Only the magnitude counts: the arc always bends down, whatever sign the caller uses.
    const float g = std::abs(gravity);
    // With vo.y 10 and gravity 10 or -10, the point is 5 above the start at 1 s and level with it
    // again at 2 s.
    return {startPos.x + vo.x * time, startPos.y + vo.y * time - 0.5f * g * time * time,
            startPos.z + vo.z * time};
}

void DrawProjectile::DrawLine(glm::vec3 direction, float gravity, glm::vec3 startPos) {
    engine::LineRenderer* line = m_Line.Get();
    // Reported once per component because a caller may draw every frame; the ray and its marker
    // still work without a line.
    if (!line && m_LineSegment > 0 && !m_ReportedNoLine) {
        engine::Log::Error("DrawProjectile on '{}': m_Line is missing; no arc is drawn",
                           GetGameObject().Name());
        m_ReportedNoLine = true;
    }
    if (line) {
        // With 10 points over 10 s the samples fall at 0, 1, up to 9 s. A count of zero or less
        // skips the loop, so the division never sees zero.
        for (int i = 0; i < m_LineSegment; ++i) {
            // The last point is one step short of m_Distance: i never reaches m_LineSegment.
            const float t =
                m_Distance * (static_cast<float>(i) / static_cast<float>(m_LineSegment));
            line->SetPosition(i, CalculatePosInTime(direction, gravity, t, startPos));
        }
    }

    // This ray ignores gravity, so the marker can sit away from the drawn arc.
    const auto hit =
        engine::Physics::Raycast(GetWorld(), startPos, direction, m_Distance, m_IndicatorMask);
    if (hit)
        IndicatorActivate(hit->point);
    else if (!m_RopeHit)
        IndicatorDeactivate();
}

void DrawProjectile::ResetLine() {
    if (engine::LineRenderer* line = m_Line.Get()) {
        line->SetPositionCount(0);
        line->SetPositionCount(std::max(0, m_LineSegment));
    }
    IndicatorDeactivate();
}

void DrawProjectile::IndicatorActivate(glm::vec3 position) {
    if (!m_Indicator) {
        PoolScript* pool = Pool();
        if (!pool) {
            engine::Log::Error("DrawProjectile on '{}': no object pool in the scene for '{}'",
                               GetGameObject().Name(), kIndicatorPool);
            return;
        }
        engine::GameObject* indicator = pool->GetPooledObject(kIndicatorPool);
        if (!indicator) return;  // the pool has said why
        m_Indicator = indicator;
        // Activation is what claims the copy, as the pool counts an inactive one as free.
        indicator->SetActive(true);
    }
    m_Indicator->GetTransform().SetPosition(position);
}

void DrawProjectile::IndicatorDeactivate() {
    engine::GameObject* indicator = m_Indicator.Get();
    if (!indicator) return;
    // An inactive copy is a free copy: deactivating is the whole hand-back.
    indicator->SetActive(false);
    // Forgetting the copy makes the next activation borrow afresh instead of moving one that may
    // by then serve another user.
    m_Indicator.Reset();
}

}  // namespace game
