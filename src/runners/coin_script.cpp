#include "runners/coin_script.h"

#include <fmt/format.h>

#include <glm/vec3.hpp>

#include "core/game_session.h"
#include "core/haptic_pulse.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "runners/player_controller.h"
#include "sound/coin_chime.h"
#include "sound/play_sound.h"
#include "sound/sound_names.h"

namespace game {

void CoinScript::Describe(engine::TypeBuilder<CoinScript>& t) {
    t.Field("m_CollectSpeed", &CoinScript::m_CollectSpeed)
        .Field("Particle", &CoinScript::Particle)
        .Method("Collected", &CoinScript::Collected)
        .Validate([](const CoinScript& c) {
            std::vector<std::string> problems;
            if (c.m_CollectSpeed < 0.0f)
                problems.push_back(fmt::format(
                    "m_CollectSpeed {} is negative: it is the flight's length in seconds",
                    c.m_CollectSpeed));
            return problems;
        });
}

void CoinScript::OnTriggerEnter(engine::Component& otherCollider) {
    if (!otherCollider.GetGameObject().CompareTag("Player")) return;
    if (m_Collecting) return;
    GameSession* manager = GameSession::Instance.Get();
    if (!manager) {
        engine::Log::Warning("CoinScript on '{}': no game manager to earn the coin",
                             GetGameObject().Name());
        return;
    }
    m_Collecting = true;

    HapticPulse(GetWorld(), engine::platform::HapticKind::RigidImpact);
    PlaySound(GetWorld(), sounds::kCoin, 1.0f,
              CoinChime::Shared().Next(GetWorld().GetClock().Time()));
    manager->EarnMoney(1);
    OnCollected.Raise(GetTransform().Position());

    if (engine::GameObject* effect = Particle.Get()) {
        effect->GetTransform().SetParent(nullptr, true);
        effect->SetActive(true);
    }

    // The target is where the player is now: the coin does not chase it.
    const PlayerController* player = manager->Player.Get();
    const glm::vec3 target =
        player ? player->GetTransform().Position() : otherCollider.GetTransform().Position();
    engine::TweenManager& tweens = GetWorld().GetTweens();
    // The flight calls back only while its target, this coin's own transform, lives, and
    // OnDestroy ends it with this component: a bare `this` is safe, and small enough that the
    // callback allocates nothing.
    tweens.Move(GetTransform(), target, m_CollectSpeed).OnComplete([this] { Collected(); });
    tweens.Scale(GetTransform(), glm::vec3(0.0f), m_CollectSpeed);
}

void CoinScript::OnDestroy() {
    GetWorld().GetTweens().KillTweensOf(GetTransform());
}

void CoinScript::Collected() {
    GetGameObject().SetActive(false);
}

}  // namespace game
