/*
 * Turns each runner's world z into a place on the progression bar. OnStart stores the finish line
 * and both starting places, and each update during the race passes a runner's z through Share and
 * hands the result to Place, which moves the dot.
 */
#include "ui/race_markers.h"

#include "ball/end_trigger.h"
#include "core/game_session.h"
#include "core/scene_lookup.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace game {

void RaceMarkers::Describe(engine::TypeBuilder<RaceMarkers>& t) {
    t.Field("m_Player", &RaceMarkers::m_Player, true)
        .Field("m_Opponent", &RaceMarkers::m_Opponent, true)
        .Field("m_Start", &RaceMarkers::m_Start)
        .Field("m_Length", &RaceMarkers::m_Length)
        .Validate([](const RaceMarkers& m) {
            std::vector<std::string> problems;
            // The negated test refuses NaN along with 0 and negative lengths.
            if (!(m.m_Length > 0.0f)) problems.emplace_back("m_Length must be above 0");
            return problems;
        });
}

float RaceMarkers::Share(float z, float startZ, float finishZ) {
    // From 0 to a finish at 200, z = 50 gives 0.25; the signed division also works for a track
    // that runs toward negative z.
    const float f = (z - startZ) / (finishZ - startZ);
    // Written so that NaN (a finish at the start) reads as the start.
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
}

void RaceMarkers::OnStart() {
    m_Finish = FindFirstActive<EndTrigger>(GetScene());
    const GameSession* manager = GameSession::Instance.Get();
    if (!manager) return;
    // Each runner is measured from its own start, so both dots begin at share 0 even if one runner
    // stands further up the track.
    if (const engine::Transform* player = manager->PlayerTransform())
        m_PlayerStartZ = player->Position().z;
    if (const engine::Transform* opponent = manager->OpponentTransform())
        m_OpponentStartZ = opponent->Position().z;
}

void RaceMarkers::Place(engine::RectTransform* dot, float share) const {
    // Only x is written, so the dot keeps its height; with the defaults a share of 0.25 lands at
    // 10 + 620 * 0.25 = 165.
    if (dot) dot->m_AnchoredPosition.x = m_Start + m_Length * share;
}

void RaceMarkers::OnUpdate() {
    const GameSession* manager = GameSession::Instance.Get();
    const EndTrigger* finish = m_Finish.Get();
    if (!manager || !finish) return;
    // Frozen from the finish on: the bar shrinks away with the dots where the race ended.
    if (manager->m_GameState != GameState::Started) return;
    const float line = finish->GetTransform().Position().z;
    if (const engine::Transform* player = manager->PlayerTransform())
        Place(m_Player.Get(), Share(player->Position().z, m_PlayerStartZ, line));
    if (const engine::Transform* opponent = manager->OpponentTransform())
        Place(m_Opponent.Get(), Share(opponent->Position().z, m_OpponentStartZ, line));
}

}  // namespace game
