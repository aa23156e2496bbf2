#include "sound/game_audio.h"

#include "core/settings_store.h"
#include "engine/audio/audio.h"
#include "services/services.h"
#include "sound/effect_sounds.h"
#include "sound/music_tracks.h"

namespace game {

void InstallGameAudio(services::Services& services, bool makeSounds) {
    engine::audio::Audio& audio = services.GetAudio();
    if (makeSounds) {
        for (engine::audio::Sound& sound : MakeEffectSounds())
            audio.AddSound(std::move(sound));
        for (engine::audio::MusicTrack& track : MakeMusicTracks())
            audio.AddMusic(std::move(track));
    }
    if (services.DataFolderPath().empty()) return;
    const SettingsLoad loaded =
        SettingsStore(services.DataFolderPath(), services.Writer(), services.Permit()).Load();
    audio.SetSoundEnabled(loaded.settings.sound);
    audio.SetMusicEnabled(loaded.settings.music);
}

}  // namespace game
