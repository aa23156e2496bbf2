#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace game {

/// The win screen's two lines above the level's total: the coins picked up on the track and the
/// final throw's bonus, so the player sees what each part of the run was worth.
class WinBreakdown : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "WinBreakdown";
    static void Describe(engine::TypeBuilder<WinBreakdown>& t);

    engine::Ref<engine::Text> m_TrackCoins;
    engine::Ref<engine::Text> m_ThrowBonus;

    void OnEnable() override;
    void OnDisable() override;

    void CoinScript_OnCollected(glm::vec3 position);
    void ThrownBallController_OnEndDunk(float coins);

    std::int32_t TrackCoins() const { return m_Track; }
    std::int32_t Bonus() const { return m_Bonus; }

private:
    void Show();

    std::int32_t m_Track = 0;
    std::int32_t m_Bonus = 0;
};

}  // namespace game
