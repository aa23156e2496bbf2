/*
 * Passes each request on to the audio held by the world's services, looked up afresh on every
 * call. Nothing is cached here, so the switches live in that audio alone.
 */
#include "sound/play_sound.h"

#include "engine/world/world.h"
#include "services/services.h"

namespace game {
namespace {

// Null when the world has no services, so callers test the result before using it.
engine::audio::Audio* WorldAudio(const engine::World& world) {
    auto* services = world.GetService<services::Services>();
    return services ? &services->GetAudio() : nullptr;
}

}  // namespace

void PlaySound(engine::World& world, std::string_view name, float volume, float pitch) {
    if (auto* audio = WorldAudio(world)) audio->Play(name, volume, pitch);
}

void PlayMusic(engine::World& world, std::string_view name, float fadeSeconds) {
    if (auto* audio = WorldAudio(world)) audio->PlayMusic(name, fadeSeconds);
}

bool SoundEnabled(const engine::World& world) {
    auto* audio = WorldAudio(world);
    // Without audio the left side is already true, so the null pointer is not followed.
    return !audio || audio->SoundEnabled();
}

bool MusicEnabled(const engine::World& world) {
    auto* audio = WorldAudio(world);
    return !audio || audio->MusicEnabled();
}

void SetSoundEnabled(engine::World& world, bool enabled) {
    if (auto* audio = WorldAudio(world)) audio->SetSoundEnabled(enabled);
}

void SetMusicEnabled(engine::World& world, bool enabled) {
    if (auto* audio = WorldAudio(world)) audio->SetMusicEnabled(enabled);
}

}  // namespace game
