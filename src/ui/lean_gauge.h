#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

class LeanCoach;

/// The lean on screen while the race is on: a needle over a horizontal track from upright (left)
/// to lying flat (right), with the level's good range, the coach's, marked as a band. The needle
/// takes the band's colour inside it, another below it and a third past it, so the player learns
/// the lean by the look of it rather than from the runner's back.
class LeanGauge : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LeanGauge";
    static void Describe(engine::TypeBuilder<LeanGauge>& t);

    /// What comes and goes with the race: the track, the band and the needle.
    engine::Ref<engine::GameObject> m_Face;
    engine::Ref<engine::RectTransform> m_Band;
    engine::Ref<engine::RectTransform> m_Needle;
    engine::Ref<engine::Image> m_NeedleImage;
    /// Where the good range comes from.
    engine::Ref<LeanCoach> m_Coach;
    /// Canvas units of the track, from upright to m_FullScale degrees.
    float m_Length = 560.0f;
    /// Degrees of lean at the track's right end.
    float m_FullScale = 90.0f;
    engine::Color m_LittleColor{1.0f, 0.69f, 0.24f, 1.0f};
    engine::Color m_GoodColor{0.30f, 0.85f, 0.45f, 1.0f};
    engine::Color m_FarColor{1.0f, 0.30f, 0.43f, 1.0f};

    /// Lays the band out from the coach's range.
    void OnStart() override;
    void OnUpdate() override;

    /// Canvas units from the track's left end at which `degrees` of lean stand.
    float Offset(float degrees) const;

private:
    void Show(bool shown);
};

}  // namespace game
