#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// Shrinks its object to nothing a fixed time after each enabling, then deactivates it. The
/// scale is not restored: an object enabled again stays at scale zero until its owner resets it.
class DisableInTime : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DisableInTime";
    static void Describe(engine::TypeBuilder<DisableInTime>& t);

    /// Seconds (scaled) from being enabled to the start of the shrink.
    float m_DisableTime = 0.0f;
    /// Seconds (scaled) the shrink lasts.
    float m_ShrinkTime = 0.5f;

    /// Schedules the shrink.
    void OnEnable() override;

private:
    void DisableAnim();
    void Disable();
};

}  // namespace game
