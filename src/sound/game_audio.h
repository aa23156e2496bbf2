#pragma once

#include <filesystem>

namespace engine::audio {
class Audio;
}

namespace game {

/// Gives `audio` the game's sounds and music and sets the two switches from settings.json in
/// `dataFolder` (both on when the file is missing or broken; an empty folder keeps them on).
void InstallGameAudio(engine::audio::Audio& audio, const std::filesystem::path& dataFolder);

}  // namespace game
