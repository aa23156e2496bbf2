#pragma once

#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

/// The win screen's stars: one to three by the bonus hoop the final throw reached, popped in one
/// by one once the win panel is up; stars not earned stay as dim outlines of the place.
///
/// Bands, by the hoop counted from the weakest throw's (1) to the strongest's (9): hoops 1 to 3
/// give one star (a power below 0.5), 4 to 6 two (below 0.8), 7 to 9 three. A player who stops
/// the bar in its top fifth gets all three, which is what the bar's colours promise. The best
/// result of each level is kept in settings.json beside the sound switches.
class WinStars : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "WinStars";
    static void Describe(engine::TypeBuilder<WinStars>& t);

    /// Seconds between two stars popping in.
    static constexpr float kStarInterval = 0.3f;

    /// The stars, left to right; the first earned first.
    std::vector<engine::Ref<engine::RectTransform>> m_Stars;
    /// The line under the stars that says why they were given and how to earn more; may be
    /// absent.
    engine::Ref<engine::Text> m_Reason;
    /// The colour of a star not earned.
    engine::Color m_UnearnedColor{0.80f, 0.83f, 0.90f, 1.0f};

    /// Stars for the bonus hoop at `hoopIndex` (0 for the weakest throw's, 8 the strongest's).
    static int StarsForHoop(int hoopIndex);
    /// What the line under the stars says for `stars` earned (1 to 3).
    static std::string_view ReasonFor(int stars);

    void OnEnable() override;
    void OnDisable() override;

    /// Reads which hoop the throw reached and starts the stars once the panel has come in.
    void ThrownBallController_OnEndDunk(float coins);
    /// Pops the stars in, one every kStarInterval.
    void RevealStars();

    /// Stars earned by this level's throw; 0 before it lands.
    int Earned() const { return m_Earned; }
    /// The stars have been started on their way in.
    bool Revealed() const { return m_Revealed; }

private:
    /// Keeps the stars in the data folder's settings.json when they beat the level's best.
    void RecordBest();

    int m_Earned = 0;
    bool m_Revealed = false;
};

}  // namespace game
