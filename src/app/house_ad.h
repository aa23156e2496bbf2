#pragma once

#include "services/ad_overlay.h"

namespace app {

/// The game advertising itself on the ad stand-in's interstitial: its name, its line, and a
/// sunny court with a ball on its way into a hoop.
services::AdCard HouseAd();

}  // namespace app
