/*
 * Adds the event manager, the adapters it looks for on its own object and the attribution
 * components to the given registry.
 */
#include "sdk/register_sdk_components.h"

#include "sdk/adjust_initilization.h"
#include "sdk/ads_manager.h"
#include "sdk/attribution_host.h"
#include "sdk/facebook_events.h"
#include "sdk/game_analytics_events.h"
#include "sdk/sdk_event_manager.h"

namespace game {

void RegisterSdkComponents(engine::ComponentRegistry& registry) {
    registry.Add<SDKEventManager>();
    registry.Add<FacebookEvents>();
    registry.Add<GameAnalyticsEvents>();
    registry.Add<AdjustInitilization>();
    // Registered as well, although AdjustInitilization adds this component from code.
    registry.Add<AttributionHost>();
    registry.Add<AdsManager>();
}

}  // namespace game
