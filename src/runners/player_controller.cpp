#include "runners/player_controller.h"

namespace game {

void PlayerController::Describe(engine::TypeBuilder<PlayerController>& /*t*/) {}

}  // namespace game
