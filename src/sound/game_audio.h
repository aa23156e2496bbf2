#pragma once

namespace engine::platform {
class Services;
}

namespace game {

/// Gives the services' audio the game's sounds and music and sets the two switches from
/// settings.json in the data folder (both on when the file is missing or broken, or when the
/// run keeps nothing on disk). Without `makeSounds` only the switches are set: for a run whose
/// mix nothing hears, which need not make the effects.
void InstallGameAudio(engine::platform::Services& services, bool makeSounds = true);

}  // namespace game
