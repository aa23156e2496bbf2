/*
 * Makes the camera component types known to the scene system through a single call.
 */
#include "camera/register_camera_components.h"

#include "camera/camera_controller.h"
#include "camera/disable_in_time.h"
#include "camera/follow_player.h"
#include "camera/horizontal_camera.h"
#include "camera/move_a_to_b.h"
#include "camera/slow_motion_toggle.h"
#include "camera/slow_motion_zone.h"
#include "camera/time_scale_controller.h"
#include "camera/wide_screen_fit.h"

namespace game {

void RegisterCameraComponents(engine::ComponentRegistry& registry) {
    // A new camera component needs its header included above and its own Add line here before this
    // call registers it.
    registry.Add<FollowPlayer>();
    registry.Add<CameraController>();
    registry.Add<HorizontalCamera>();
    registry.Add<MoveAtoB>();
    registry.Add<TimeScaleController>();
    registry.Add<SlowMotionToggle>();
    registry.Add<SlowMotionZone>();
    registry.Add<DisableInTime>();
    registry.Add<WideScreenFit>();
}

}  // namespace game
