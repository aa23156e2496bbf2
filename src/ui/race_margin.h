#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace game {

class EndTrigger;

/// Says on the win and fail screens by how much the race went, in seconds of race. A lost race
/// is timed from the opponent's crossing to the player's. A won one stops the opponent where it
/// stands, so its lead is its distance still to run at the pace it kept until then. The coins of
/// a lost run are not kept, and the fail screen says how many go.
class RaceMargin : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RaceMargin";
    static void Describe(engine::TypeBuilder<RaceMargin>& t);

    /// The win panel's line: "Won by 2.4 s!".
    engine::Ref<engine::Text> m_WinText;
    /// The fail panel's line: "The blue runner was 3.1 s ahead."
    engine::Ref<engine::Text> m_FailText;
    /// The fail panel's note of the run's coins that a retry does not keep; hidden with none.
    engine::Ref<engine::Text> m_CoinsLostText;
    /// The fail panel's title: "SO CLOSE!" for a loss within `m_CloseSeconds`, "TOO SLOW!" for
    /// a wider one, which a player would not call close.
    engine::Ref<engine::Text> m_FailTitle;
    float m_CloseSeconds = 3.0f;

    void OnEnable() override;
    void OnDisable() override;
    /// Finds the finish line.
    void OnStart() override;
    /// Clocks the race while it is on.
    void OnUpdate() override;

    /// Seconds of race by which it went: > 0 won, < 0 lost; 0 until it is decided.
    float Margin() const { return m_Margin; }

    /// The opponent's lead in seconds when the player crosses with the opponent `behind` units
    /// short of the line after covering `covered` units in `raceSeconds`; the distance itself
    /// when the opponent never moved, rather than a division by zero.
    static float LeadSeconds(float behind, float covered, float raceSeconds);

private:
    void EndTrigger_OnOpponentWin(glm::vec3 endPos, float moveTime);
    void EndTrigger_OnPlayerWin(glm::vec3 endPos, float moveTime);
    void EndTrigger_OnPlayerLose(glm::vec3 endPos, float moveTime);

    engine::Ref<EndTrigger> m_Finish;
    float m_RaceSeconds = 0.0f;
    float m_OpponentCrossedAt = -1.0f;
    float m_OpponentStartZ = 0.0f;
    bool m_Started = false;
    float m_Margin = 0.0f;
    // The lost race's lines, given their room at the start so the crossing allocates nothing.
    std::string m_BehindLine;
    std::string m_CoinsLine;
};

}  // namespace game
