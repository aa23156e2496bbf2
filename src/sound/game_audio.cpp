/*
 * Fills the run's audio with generated effects and music, lets sound files replace them, then
 * applies the player's saved sound and music switches.
 */
#include "sound/game_audio.h"

#include "core/settings_store.h"
#include "engine/audio/audio.h"
#include "services/services.h"
#include "sound/effect_sounds.h"
#include "sound/music_tracks.h"
#include "sound/sound_files.h"

namespace game {

void InstallGameAudio(services::Services& services, bool makeSounds,
                      const std::filesystem::path& soundFiles) {
    engine::audio::Audio& audio = services.GetAudio();
    if (makeSounds) {
        std::vector<engine::audio::Sound> effects = MakeEffectSounds();
        std::vector<engine::audio::MusicTrack> tracks = MakeMusicTracks();
        // Works on the local lists, so it has to run before the loops below move their contents
        // into the audio.
        ReplaceWithSoundFiles(soundFiles, effects, tracks);
        for (engine::audio::Sound& sound : effects)
            audio.AddSound(std::move(sound));
        for (engine::audio::MusicTrack& track : tracks)
            audio.AddMusic(std::move(track));
    }
    // With no data folder there are no saved settings to read, so the audio's switches stay as
    // they were.
    if (services.DataFolderPath().empty()) return;
    const SettingsLoad loaded =
        SettingsStore(services.DataFolderPath(), services.Writer(), services.Permit()).Load();
    audio.SetSoundEnabled(loaded.settings.sound);
    audio.SetMusicEnabled(loaded.settings.music);
}

}  // namespace game
