#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace game {

class EndTrigger;

/// Two dots riding the race progression bar, one for each runner, so a glance tells who leads
/// and by how much. Each stands at its runner's share of the way from the start to the finish
/// line, along a track of m_Length canvas units that begins m_Start units from the bar's left.
class RaceMarkers : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RaceMarkers";
    static void Describe(engine::TypeBuilder<RaceMarkers>& t);

    engine::Ref<engine::RectTransform> m_Player;
    engine::Ref<engine::RectTransform> m_Opponent;
    /// Canvas units from the bar's left edge to the start of the track (usually the fill's).
    float m_Start = 10.0f;
    /// Canvas units of the track, start to finish line (usually the fill's full width).
    float m_Length = 620.0f;

    /// Finds the finish line and the runners' starting places.
    void OnStart() override;
    /// Moves the dots while the race is on.
    void OnUpdate() override;

    /// A runner's share of the way from `startZ` to `finishZ` at `z`, in [0, 1].
    static float Share(float z, float startZ, float finishZ);

private:
    void Place(engine::RectTransform* dot, float share) const;

    engine::Ref<EndTrigger> m_Finish;
    float m_PlayerStartZ = 0.0f;
    float m_OpponentStartZ = 0.0f;
};

}  // namespace game
