#include "camera/follow_player.h"

namespace game {

void FollowPlayer::Describe(engine::TypeBuilder<FollowPlayer>& /*t*/) {}

}  // namespace game
