#include "app/save_notice.h"

#include <string>

#include "core/save_store.h"
#include "engine/platform/platform_features.h"
#include "engine/world/world.h"
#include "level/game_manager.h"
#include "services/services.h"

namespace app {

std::string_view SaveNotice(engine::World& world) {
    auto* services = world.GetService<services::Services>();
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
    if (permit.AnyFileRefused()) return "The save file cannot be read: progress will not be saved";
    // The last save's write failed (a full disk): the game holds the progress until the next
    // save gets through.
    const game::SaveStore* store = game::SaveStore::ForRun(world);
    const std::string failure = store ? store->WriteFailure() : std::string();
    if (failure.empty()) return {};
    static std::string notice;
    notice = "Progress could not be saved (" + failure + "): it is kept while the game runs";
    return notice;
}

}  // namespace app
