#include "app/save_notice.h"

#include "engine/platform/services.h"
#include "level/game_manager.h"

namespace app {

std::string_view SaveNotice(engine::World&) {
    engine::platform::Services* services = engine::platform::Services::Current();
    const game::GameManager* manager = game::GameManager::Running();
    if (!services || !manager || manager->m_GameState != game::GameState::PreStart) return {};
    return services->Permit().Notice();
}

}  // namespace app
