#pragma once

namespace engine::platform {

/// What the browser build asks of the page that runs it (web/page.js). Each call is a no-op on a
/// page that does not offer it, such as a test's plain page.
namespace browser_page {

/// Copies the data folder, kept in memory, to the browser's storage; the page runs one copy at a
/// time and folds the requests made meanwhile into one more.
void Persist();
/// True when this tab holds the page's lock on the game's storage, so no other tab of the game
/// writes it.
bool HoldsStorageLock();
/// Vibrates the phone for `milliseconds` (0 stops it) where the browser has the Vibration API.
void Vibrate(int milliseconds);

}  // namespace browser_page
}  // namespace engine::platform
