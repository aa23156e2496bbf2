/*
 * Passes sound and music calls on to the mixer and gets the mix out in one of two ways. With a
 * device open, SDL's audio thread pulls samples through DeviceCallback; without one, MixUntil
 * pushes the mix forward on the calling thread. Both drive the same mixer, so MixUntil does
 * nothing while a device is open, and calls that change the mixer or bank take the device's lock
 * first.
 */
#include "engine/audio/audio.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log/log.h"

namespace engine::audio {

// The mixer keeps a reference to m_Bank, so the bank must stay declared before it.
Audio::Audio(std::uint32_t seed) : m_Mixer(m_Bank, seed) {}

// Closing the device ends the callbacks before the mixer and bank they read are destroyed.
Audio::~Audio() {
    CloseDevice();
}

void Audio::AddSound(Sound sound) {
    Lock lock(m_Device);
    m_Bank.AddSound(std::move(sound));
}

void Audio::AddMusic(MusicTrack track) {
    Lock lock(m_Device);
    m_Bank.AddMusic(std::move(track));
}

bool Audio::Play(std::string_view name, float volume, float pitch) {
    if (m_Unheard) {
        Log::Debug("audio: '{}' not mixed (nothing hears this run)", name);
        return false;
    }
    const auto id = m_Bank.FindSound(name);
    if (!id) {
        Log::Warning("audio: no sound named '{}'", name);
        return false;
    }
    // The lock covers only the mixer call, so writing the log never holds up the audio thread.
    int voice = -1;
    {
        Lock lock(m_Device);
        voice = m_Mixer.Play(*id, volume, pitch);
    }
    if (voice < 0) return false;
    Log::Debug("audio: '{}' at frame {} on voice {} (pitch {:.3f})", name, m_OutputFrames, voice,
               pitch);
    return true;
}

bool Audio::PlayMusic(std::string_view name, float fadeSeconds) {
    if (m_Unheard) {
        Log::Debug("audio: music '{}' not mixed (nothing hears this run)", name);
        return false;
    }
    const auto id = m_Bank.FindMusic(name);
    if (!id) {
        Log::Warning("audio: no music track named '{}'", name);
        return false;
    }
    Lock lock(m_Device);
    m_Mixer.PlayMusic(*id, fadeSeconds);
    return true;
}

void Audio::StopMusic(float fadeSeconds) {
    Lock lock(m_Device);
    m_Mixer.StopMusic(fadeSeconds);
}

void Audio::SetSoundEnabled(bool enabled) {
    Lock lock(m_Device);
    m_Mixer.SetEffectsEnabled(enabled);
}

void Audio::SetMusicEnabled(bool enabled) {
    Lock lock(m_Device);
    m_Mixer.SetMusicEnabled(enabled);
}

void Audio::SetMasterVolume(float volume) {
    Lock lock(m_Device);
    m_Mixer.SetMasterVolume(volume);
}

void Audio::SetTimeScale(float scale) {
    Lock lock(m_Device);
    m_Mixer.SetTimeScale(scale);
}

void Audio::SetPaused(bool paused) {
    {
        Lock lock(m_Device);
        m_Mixer.SetPaused(paused);
    }
    // The mixer's flag is set even without a device, so OpenDevice can later start in the right
    // state.
    if (m_Device) SDL_PauseAudioDevice(m_Device, paused ? 1 : 0);
}

void Audio::DeviceCallback(void* self, std::uint8_t* stream, int bytes) {
    auto* audio = static_cast<Audio*>(self);
    // SDL already holds the device's lock here. The length is in bytes: 2048 bytes are 512 mono
    // floats.
    audio->m_Mixer.Mix(reinterpret_cast<float*>(stream),
                       static_cast<std::size_t>(bytes) / sizeof(float));
}

bool Audio::OpenDevice(std::string& error) {
    if (m_Device) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        // Remembered so that CloseDevice shuts down the subsystem only if it was started here.
        m_StartedAudioSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // About 10 ms a buffer: short enough that a tap is heard with the picture.
    want.samples = 512;
    want.callback = &Audio::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mix stays at
    // kSampleRate in mono floats.
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (m_Device == 0) {
        error = SDL_GetError();
        // The error text is copied first, as further SDL calls may replace it; this then undoes
        // the subsystem start.
        CloseDevice();
        return false;
    }
    // SDL opens devices paused, so this call is what starts the sound.
    SDL_PauseAudioDevice(m_Device, m_Mixer.Paused() ? 1 : 0);
    Log::Info("audio: device open at {} Hz, {} frames a buffer", got.freq, got.samples);
    return true;
}

void Audio::CloseDevice() {
    if (m_Device) SDL_CloseAudioDevice(m_Device);
    m_Device = 0;
    if (m_StartedAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_StartedAudioSubsystem = false;
}

void Audio::MixUntil(std::int64_t frame) {
    if (m_Device || m_Unheard) return;
    while (m_OutputFrames < frame) {
        // Mixes at most one scratch buffer a pass: 2500 frames from 0 go as 1024, 1024 and 452.
        const auto n = static_cast<std::size_t>(
            std::min<std::int64_t>(frame - m_OutputFrames, std::ssize(m_Scratch)));
        m_Mixer.Mix(m_Scratch.data(), n);
        if (m_Recording)
            for (std::size_t i = 0; i < n; ++i)
                m_Recorded.push_back(ToPcm16(m_Scratch[i]));
        m_OutputFrames += static_cast<std::int64_t>(n);
    }
}

void Audio::StartRecording() {
    m_Recording = true;
}

}  // namespace engine::audio
