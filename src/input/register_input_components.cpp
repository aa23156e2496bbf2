/*
 * Adds ten component types to the caller's registry. Each call passes nothing but the type, so
 * whatever the registry learns about a component comes from the class itself. DragAndDrop, which
 * declares no Describe, is added just like those that do.
 */
#include "input/register_input_components.h"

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

namespace game {

void RegisterInputComponents(engine::ComponentRegistry& registry) {
    registry.Add<HoldController>();
    registry.Add<SlideController>();
    registry.Add<RotateController>();
    registry.Add<SwipeController>();
    registry.Add<SwipeUsePlayer>();
    registry.Add<SwipeLabel>();
    registry.Add<LeftRightControls>();
    registry.Add<LeftRightControlsWithVelocity>();
    registry.Add<HoldAndDrag>();
    registry.Add<DragAndDrop>();
}

}  // namespace game
