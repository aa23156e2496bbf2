/*
 * Starts the analytics services when the scene is created, then opens a level once the scene
 * starts. The two steps are independent: missing services cost only the analytics, while a missing
 * manager means that no level is loaded.
 */
#include "level/main_scene.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"
#include "level/game_manager.h"
#include "services/services.h"

namespace game {

void MainScene::Describe(engine::TypeBuilder<MainScene>& t) {
    t.Field("m_SetLevel", &MainScene::m_SetLevel)
        .Field("m_SetCoin", &MainScene::m_SetCoin)
        .Field("m_IsSetLevel", &MainScene::m_IsSetLevel)
        .Method("SetLevel", &MainScene::SetLevel);
}

void MainScene::OnCreate() {
    auto* services = GetWorld().GetService<services::Services>();
    if (!services) {
        engine::Log::Warning("MainScene: no services installed; analytics are not started");
        return;
    }
    services::AppEventsService& appEvents = services->AppEvents();
    if (appEvents.IsInitialized()) {
        appEvents.ActivateApp();
    } else {
        // The service keeps the callback past this scene, so it may hold the service and
        // nothing of the scene.
        appEvents.Initialize([events = &appEvents] { events->ActivateApp(); });
    }
    // Runs on both paths above, without waiting for the app-events callback.
    services->GameAnalytics().Initialize();
}

void MainScene::OnStart() {
    GameManager* manager = GameManager::Running();
    if (!manager) {
        engine::Log::Error("MainScene on '{}': the scene has no GameManager; no level is loaded",
                           GetGameObject().Name());
        return;
    }
    // The override has to come before StartLevel, which would otherwise open the scene chosen from
    // the saved progress.
    if (m_IsSetLevel) SetLevel();
    manager->StartLevel();
}

void MainScene::SetLevel() {
    GameManager* manager = GameManager::Running();
    if (!manager) {
        engine::Log::Error("MainScene: no GameManager to set level {} on", m_SetLevel);
        return;
    }
    // Level and coins go in first, because SetLoadLevel chooses from the manager's values and Save
    // then writes the result over the earlier progress.
    manager->m_Level = m_SetLevel;
    manager->m_Coin = m_SetCoin;
    manager->SetLoadLevel();
    manager->Save();
}

}  // namespace game
