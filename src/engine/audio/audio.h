#pragma once

#include <SDL_audio.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"

namespace engine::audio {

/// The sound of a run: a bank of named sounds and tracks, the mixer, and where the mix goes.
/// In a window run an SDL audio device pulls the mix on its own thread; in a headless run the
/// app advances the mix with the game's time (MixUntil), into memory, so the same seed and input
/// always give the same samples. Everything is called from the main thread; while a device is
/// open each call holds the device's lock for the short time it changes the mixer.
class Audio {
public:
    /// `seed` starts the mixer's own random source (pitch and volume variation).
    explicit Audio(std::uint32_t seed = 1);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    void AddSound(Sound sound);
    void AddMusic(MusicTrack track);
    const SoundBank& Bank() const { return m_Bank; }

    /// Plays the sound `name` at `volume` and `pitch` (1 = as made). Returns false when the sound
    /// is off or dropped, and with a warning when the name is unknown: a name the bank does not
    /// hold is a fault in the game, not a choice. Every play that sounds is
    /// written to the log at debug level with the mixed frame it starts at.
    bool Play(std::string_view name, float volume = 1.0f, float pitch = 1.0f);
    /// Cross-fades the music to the track `name` over `fadeSeconds`; the track already playing
    /// carries on without a restart. False, with a warning, when the name is unknown.
    bool PlayMusic(std::string_view name, float fadeSeconds = 1.0f);
    void StopMusic(float fadeSeconds = 0.5f);

    /// The player's two switches.
    void SetSoundEnabled(bool enabled);
    bool SoundEnabled() const { return m_Mixer.EffectsEnabled(); }
    void SetMusicEnabled(bool enabled);
    bool MusicEnabled() const { return m_Mixer.MusicEnabled(); }
    void SetMasterVolume(float volume);
    /// The game's time scale, once a frame.
    void SetTimeScale(float scale);
    /// The game going to the background (true) or back: the device stops asking for samples.
    void SetPaused(bool paused);
    bool Paused() const { return m_Mixer.Paused(); }

    /// Opens the system's default audio device and starts it. False (with `error`) when there is
    /// none; the game then runs silent.
    bool OpenDevice(std::string& error);
    bool DeviceOpen() const { return m_Device != 0; }

    /// Headless: mixes until `frame` frames have been mixed since the start; nothing with an
    /// open device (which pulls the mix itself) or when `frame` is not ahead.
    void MixUntil(std::int64_t frame);
    /// Frames mixed so far by MixUntil.
    std::int64_t OutputFrames() const { return m_OutputFrames; }

    /// Nothing will hear this run (headless, no file): MixUntil mixes nothing and a play is only
    /// logged, as not mixed. The switches and the pause still keep their state.
    void SetUnheard() { m_Unheard = true; }
    bool Unheard() const { return m_Unheard; }

    /// From now on MixUntil also keeps every mixed frame as 16-bit PCM.
    void StartRecording();
    const std::vector<std::int16_t>& Recording() const { return m_Recorded; }

    /// The mixer itself, for inspection by tests.
    const Mixer& GetMixer() const { return m_Mixer; }

private:
    /// Holds the device's lock, if there is a device, while it lives.
    class Lock {
    public:
        explicit Lock(SDL_AudioDeviceID device) : m_Device(device) {
            if (m_Device) SDL_LockAudioDevice(m_Device);
        }
        ~Lock() {
            if (m_Device) SDL_UnlockAudioDevice(m_Device);
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID m_Device;
    };
    static void DeviceCallback(void* self, std::uint8_t* stream, int bytes);
    void CloseDevice();

    SoundBank m_Bank;
    Mixer m_Mixer;
    SDL_AudioDeviceID m_Device = 0;
    bool m_StartedAudioSubsystem = false;
    bool m_Recording = false;
    bool m_Unheard = false;
    std::int64_t m_OutputFrames = 0;
    std::vector<std::int16_t> m_Recorded;
    std::array<float, 1024> m_Scratch{};
};

}  // namespace engine::audio
