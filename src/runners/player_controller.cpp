#include "runners/player_controller.h"

namespace game {

void PlayerController::Describe(engine::TypeBuilder<PlayerController>& t) {
    t.Field("m_State", &PlayerController::m_State);
}

}  // namespace game
