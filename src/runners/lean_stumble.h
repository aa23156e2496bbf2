#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace game {

class RotateController;

/// An over-slide costs the player a stumble, not the race. A runner leaning past m_StumbleAngle
/// (so far over that the hops turn flat) for m_StumbleSeconds, or one that has gained less than
/// m_StuckDistance of track in m_StuckSeconds (caught on a hurdle by a flat hop), straightens to
/// m_RecoverAngle, with its own sound and a warning pulse. The finger goes on leaning from there,
/// so the player has to find the lean again.
class LeanStumble : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LeanStumble";
    static void Describe(engine::TypeBuilder<LeanStumble>& t);

    /// Forward (or backward) lean in degrees past which the runner stumbles.
    float m_StumbleAngle = 62.0f;
    /// Forward lean in degrees the runner straightens to.
    float m_RecoverAngle = 30.0f;
    /// Seconds of race past m_StumbleAngle before the stumble: a lean swept through on the way
    /// back costs nothing.
    float m_StumbleSeconds = 0.3f;
    /// Units of track, and the seconds in which a racing runner must gain them.
    float m_StuckDistance = 1.0f;
    float m_StuckSeconds = 1.5f;

    void OnUpdate() override;

    /// Stumbles so far in this race.
    int Stumbles() const { return m_Stumbles; }

private:
    void Stumble();

    int m_Stumbles = 0;
    float m_OverSeconds = 0.0f;
    float m_SinceGain = 0.0f;
    float m_GainFromZ = 0.0f;
    bool m_Racing = false;
};

}  // namespace game
