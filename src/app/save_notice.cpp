#include "app/save_notice.h"

#include "engine/platform/platform_features.h"
#include "engine/platform/services.h"
#include "level/game_manager.h"

namespace app {

std::string_view SaveNotice(engine::World&) {
    engine::platform::Services* services = engine::platform::Services::Current();
    const game::GameManager* manager = game::GameManager::Running();
    if (!services || !manager || manager->m_GameState != game::GameState::PreStart) return {};
    const engine::platform::WritePermit& permit = services->Permit();
    switch (permit.Folder()) {
        case engine::platform::WritePermit::FolderRefusal::HeldByAnotherGame:
            // A browser's tabs of the game share its storage, not a folder the player knows.
            return engine::platform::kBrowser
                       ? "Hoop Hop is open in another tab: progress will not be saved"
                       : "Another Hoop Hop is using this data folder: progress will not be saved";
        case engine::platform::WritePermit::FolderRefusal::Unusable:
            return "The data folder cannot be written: progress will not be saved";
        case engine::platform::WritePermit::FolderRefusal::None:
            break;
    }
    return permit.AnyFileRefused() ? "The save file cannot be read: progress will not be saved"
                                   : std::string_view();
}

}  // namespace app
