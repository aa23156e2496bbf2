#include "engine/platform/browser_page.h"

#include <emscripten.h>

// Module.hoophop is the page's side, set up before the game starts.
EM_JS(void, hoop_page_persist, (), {
    if (Module.hoophop && Module.hoophop.persist) Module.hoophop.persist();
});
EM_JS(int, hoop_page_holds_storage_lock, (),
      { return Module.hoophop && Module.hoophop.holdsStorageLock ? 1 : 0; });
// The browser refuses (with a console warning each time) to vibrate a page nobody has touched.
EM_JS(void, hoop_page_vibrate, (int milliseconds), {
    if (typeof navigator == "undefined" || !navigator.vibrate) return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(milliseconds);
});

namespace engine::platform::browser_page {

void Persist() {
    hoop_page_persist();
}

bool HoldsStorageLock() {
    return hoop_page_holds_storage_lock() != 0;
}

void Vibrate(int milliseconds) {
    hoop_page_vibrate(milliseconds);
}

}  // namespace engine::platform::browser_page
