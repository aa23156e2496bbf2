/*
 * Adds the ball component types to the registry that the caller passes in. Registration goes by
 * explicit template argument, not by discovery, so a new component type needs its header included
 * above and its own Add line below.
 */
#include "ball/register_ball_components.h"

#include "ball/basketball_collider.h"
#include "ball/basketball_dunked.h"
#include "ball/basketball_hoop.h"
#include "ball/draw_projectile.h"
#include "ball/end_hoop.h"
#include "ball/end_trigger.h"
#include "ball/projectile_aimer.h"
#include "ball/thrown_ball_controller.h"
#include "ball/timing_bar_controller.h"

namespace game {

void RegisterBallComponents(engine::ComponentRegistry& registry) {
    registry.Add<EndTrigger>();
    registry.Add<ThrownBallController>();
    registry.Add<TimingBarController>();
    registry.Add<EndHoop>();
    registry.Add<BasketballCollider>();
    registry.Add<BasketballHoop>();
    registry.Add<BasketballDunked>();
    registry.Add<DrawProjectile>();
    registry.Add<ProjectileAimer>();
}

}  // namespace game
