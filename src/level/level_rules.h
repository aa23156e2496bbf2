#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Adds the scene checker's rules for what makes a level finishable: the scenes a campaign names
/// exist, and a level scene ("Level" + number) holds the touch detectors, a running player that
/// leans and carries the thrown ball with its nine bonus hoops, and a menu whose power bar has
/// the timing bar.
void RegisterLevelRules(engine::ComponentRegistry& registry);

}  // namespace game
