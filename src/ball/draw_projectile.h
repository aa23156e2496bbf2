#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace game {

class PoolScript;

/// Draws the predicted arc of a throw on a line and marks where a straight ray along the throw's
/// first direction meets the scene with a hit indicator from the level's pool ("HitIndicator").
/// Whatever aims a throw calls it; the game's own final throw flies without a preview.
class DrawProjectile : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DrawProjectile";
    static void Describe(engine::TypeBuilder<DrawProjectile>& t);

    /// The pool the indicator comes from.
    static constexpr std::string_view kIndicatorPool = "HitIndicator";

    /// The indicator shown now, taken from the pool; empty while hidden.
    engine::Ref<engine::GameObject> m_Indicator;
    /// The line that shows the arc; it must hold m_LineSegment points (see ResetLine).
    engine::Ref<engine::LineRenderer> m_Line;
    /// Points on the line.
    int m_LineSegment = 10;
    /// Span of the arc's time parameter, seconds, and length of the ray, world units.
    float m_Distance = 10.0f;
    /// A ray that hits nothing leaves the indicator where it is instead of hiding it.
    bool m_RopeHit = false;
    /// Layers the ray can hit.
    engine::LayerMask m_IndicatorMask = engine::LayerMask::All();

    /// Draws the arc from `startPos` with initial velocity `direction` (units per second)
    /// bending down under |`gravity`| (units per second squared), then places or hides the
    /// indicator where the straight ray along `direction` meets the scene.
    void DrawLine(glm::vec3 direction, float gravity, glm::vec3 startPos);
    /// Empties the line, gives it m_LineSegment points again and hides the indicator.
    void ResetLine();
    /// Shows the indicator at a world position, taking one from the pool if none is held.
    void IndicatorActivate(glm::vec3 position);
    /// Hides the indicator and hands it back to the pool.
    void IndicatorDeactivate();

    /// The arc's point at `time` seconds.
    static glm::vec3 CalculatePosInTime(glm::vec3 vo, float gravity, float time,
                                        glm::vec3 startPos);

private:
    PoolScript* Pool() const;

    bool m_ReportedNoLine = false;
};

}  // namespace game
