#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace services {

/// The game's settings file: a small JSON object with the values that are configuration rather
/// than code, today only the attribution app token:
///   { "attribution": { "app_token": "abcdefgh1234" } }
/// It ships in the content folder as `assets/settings.json`.
struct GameSettings {
    std::string attributionAppToken;  ///< Checked: 12 lowercase letters and digits.
};

/// Reads `path`. A missing or unreadable file, broken JSON, a missing field or a malformed token
/// is an error in the engine log that names the file and the field, and gives nothing.
std::optional<GameSettings> LoadGameSettings(const std::filesystem::path& path);

}  // namespace services
