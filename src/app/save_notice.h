#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace app {

/// What the start screen tells the player about their progress: why it will not be saved this
/// run (another game on the data folder, a folder that cannot be written, a save that cannot be
/// read), or that the last save failed and why (a full disk), while a level's start menu is up;
/// empty when progress is kept or the race is on.
std::string_view SaveNotice(engine::World& world);

}  // namespace app
