/*
 * Swaps samples read from WAV files into the caller's effects and tracks, matching each file's
 * stem to an item's name. Paths are gathered and sorted first, then each goes through lookup,
 * reading and replacement. A file that fails either check is logged and skipped before its item is
 * touched. The vectors keep their size throughout, so pointers into them stay valid.
 */
#include "sound/sound_files.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "engine/audio/wav_file.h"
#include "engine/log/log.h"

namespace game {
namespace {

/// The file's samples as floats, or nothing (with an error naming the file) when it is not a
/// sound the mixer can play as it is.
std::optional<std::vector<float>> ReadSound(const std::filesystem::path& path) {
    std::string error;
    const auto wav = engine::audio::ReadWav(path, error);
    if (!wav) {
        engine::Log::Error("sound file {}: {}; the game's own sound plays", path.string(), error);
        return std::nullopt;
    }
    // Nothing here resamples or mixes down, so the format must match already.
    if (wav->channels != 1 || wav->sampleRate != engine::audio::kSampleRate ||
        wav->samples.empty()) {
        engine::Log::Error(
            "sound file {}: {} channel(s) at {} Hz with {} samples, where the game plays mono at "
            "{} Hz; the game's own sound plays",
            path.string(), wav->channels, wav->sampleRate, wav->samples.size(),
            engine::audio::kSampleRate);
        return std::nullopt;
    }
    std::vector<float> samples(wav->samples.size());
    // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0, so samples stay within
    // [-1, 1).
    std::transform(wav->samples.begin(), wav->samples.end(), samples.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return samples;
}

// The first item of that name, or null; the pointer aims into the vector and lasts only until it
// reallocates.
template <typename T>
T* Named(std::vector<T>& items, const std::string& name) {
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return it == items.end() ? nullptr : &*it;
}

}  // namespace

int ReplaceWithSoundFiles(const std::filesystem::path& folder,
                          std::vector<engine::audio::Sound>& effects,
                          std::vector<engine::audio::MusicTrack>& tracks) {
    // With an error code, a folder that cannot be opened gives an empty listing instead of an
    // exception.
    std::error_code failed;
    if (folder.empty() || !std::filesystem::is_directory(folder, failed)) return 0;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    // The log reads the same on every machine.
    std::sort(files.begin(), files.end());
    int replaced = 0;
    for (const std::filesystem::path& path : files) {
        const std::string name = path.stem().string();
        engine::audio::Sound* effect = Named(effects, name);
        engine::audio::MusicTrack* track = Named(tracks, name);
        if (!effect && !track) {
            engine::Log::Error("sound file {}: the game has no sound named '{}'", path.string(),
                               name);
            continue;
        }
        auto samples = ReadSound(path);
        if (!samples) continue;
        // An effect takes precedence should a track share its name.
        if (effect) {
            effect->samples = std::move(*samples);
            effect->moreTakes.clear();
        } else {
            // Volume goes back to 1 because the old gain was tuned to the made piece, not to this
            // file.
            track->samples = std::move(*samples);
            track->score = {};
            track->volume = 1.0f;
        }
        engine::Log::Info("sound file {} plays as '{}'", path.string(), name);
        ++replaced;
    }
    return replaced;
}

}  // namespace game
