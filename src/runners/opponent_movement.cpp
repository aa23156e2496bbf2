#include "runners/opponent_movement.h"

namespace game {

void OpponentMovement::Describe(engine::TypeBuilder<OpponentMovement>& /*t*/) {}

}  // namespace game
