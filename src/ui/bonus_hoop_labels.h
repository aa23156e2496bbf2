#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

class ThrownBallController;

/// The most each bonus hoop of the final throw can pay, written over it on screen while the
/// power bar sweeps and the ball flies, so the player sees what a stronger stop is worth. The
/// labels are copies of m_Label placed where each hoop's aim point, raised by m_Offset, falls on
/// screen, and shrink with distance as the hoops do; the hoop the bar points at stands out.
class BonusHoopLabels : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BonusHoopLabels";
    static void Describe(engine::TypeBuilder<BonusHoopLabels>& t);

    static constexpr std::size_t kHoops = 9;

    /// The label to copy, under the canvas; hidden until the race is won.
    engine::Ref<engine::RectTransform> m_Label;
    /// World units from a hoop's aim point to where its label stands.
    glm::vec3 m_Offset{0.0f, 1.6f, 0.0f};
    /// Distance from the camera at which a label is drawn at its own size.
    float m_FullSizeDistance = 12.0f;

    /// The best coins of the hoop at `hoopIndex`, over every power that reaches it.
    static int BestCoins(std::size_t hoopIndex);

    /// Makes the copies and writes their values.
    void OnStart() override;
    void OnUpdate() override { Arrange(); }
    void OnScreenResize() override;

private:
    /// Shows the labels while the throw is aimed, each over its hoop as the camera sees it now.
    void Arrange();
    void Show(bool shown);

    std::array<engine::Ref<engine::RectTransform>, kHoops> m_Labels;
    std::array<engine::Ref<engine::Text>, kHoops> m_Texts;
    engine::Ref<ThrownBallController> m_Ball;
    bool m_Shown = false;
};

}  // namespace game
