#pragma once

namespace engine::platform {
class Services;
}

namespace game {

/// Gives the services' audio the game's sounds and music and sets the two switches from
/// settings.json in the data folder (both on when the file is missing or broken, or when the
/// run keeps nothing on disk).
void InstallGameAudio(engine::platform::Services& services);

}  // namespace game
