#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {
class World;
}

namespace app {

/// The hash of the game's state that tells two runs apart: the scene and the clocks, every
/// object of the scene in hierarchy order (name, active flag, local transform), the rigid
/// bodies' velocities, the game manager's state, level and coins, and the save file's bytes in
/// `dataFolder`. Positions are taken to 0.1 mm, rotations and scales to 1e-5, velocities to
/// 1 mm/s and 0.01 degrees/s, so the same run hashes the same in every build.
std::uint64_t HashGameState(engine::World& world, const std::filesystem::path& dataFolder);

}  // namespace app
