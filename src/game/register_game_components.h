#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Every game folder's component types and the level rules, so scene files can name them: what
/// the app registers beside the engine's, and what test fixtures building the shipped scenes
/// need.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
