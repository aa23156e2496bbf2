/*
 * Passes the caller's registry through one registration function per game folder, eight in all. It
 * keeps no state and adds no type itself, so a component type becomes available only if its
 * folder's function adds it.
 */
#include "game/register_game_components.h"

#include "ball/register_ball_components.h"
#include "camera/register_camera_components.h"
#include "input/register_input_components.h"
#include "level/register_level_components.h"
#include "pool/register_pool_components.h"
#include "runners/register_runner_components.h"
#include "sdk/register_sdk_components.h"
#include "ui/register_menu_components.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterLevelComponents(registry);
    RegisterMenuComponents(registry);
    RegisterInputComponents(registry);
    RegisterRunnerComponents(registry);
    RegisterBallComponents(registry);
    RegisterCameraComponents(registry);
    RegisterPoolComponents(registry);
    RegisterSdkComponents(registry);
}

}  // namespace game
