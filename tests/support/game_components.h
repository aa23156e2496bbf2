#pragma once

#include "ball/register_ball_components.h"
#include "camera/register_camera_components.h"
#include "core/register_core_components.h"
#include "engine/scene/component_type.h"
#include "input/register_input_components.h"
#include "pool/register_pool_components.h"
#include "runners/register_runner_components.h"
#include "sdk/register_sdk_components.h"
#include "ui/register_menu_components.h"

namespace testing_support {

/// Every game folder's component types and the level rules, as the app registers them, so a
/// fixture builds the shipped scene files.
inline void RegisterGameComponents(engine::ComponentRegistry& registry) {
    game::RegisterCoreComponents(registry);
    game::RegisterMenuComponents(registry);
    game::RegisterInputComponents(registry);
    game::RegisterRunnerComponents(registry);
    game::RegisterBallComponents(registry);
    game::RegisterCameraComponents(registry);
    game::RegisterPoolComponents(registry);
    game::RegisterSdkComponents(registry);
}

}  // namespace testing_support
