#pragma once

#include <string_view>

namespace game {

/// Plays the sound `name` through the installed services at `volume` and `pitch` (1 = as
/// made); nothing without services or with the sound switched off.
void PlaySound(std::string_view name, float volume = 1.0f, float pitch = 1.0f);

/// Cross-fades the music to the track `name` over `fadeSeconds`; the track already playing
/// carries on. Nothing without services.
void PlayMusic(std::string_view name, float fadeSeconds = 1.0f);

/// The player's switches, as the installed audio holds them; both read as on without services.
bool SoundEnabled();
bool MusicEnabled();
void SetSoundEnabled(bool enabled);
void SetMusicEnabled(bool enabled);

}  // namespace game
