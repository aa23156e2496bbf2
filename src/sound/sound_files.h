#pragma once

#include <filesystem>
#include <vector>

#include "engine/audio/sound.h"

namespace game {

/// A sound designer's files in the place of sounds made in code: `folder/NAME.wav` for a name
/// of sounds::kEffectNames or sounds::kMusicNames, mono 16-bit PCM at 48 kHz. An effect's file
/// replaces all its takes and keeps its priority and variation; a track's file loops (its end
/// runs into its start) in the place of the piece. A file that cannot be used is an error in the
/// log naming it and why, and the made sound stays; so is a .wav whose name the game does not
/// know, which would otherwise go unheard. No folder: nothing changes. Returns how many sounds
/// were replaced.
int ReplaceWithSoundFiles(const std::filesystem::path& folder,
                          std::vector<engine::audio::Sound>& effects,
                          std::vector<engine::audio::MusicTrack>& tracks);

}  // namespace game
