#pragma once

#include <filesystem>

namespace services {
class Services;
}

namespace game {

/// Gives the services' audio the game's sounds and music and sets the two switches from
/// settings.json in the data folder (both on when the file is missing or broken, or when the
/// run keeps nothing on disk). Without `makeSounds` only the switches are set: for a run whose
/// mix nothing hears, which need not make the effects. A sound designer's WAV files in
/// `soundFiles` take the place of the made sounds of their names (see ReplaceWithSoundFiles).
void InstallGameAudio(services::Services& services, bool makeSounds = true,
                      const std::filesystem::path& soundFiles = {});

}  // namespace game
