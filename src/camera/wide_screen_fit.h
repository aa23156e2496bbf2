#pragma once

#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace game {

class HorizontalCamera;

/// Picks the horizontal field of view that the HorizontalCamera on the same object keeps, by the
/// screen's shape. A portrait phone keeps m_PortraitFieldOfView across, which frames both lanes.
/// A wide screen keeping that much across would see only a thin strip of the world top to bottom,
/// losing the track ahead and the runner at the final throw: there the view widens until it is
/// at least m_MinVerticalFieldOfView tall. Even so a wide view is shorter below the camera's
/// direction than a phone's, and the thrower stands low in the picture: when the view's lower
/// edge is less than m_MinBelowAxis below that direction, the camera tilts down by the
/// difference. The view above has room to spare, since the horizon sits well below its top.
class WideScreenFit : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "WideScreenFit";
    static void Describe(engine::TypeBuilder<WideScreenFit>& t);

    /// Degrees across on a narrow screen.
    float m_PortraitFieldOfView = 58.0f;
    /// Degrees top to bottom that no screen shape goes below.
    float m_MinVerticalFieldOfView = 50.0f;
    /// Degrees below the camera's own direction that the view always reaches; 0 never tilts.
    float m_MinBelowAxis = 0.0f;

    /// The horizontal field of view, in degrees, for a screen of `aspect` (width / height).
    static float HorizontalFor(float aspect, float portrait, float minVertical);
    /// Degrees the camera tilts down from its own direction for a view `horizontal` degrees
    /// across on a screen of `aspect`.
    static float TiltFor(float aspect, float horizontal, float minBelow);

    void OnStart() override;
    void OnUpdate() override;

private:
    void Fit();

    engine::Ref<HorizontalCamera> m_Horizontal;
    float m_LastAspect = -1.0f;
    /// The camera's own local rotation, which every tilt starts from.
    glm::quat m_Untilted{1.0f, 0.0f, 0.0f, 0.0f};
    float m_Tilt = 0.0f;
};

}  // namespace game
