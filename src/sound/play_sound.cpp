#include "sound/play_sound.h"

#include "services/services.h"

namespace game {
namespace {

engine::audio::Audio* CurrentAudio() {
    auto* services = services::Services::Current();
    return services ? &services->GetAudio() : nullptr;
}

}  // namespace

void PlaySound(std::string_view name, float volume, float pitch) {
    if (auto* audio = CurrentAudio()) audio->Play(name, volume, pitch);
}

void PlayMusic(std::string_view name, float fadeSeconds) {
    if (auto* audio = CurrentAudio()) audio->PlayMusic(name, fadeSeconds);
}

bool SoundEnabled() {
    auto* audio = CurrentAudio();
    return !audio || audio->SoundEnabled();
}

bool MusicEnabled() {
    auto* audio = CurrentAudio();
    return !audio || audio->MusicEnabled();
}

void SetSoundEnabled(bool enabled) {
    if (auto* audio = CurrentAudio()) audio->SetSoundEnabled(enabled);
}

void SetMusicEnabled(bool enabled) {
    if (auto* audio = CurrentAudio()) audio->SetMusicEnabled(enabled);
}

}  // namespace game
