/*
 * Hands the component types of the game's interface to the engine's registry in a single call, so
 * that the caller needs no knowledge of the separate headers.
 */
#include "ui/register_menu_components.h"

#include "ui/best_stars.h"
#include "ui/bonus_hoop_labels.h"
#include "ui/coin_popups.h"
#include "ui/coin_ticker.h"
#include "ui/first_run_hint.h"
#include "ui/key_hint.h"
#include "ui/lean_coach.h"
#include "ui/lean_gauge.h"
#include "ui/menu_script.h"
#include "ui/overtake_popup.h"
#include "ui/pause_menu.h"
#include "ui/progression_bar.h"
#include "ui/race_margin.h"
#include "ui/race_markers.h"
#include "ui/wide_screen_placement.h"
#include "ui/win_breakdown.h"
#include "ui/win_stars.h"

namespace game {

// The registry must outlive this call only as far as its owner needs; nothing is kept here. A new
// interface component needs its header included above and its own Add line below.
void RegisterMenuComponents(engine::ComponentRegistry& registry) {
    registry.Add<MenuScript>();
    registry.Add<PauseMenu>();
    registry.Add<CoinPopups>();
    registry.Add<CoinTicker>();
    registry.Add<FirstRunHint>();
    registry.Add<KeyHint>();
    registry.Add<WinBreakdown>();
    registry.Add<WinStars>();
    registry.Add<ProgressionBar>();
    registry.Add<LeanCoach>();
    registry.Add<LeanGauge>();
    registry.Add<RaceMargin>();
    registry.Add<RaceMarkers>();
    registry.Add<OvertakePopup>();
    registry.Add<BonusHoopLabels>();
    registry.Add<BestStars>();
    registry.Add<WideScreenPlacement>();
}

}  // namespace game
