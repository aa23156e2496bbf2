#pragma once

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BasketballDunked;

/// A hoop on the track. The first carried ball through it breaks it for good: the intact model
/// gives way to the broken one, whose pieces are blasted outward and spun, the effect plays, the
/// invisible wall goes and the hoop's own ball drops through.
class BasketballHoop : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BasketballHoop";
    static void Describe(engine::TypeBuilder<BasketballHoop>& t);

    BasketballHoop() = default;
    /// A copy takes the designer's wiring (remapped to the copied hoop) but no collected colliders.
    BasketballHoop(const BasketballHoop& other);

    /// The hoop's own falling ball; its object stays inactive until the dunk.
    engine::Ref<BasketballDunked> m_Basketball;
    /// The intact model.
    engine::Ref<engine::GameObject> m_HoopMesh;
    /// The broken model; inactive until the dunk.
    engine::Ref<engine::GameObject> m_DemolishedHoop;
    /// An unseen wall that stands until the dunk.
    engine::Ref<engine::GameObject> m_InvisWall;
    /// Layers searched for pieces to blast.
    engine::LayerMask m_HoopLayer;
    /// The dunk effect; a burst plays when it is activated.
    engine::Ref<engine::GameObject> m_DunkParticle;
    /// The centre of the blast.
    engine::Ref<engine::Transform> m_DunkPosition;
    /// Radius of the blast, world units.
    float m_ForceRadius = 0.0f;
    /// Push per world unit of a piece's distance from the centre, and the largest spin (N m).
    float m_DunkForce = 500.0f;
    /// Seconds (scaled) after the dunk when the broken model is switched off: its pieces, triggers
    /// that fall through the track, are out of sight by then and need no more simulating. 0
    /// keeps them for good.
    float m_DebrisSeconds = 0.0f;

    /// Collects every collider on the hoop's own object.
    void OnStart() override;

    /// Breaks the hoop; the ball's position is not used.
    void Dunk(glm::vec3 ballPosition);

    /// The colliders switched off at the dunk (the "Hoop"-tagged one among them).
    const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return m_Colliders; }

private:
    void HoopAnimation();
    /// Switches the broken model off (called m_DebrisSeconds after the dunk).
    void ClearDebris();

    std::vector<engine::Ref<engine::Collider>> m_Colliders;
    // The blast's finds; room for every collider on the blast's layers is made at the start.
    std::vector<engine::Collider*> m_Pieces;
};

}  // namespace game
