/*
 * Loads the settings file in stages: read the bytes, parse them, walk down to the token, then
 * check its form. Each stage relies on the one before it, and the first failure logs its own error
 * and returns nothing, so a caller never receives half-filled settings.
 */
#include "services/game_settings.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/regular_file.h"
#include "engine/log/log.h"
#include "services/attribution_service.h"

namespace services {

std::optional<GameSettings> LoadGameSettings(const std::filesystem::path& path) {
    const std::string file = path.string();
    // Opened without blocking, so a FIFO in its place is refused instead of hanging the start.
    const engine::RegularFileRead text =
        engine::ReadRegularFile(path, std::size_t(1) << 20, engine::LinkPolicy::Follow);
    if (!text.Ok()) {
        engine::Log::Error("settings {}: cannot be read: it {}", file, text.problem);
        return std::nullopt;
    }

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.bytes);
    } catch (const nlohmann::json::parse_error& e) {
        engine::Log::Error("settings {}: not valid JSON: {}", file, e.what());
        return std::nullopt;
    }
    if (!root.is_object()) {
        engine::Log::Error("settings {}: the top level must be an object", file);
        return std::nullopt;
    }
    auto attribution = root.find("attribution");
    // The end test must come first, since an iterator at the end may not be dereferenced.
    if (attribution == root.end() || !attribution->is_object()) {
        engine::Log::Error("settings {}: field attribution: missing or not an object", file);
        return std::nullopt;
    }
    auto token = attribution->find("app_token");
    if (token == attribution->end() || !token->is_string()) {
        engine::Log::Error("settings {}: field attribution.app_token: missing or not a string",
                           file);
        return std::nullopt;
    }
    GameSettings settings;
    // The string test above matters here: `get` throws a type error for another JSON type, and the
    // `catch` around the parse would not cover it.
    settings.attributionAppToken = token->get<std::string>();
    if (std::string why = CheckAttributionToken(settings.attributionAppToken); !why.empty()) {
        // The message gives the reason but not the token itself; an 11-character one logs "it has
        // 11 characters, not 12".
        engine::Log::Error("settings {}: field attribution.app_token: malformed, {}", file, why);
        return std::nullopt;
    }
    return settings;
}

}  // namespace services
