/*
 * Keeps sounds and music tracks in two vectors, each with an index from name to position, and
 * serves both through the same pair of templates. An id is that position, and since nothing here
 * removes or reorders items, it goes on naming the same slot.
 */
#include "engine/audio/sound_bank.h"

#include "engine/log/log.h"

namespace engine::audio {

static bool Silent(const Sound& sound) {
    return sound.samples.empty();
}

static bool Silent(const MusicTrack& track) {
    return track.samples.empty() && !track.score.Playable();
}

template <typename T, typename Index>
static SoundId AddNamed(std::vector<T>& items, Index& index, T item, std::string_view kind) {
    if (Silent(item))
        Log::Error("audio: {} '{}' has no samples; it plays as silence", kind, item.name);
    if (auto it = index.find(item.name); it != index.end()) {
        // A replacement takes the old slot, so ids already handed out reach the new item.
        items[it->second] = std::move(item);
        return it->second;
    }
    const SoundId id = items.size();
    // The name is copied into the index before the item is moved from, as the move may leave it
    // empty.
    index.emplace(item.name, id);
    items.push_back(std::move(item));
    return id;
}

template <typename Index>
static std::optional<SoundId> FindNamed(const Index& index, std::string_view name) {
    if (auto it = index.find(name); it != index.end()) return it->second;
    return std::nullopt;
}

SoundId SoundBank::AddSound(Sound sound) {
    return AddNamed(m_Sounds, m_SoundIndex, std::move(sound), "sound");
}

SoundId SoundBank::AddMusic(MusicTrack track) {
    return AddNamed(m_Music, m_MusicIndex, std::move(track), "music track");
}

std::optional<SoundId> SoundBank::FindSound(std::string_view name) const {
    return FindNamed(m_SoundIndex, name);
}

std::optional<SoundId> SoundBank::FindMusic(std::string_view name) const {
    return FindNamed(m_MusicIndex, name);
}

}  // namespace engine::audio
