#include "app/component_registration.h"

#include "ball/register_ball_components.h"
#include "camera/register_camera_components.h"
#include "core/register_core_components.h"
#include "engine/physics/register_physics_components.h"
#include "engine/present/register_present_components.h"
#include "engine/present/ui/register_ui_components.h"
#include "engine/scene/component_type.h"
#include "engine/scenefile/engine_components.h"
#include "input/register_input_components.h"
#include "pool/register_pool_components.h"
#include "runners/register_runner_components.h"
#include "sdk/register_sdk_components.h"
#include "ui/register_menu_components.h"

namespace app {

void RegisterAllComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterEngineComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterPresentComponents(registry);
    engine::RegisterUiComponents(registry);
    game::RegisterCoreComponents(registry);
    game::RegisterMenuComponents(registry);
    game::RegisterInputComponents(registry);
    game::RegisterRunnerComponents(registry);
    game::RegisterBallComponents(registry);
    game::RegisterCameraComponents(registry);
    game::RegisterPoolComponents(registry);
    game::RegisterSdkComponents(registry);
}

}  // namespace app
