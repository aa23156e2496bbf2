/*
 * Watches the racing runner with two clocks, one for time spent leaning too far and one for time
 * without enough gain along z, and straightens it through RotateController when either runs out.
 * OnUpdate keeps both clocks and the z mark that progress is measured from; Stumble resets all
 * three before it acts.
 */
#include "runners/lean_stumble.h"

#include <fmt/format.h>

#include "core/game_session.h"
#include "core/haptic_pulse.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "input/rotate_controller.h"
#include "sound/play_sound.h"
#include "sound/sound_names.h"

namespace game {

void LeanStumble::Describe(engine::TypeBuilder<LeanStumble>& t) {
    t.Field("m_StumbleAngle", &LeanStumble::m_StumbleAngle)
        .Field("m_RecoverAngle", &LeanStumble::m_RecoverAngle)
        .Field("m_StumbleSeconds", &LeanStumble::m_StumbleSeconds)
        .Field("m_StuckDistance", &LeanStumble::m_StuckDistance)
        .Field("m_StuckSeconds", &LeanStumble::m_StuckSeconds)
        .Validate([](const LeanStumble& s) {
            std::vector<std::string> problems;
            // Written as a negated range so that a NaN in either angle fails the check too.
            if (!(s.m_RecoverAngle >= 0.0f && s.m_RecoverAngle < s.m_StumbleAngle))
                problems.push_back(fmt::format(
                    "m_RecoverAngle {} must lie from 0 to below m_StumbleAngle {}: a runner "
                    "straightened past where it stumbles would stumble again at once",
                    s.m_RecoverAngle, s.m_StumbleAngle));
            if (!(s.m_StuckSeconds > 0.0f)) problems.emplace_back("m_StuckSeconds must be above 0");
            return problems;
        });
}

void LeanStumble::OnUpdate() {
    const GameSession* manager = GameSession::Instance.Get();
    if (!manager || manager->m_GameState != GameState::Started || !manager->PlayerIsRunning()) {
        // The next racing frame then takes a fresh z mark and zeroed clocks, so time outside the
        // race does not count as a stall.
        m_Racing = false;
        return;
    }
    const float z = GetTransform().Position().z;
    if (!m_Racing) {
        m_Racing = true;
        m_GainFromZ = z;
        m_SinceGain = 0.0f;
        m_OverSeconds = 0.0f;
    }
    const float dt = GetWorld().GetClock().DeltaTime();
    const float lean = RotateController::ForwardLean(GetTransform());
    m_OverSeconds = (lean > m_StumbleAngle || lean < -m_StumbleAngle) ? m_OverSeconds + dt : 0.0f;
    m_SinceGain += dt;
    // Slow progress adds up: with a distance of 1 and the mark at 10, reaching 10.6 changes
    // nothing and reaching 11 restarts the clock.
    if (z - m_GainFromZ >= m_StuckDistance) {
        m_GainFromZ = z;
        m_SinceGain = 0.0f;
    }
    // Only a runner leaning further than it would be straightened to is helped out of a stall;
    // one held up while barely leaning has nothing to recover from.
    const bool stuck = m_SinceGain >= m_StuckSeconds && lean > m_RecoverAngle;
    if (m_OverSeconds >= m_StumbleSeconds || stuck) Stumble();
    // A stall at a small lean opens a new window here; otherwise the clock would stay expired and
    // the runner would stumble the moment it leaned past m_RecoverAngle.
    if (m_SinceGain >= m_StuckSeconds) {
        m_GainFromZ = z;
        m_SinceGain = 0.0f;
    }
}

void LeanStumble::Stumble() {
    // Reset before the lookup, so without a RotateController the next attempt still waits its full
    // time.
    m_OverSeconds = 0.0f;
    m_SinceGain = 0.0f;
    m_GainFromZ = GetTransform().Position().z;
    RotateController* rotate = GetComponent<RotateController>();
    if (!rotate) return;
    rotate->SetLean(m_RecoverAngle);
    ++m_Stumbles;
    PlaySound(GetWorld(), sounds::kStumble);
    HapticPulse(GetWorld(), engine::platform::HapticKind::Warning);
}

}  // namespace game
