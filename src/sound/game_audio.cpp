#include "sound/game_audio.h"

#include "core/settings_store.h"
#include "engine/audio/audio.h"
#include "sound/effect_sounds.h"
#include "sound/music_tracks.h"

namespace game {

void InstallGameAudio(engine::audio::Audio& audio, const std::filesystem::path& dataFolder) {
    for (engine::audio::Sound& sound : MakeEffectSounds())
        audio.AddSound(std::move(sound));
    for (engine::audio::MusicTrack& track : MakeMusicTracks())
        audio.AddMusic(std::move(track));
    if (dataFolder.empty()) return;
    const SettingsLoad loaded = SettingsStore(dataFolder).Load();
    audio.SetSoundEnabled(loaded.settings.sound);
    audio.SetMusicEnabled(loaded.settings.music);
}

}  // namespace game
