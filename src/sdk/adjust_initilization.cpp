/*
 * Runs once at start: takes the app token from the world's services, fills a configuration with
 * it, creates the object that carries the attribution host, and then starts the attribution
 * service. Without services it stops at a warning, before the host object is created.
 */
#include "sdk/adjust_initilization.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/world/world.h"
#include "sdk/attribution_host.h"
#include "services/services.h"

namespace game {

using namespace services;

void AdjustInitilization::OnStart() {
    Services* services = GetWorld().GetService<Services>();
    if (!services) {
        engine::Log::Warning("AdjustInitilization: no services installed; attribution is off");
        return;
    }
    // An empty token (a bad settings file, already reported) is refused by the service itself.
    InitAdjust(services->Settings().attributionAppToken);
}

void AdjustInitilization::InitAdjust(const std::string& adjustAppToken) {
    AttributionConfig config;
    config.appToken = adjustAppToken;
    config.environment = AttributionEnvironment::Production;
    config.allowSuppressLog = true;
    config.logLevel = AttributionLogLevel::Info;
    config.sendInBackground = true;
    GetScene()
        .CreateObject(std::string(AttributionHost::kObjectName))
        .AddComponent<AttributionHost>();
    // Looked up again because only the token is passed in; the host object is already in the scene
    // when Start runs.
    if (auto* services = GetWorld().GetService<Services>()) services->Attribution().Start(config);
}

}  // namespace game
