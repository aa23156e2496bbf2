/*
 * Keeps a clock of the race and, when the finish line reports the result, turns it into a margin
 * in seconds for the win or fail panel. OnUpdate adds up m_RaceSeconds and notes where the
 * opponent began; the three handlers read that shared state. A loss needs the opponent's crossing
 * to be stamped before the player's arrives, while a win estimates the opponent's remaining time
 * from its average pace.
 */
#include "ui/race_margin.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "ball/end_trigger.h"
#include "core/game_session.h"
#include "core/scene_lookup.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"

namespace game {

namespace {

/// The text formatted into `line`, whose room was made beforehand, and handed over whole.
template <typename... Args>
std::string Formatted(std::string& line, fmt::format_string<Args...> format, Args&&... args) {
    // Earlier calls moved the string out, so clearing puts it back into a known empty state before
    // the appending starts.
    line.clear();
    fmt::format_to(std::back_inserter(line), format, std::forward<Args>(args)...);
    return std::move(line);
}

}  // namespace

void RaceMargin::Describe(engine::TypeBuilder<RaceMargin>& t) {
    t.Field("m_WinText", &RaceMargin::m_WinText, true)
        .Field("m_FailText", &RaceMargin::m_FailText, true)
        .Field("m_CoinsLostText", &RaceMargin::m_CoinsLostText, true)
        .Field("m_FailTitle", &RaceMargin::m_FailTitle, true)
        .Field("m_CloseSeconds", &RaceMargin::m_CloseSeconds)
        .Validate([](const RaceMargin& m) {
            std::vector<std::string> problems;
            if (!(m.m_CloseSeconds >= 0.0f))
                problems.push_back(fmt::format(
                    "m_CloseSeconds {} is negative: it is the widest loss called close, in seconds",
                    m.m_CloseSeconds));
            return problems;
        });
}

// The handlers are attached only while the component is enabled; each Add here needs its matching
// Remove in OnDisable, or the event would keep a pointer to a disabled component.
void RaceMargin::OnEnable() {
    EndTrigger::OnOpponentWin.Add(this, &RaceMargin::EndTrigger_OnOpponentWin);
    EndTrigger::OnPlayerWin.Add(this, &RaceMargin::EndTrigger_OnPlayerWin);
    EndTrigger::OnPlayerLose.Add(this, &RaceMargin::EndTrigger_OnPlayerLose);
}

void RaceMargin::OnDisable() {
    EndTrigger::OnOpponentWin.Remove(this, &RaceMargin::EndTrigger_OnOpponentWin);
    EndTrigger::OnPlayerWin.Remove(this, &RaceMargin::EndTrigger_OnPlayerWin);
    EndTrigger::OnPlayerLose.Remove(this, &RaceMargin::EndTrigger_OnPlayerLose);
}

void RaceMargin::OnStart() {
    m_Finish = FindFirstActive<EndTrigger>(GetScene());
    m_BehindLine.reserve(64);
    m_CoinsLine.reserve(64);
}

void RaceMargin::OnUpdate() {
    const GameSession* manager = GameSession::Instance.Get();
    if (!manager || manager->m_GameState != GameState::Started) return;
    if (!m_Started) {
        // Latched on the first update of the race, so the starting z is read once and not
        // overwritten as the opponent runs.
        m_Started = true;
        if (const engine::Transform* opponent = manager->OpponentTransform())
            m_OpponentStartZ = opponent->Position().z;
    }
    m_RaceSeconds += GetWorld().GetClock().DeltaTime();
}

// Distance divided by average speed: 10 units short after covering 100 in 24 s gives 10 * 24 / 100
// = 2.4 s. The negated tests also send NaN to the fallback.
float RaceMargin::LeadSeconds(float behind, float covered, float raceSeconds) {
    if (!(covered > 0.0f) || !(raceSeconds > 0.0f)) return behind;
    return behind * raceSeconds / covered;
}

void RaceMargin::EndTrigger_OnOpponentWin(glm::vec3 /*endPos*/, float /*moveTime*/) {
    // Replaces the -1 that stands for "not crossed yet", which the lose handler tests for.
    m_OpponentCrossedAt = m_RaceSeconds;
}

void RaceMargin::EndTrigger_OnPlayerWin(glm::vec3 /*endPos*/, float /*moveTime*/) {
    const GameSession* manager = GameSession::Instance.Get();
    const engine::Transform* opponent = manager ? manager->OpponentTransform() : nullptr;
    const EndTrigger* finish = m_Finish.Get();
    float lead = 0.0f;
    if (opponent && finish) {
        const float z = opponent->Position().z;
        const float line = finish->GetTransform().Position().z;
        // An opponent level with the line or past it counts as 0 units short, so the lead cannot
        // come out negative.
        lead = LeadSeconds(std::max(0.0f, line - z), z - m_OpponentStartZ, m_RaceSeconds);
    }
    // The floor of 0.1 keeps the text from reading "0.0 s" and keeps the margin above 0, since 0
    // means undecided.
    m_Margin = std::max(lead, 0.1f);
    engine::Log::Info("race: won by {:.1f} s after {:.1f} s", m_Margin, m_RaceSeconds);
    if (engine::Text* text = m_WinText.Get())
        text->SetText(fmt::format("Won by {:.1f} s!", m_Margin));
}

void RaceMargin::EndTrigger_OnPlayerLose(glm::vec3 /*endPos*/, float /*moveTime*/) {
    // An opponent stamped at 20.0 s and a player at 23.1 s give 3.1 s, stored as -3.1; with the
    // default limit of 3.0 the title is "TOO SLOW!". Without a stamp the loss counts as 0.1 s.
    const float behind =
        m_OpponentCrossedAt >= 0.0f ? std::max(m_RaceSeconds - m_OpponentCrossedAt, 0.1f) : 0.1f;
    m_Margin = -behind;
    engine::Log::Info("race: lost by {:.1f} s after {:.1f} s", behind, m_RaceSeconds);
    if (engine::Text* text = m_FailText.Get())
        text->SetText(Formatted(m_BehindLine, "The blue runner was {:.1f} s ahead.", behind));
    if (engine::Text* title = m_FailTitle.Get())
        title->SetText(behind <= m_CloseSeconds ? "SO CLOSE!" : "TOO SLOW!");
    const GameSession* manager = GameSession::Instance.Get();
    const int coins = manager ? manager->m_LevelCoin : 0;
    if (engine::Text* text = m_CoinsLostText.Get()) {
        // Set on every loss, in both directions, so the note is hidden at 0 coins and comes back
        // when there are some.
        text->GetGameObject().SetActive(coins > 0);
        if (coins > 0)
            text->SetText(Formatted(m_CoinsLine, "{} {} from this run {} not kept.", coins,
                                    coins == 1 ? "coin" : "coins", coins == 1 ? "is" : "are"));
    }
}

}  // namespace game
