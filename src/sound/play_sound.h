#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace game {

/// Plays the sound `name` through `world`'s services at `volume` and `pitch` (1 = as made);
/// nothing in a world without services or with the sound switched off.
void PlaySound(engine::World& world, std::string_view name, float volume = 1.0f,
               float pitch = 1.0f);

/// Cross-fades the music to the track `name` over `fadeSeconds`; the track already playing
/// carries on. Nothing in a world without services.
void PlayMusic(engine::World& world, std::string_view name, float fadeSeconds = 1.0f);

/// The player's switches, as `world`'s audio holds them; both read as on without services.
bool SoundEnabled(const engine::World& world);
bool MusicEnabled(const engine::World& world);
void SetSoundEnabled(engine::World& world, bool enabled);
void SetMusicEnabled(engine::World& world, bool enabled);

}  // namespace game
