#pragma once

namespace app {

/// Adds every component type of the engine and the game to the global registry, so scene files
/// can name them. Idempotent.
void RegisterAllComponents();

}  // namespace app
