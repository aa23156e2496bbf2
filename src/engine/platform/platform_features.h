#pragma once

namespace engine::platform {

/// What the platform the game is built for offers, fixed at build time. The browser build's page
/// is not cross-origin isolated (it is served from anywhere, by any server, and saved for
/// offline play), so it has no shared memory and no threads; its file system lives in memory
/// and is mirrored to the browser's storage by the page, and it has no change notifications.
#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowser = true;
inline constexpr bool kThreads = false;
#else
inline constexpr bool kBrowser = false;
inline constexpr bool kThreads = true;
#endif

}  // namespace engine::platform
