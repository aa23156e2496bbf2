#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace game {

class HorizontalCamera;

/// Picks the horizontal field of view that the HorizontalCamera on the same object keeps, by the
/// screen's shape. A portrait phone keeps m_PortraitFieldOfView across, which frames both lanes.
/// A wide screen keeping that much across would see only a thin strip of the world top to bottom,
/// losing the track ahead and the runner at the final throw: there the view widens until it is
/// at least m_MinVerticalFieldOfView tall.
class WideScreenFit : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "WideScreenFit";
    static void Describe(engine::TypeBuilder<WideScreenFit>& t);

    /// Degrees across on a narrow screen.
    float m_PortraitFieldOfView = 58.0f;
    /// Degrees top to bottom that no screen shape goes below.
    float m_MinVerticalFieldOfView = 50.0f;

    /// The horizontal field of view, in degrees, for a screen of `aspect` (width / height).
    static float HorizontalFor(float aspect, float portrait, float minVertical);

    void OnStart() override;
    void OnUpdate() override;

private:
    void Fit();

    engine::Ref<HorizontalCamera> m_Horizontal;
    float m_LastAspect = -1.0f;
};

}  // namespace game
