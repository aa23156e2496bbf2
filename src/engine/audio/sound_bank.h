#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/sound.h"

namespace engine::audio {

/// Index of a sound or a track in its bank.
using SoundId = std::size_t;

/// The sounds and music tracks a run knows, by name. Names are the game's; the engine only keeps
/// and finds them. Finding a name never allocates.
class SoundBank {
public:
    /// Adds `sound`, replacing one of the same name; returns its id. An empty sound is kept (it
    /// plays as silence) but logged as an error naming it.
    SoundId AddSound(Sound sound);
    SoundId AddMusic(MusicTrack track);

    std::optional<SoundId> FindSound(std::string_view name) const;
    std::optional<SoundId> FindMusic(std::string_view name) const;

    const Sound& GetSound(SoundId id) const { return m_Sounds[id]; }
    const MusicTrack& GetMusic(SoundId id) const { return m_Music[id]; }
    std::size_t SoundCount() const { return m_Sounds.size(); }
    std::size_t MusicCount() const { return m_Music.size(); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Index = std::unordered_map<std::string, SoundId, NameHash, std::equal_to<>>;

    std::vector<Sound> m_Sounds;
    std::vector<MusicTrack> m_Music;
    Index m_SoundIndex;
    Index m_MusicIndex;
};

}  // namespace engine::audio
