#include "core/register_core_components.h"

#include "ball/basketball_collider.h"
#include "ball/basketball_dunked.h"
#include "ball/basketball_hoop.h"
#include "ball/draw_projectile.h"
#include "ball/end_hoop.h"
#include "ball/end_trigger.h"
#include "ball/projectile_aimer.h"
#include "ball/thrown_ball_controller.h"
#include "ball/timing_bar_controller.h"
#include "camera/camera_controller.h"
#include "camera/disable_in_time.h"
#include "camera/follow_player.h"
#include "camera/horizontal_camera.h"
#include "camera/move_a_to_b.h"
#include "camera/slow_motion_toggle.h"
#include "camera/slow_motion_zone.h"
#include "camera/time_scale_controller.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/level_rules.h"
#include "core/main_scene.h"
#include "input/drag_and_drop.h"
#include "input/hold_and_drag.h"
#include "input/hold_controller.h"
#include "input/left_right_controls.h"
#include "input/left_right_controls_with_velocity.h"
#include "input/rotate_controller.h"
#include "input/slide_controller.h"
#include "input/swipe_controller.h"
#include "input/swipe_label.h"
#include "input/swipe_use_player.h"
#include "pool/pool_script.h"
#include "runners/coin_script.h"
#include "runners/collider_hit_reaction.h"
#include "runners/opponent_movement.h"
#include "runners/player_controller.h"
#include "runners/players_root.h"
#include "runners/ragdoll_controller.h"
#include "sdk/adjust_initilization.h"
#include "sdk/ads_manager.h"
#include "sdk/attribution_host.h"
#include "sdk/facebook_events.h"
#include "sdk/game_analytics_events.h"
#include "sdk/sdk_event_manager.h"
#include "ui/coin_popups.h"
#include "ui/coin_ticker.h"
#include "ui/first_run_hint.h"
#include "ui/lean_coach.h"
#include "ui/menu_script.h"
#include "ui/pause_menu.h"
#include "ui/progression_bar.h"
#include "ui/win_breakdown.h"
#include "ui/win_stars.h"

namespace game {

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    registry.Add<GameManager>();
    registry.Add<MainScene>();
    registry.Add<LevelManager>();
    registry.Add<MenuScript>();
    registry.Add<PauseMenu>();
    registry.Add<CoinPopups>();
    registry.Add<CoinTicker>();
    registry.Add<FirstRunHint>();
    registry.Add<WinBreakdown>();
    registry.Add<WinStars>();
    registry.Add<ProgressionBar>();
    registry.Add<LeanCoach>();
    registry.Add<FollowPlayer>();
    registry.Add<PlayerController>();
    registry.Add<OpponentMovement>();
    registry.Add<ColliderHitReaction>();
    registry.Add<CoinScript>();
    registry.Add<PlayersRoot>();
    registry.Add<RagdollController>();
    registry.Add<EndTrigger>();
    registry.Add<ThrownBallController>();
    registry.Add<TimingBarController>();
    registry.Add<EndHoop>();
    registry.Add<PoolScript>();
    registry.Add<SDKEventManager>();
    registry.Add<FacebookEvents>();
    registry.Add<GameAnalyticsEvents>();
    registry.Add<AdjustInitilization>();
    registry.Add<AttributionHost>();
    registry.Add<AdsManager>();
    registry.Add<HoldController>();
    registry.Add<SlideController>();
    registry.Add<RotateController>();
    registry.Add<BasketballCollider>();
    registry.Add<BasketballHoop>();
    registry.Add<BasketballDunked>();
    registry.Add<CameraController>();
    registry.Add<HorizontalCamera>();
    // The level designer's toolbox.
    registry.Add<SwipeController>();
    registry.Add<SwipeUsePlayer>();
    registry.Add<SwipeLabel>();
    registry.Add<LeftRightControls>();
    registry.Add<LeftRightControlsWithVelocity>();
    registry.Add<HoldAndDrag>();
    registry.Add<DragAndDrop>();
    registry.Add<DrawProjectile>();
    registry.Add<ProjectileAimer>();
    registry.Add<MoveAtoB>();
    registry.Add<TimeScaleController>();
    registry.Add<SlowMotionToggle>();
    registry.Add<SlowMotionZone>();
    registry.Add<DisableInTime>();
    RegisterLevelRules(registry);
}

}  // namespace game
