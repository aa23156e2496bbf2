#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/score_player.h"
#include "engine/audio/sound_bank.h"

namespace engine::audio {

/// Mixes effects on a fixed set of voices and one looping music channel into mono samples at
/// kSampleRate. Nothing is allocated after construction: Play, the music calls and Mix only
/// change fixed arrays, so the mix can run on the audio device's thread (under its lock).
///
/// Voices: a play takes a free voice. When all are busy it steals, in this order: the voice
/// playing the lowest-priority sound, and among those the one that started first (it has the
/// least left to say). A play whose priority is below every busy voice's is dropped. A stolen
/// voice fades out over a few milliseconds instead of stopping dead, so stealing never clicks.
///
/// Music: a track of samples loops them; a scored track is made as it plays, and when it is
/// left (faded out, or pushed out by a third track) and played again later it starts at the
/// section after the one it was left in.
///
/// A sound with several takes plays one of them each time, never the one it played last.
///
/// Effects follow the time scale (slow motion lowers their speed and pitch, 0 holds them);
/// music does not, since it belongs to the player's time, not the game's. Pausing holds
/// everything and outputs silence.
class Mixer {
public:
    static constexpr int kVoiceCount = 16;
    /// Seconds a stolen voice or a switched-off bus takes to fade away.
    static constexpr float kDeclickSeconds = 0.004f;
    /// Output level at which the limiter starts to bend the signal, and what it never reaches.
    static constexpr float kLimiterKnee = 0.6f;
    static constexpr float kLimiterCeiling = 0.95f;

    /// `bank` must outlive the mixer; sounds may be added to it between mixes. `seed` starts the
    /// mixer's own random source (pitch and volume variation), kept apart from the game's so that
    /// sound never changes how a race goes.
    explicit Mixer(const SoundBank& bank, std::uint32_t seed = 1);

    /// Starts sound `id` at `volume` (times the sound's own) and `pitch` (times its variation).
    /// Returns the voice it took, or -1 when dropped (sound off, or lower priority than all).
    int Play(SoundId id, float volume = 1.0f, float pitch = 1.0f);
    /// Cross-fades to track `id` over `fadeSeconds`; a track already playing keeps its place.
    void PlayMusic(SoundId id, float fadeSeconds);
    /// Fades the music out over `fadeSeconds`.
    void StopMusic(float fadeSeconds);

    /// Effects off: playing voices fade out and later plays are dropped.
    void SetEffectsEnabled(bool enabled);
    bool EffectsEnabled() const { return m_EffectsOn; }
    /// Music off: the channel keeps its place in the track but is heard at 0.
    void SetMusicEnabled(bool enabled);
    bool MusicEnabled() const { return m_MusicOn; }
    /// Gain of the whole mix, 0 to 1; usually 0.8.
    void SetMasterVolume(float volume);
    /// The game's time scale: 1 normal, 0.5 slow motion, 0 holds the effects.
    void SetTimeScale(float scale);
    void SetPaused(bool paused) { m_Paused = paused; }
    bool Paused() const { return m_Paused; }

    /// Mixes the next `frames` samples into `out` (overwriting it).
    void Mix(float* out, std::size_t frames);

    /// Voices sounding now (not counting stolen ones fading out).
    int ActiveVoices() const;
    /// The sound on `voice`, or nothing when the voice is free.
    std::optional<SoundId> VoiceSound(int voice) const;
    /// The track heard loudest now, or nothing.
    std::optional<SoundId> CurrentMusic() const;
    /// Samples mixed since construction (while not paused).
    std::int64_t MixedFrames() const { return m_Frames; }

private:
    struct Voice {
        bool active = false;
        SoundId sound = 0;
        double position = 0.0;
        float step = 1.0f;
        float gain = 1.0f;
        /// Per-sample gain change while fading out (stolen); 0 while playing.
        float fade = 0.0f;
        int priority = 0;
        std::uint64_t serial = 0;
        std::size_t take = 0;
    };
    struct MusicSlot {
        bool active = false;
        SoundId track = 0;
        std::size_t position = 0;
        float gain = 0.0f;
        float target = 0.0f;
        float step = 0.0f;
        ScorePlayer player;  ///< a scored track's notes
    };
    static constexpr std::size_t kBlock = 256;
    static constexpr int kReleaseCount = 4;
    /// Scored tracks whose place is remembered when they are left; later ones start over.
    static constexpr std::size_t kResumeTracks = 16;
    /// Sounds whose last take is remembered, so the next play has another; later ones pick any.
    static constexpr std::size_t kTakeMemory = 64;

    float NextRandom();  // uniform in [-1, 1)
    std::size_t PickTake(SoundId id, const Sound& sound);
    bool MixVoice(Voice& voice, float* out, std::size_t frames) const;
    void MixMusic(MusicSlot& slot, float* out, std::size_t frames);
    void LeaveTrack(MusicSlot& slot);
    void MixBlock(float* out, std::size_t frames);
    static void FadeTo(MusicSlot& slot, float target, float seconds);

    const SoundBank& m_Bank;
    std::array<Voice, kVoiceCount> m_Voices{};
    std::array<Voice, kReleaseCount> m_Releasing{};
    std::array<MusicSlot, 2> m_MusicSlots{};
    std::array<float, kBlock> m_EffectBus{};
    std::array<float, kBlock> m_MusicBus{};
    std::array<float, kBlock> m_ScoreBus{};
    std::array<std::size_t, kResumeTracks> m_ResumeEntry{};
    std::array<std::uint8_t, kTakeMemory> m_LastTake{};
    std::uint32_t m_Random;
    std::uint64_t m_Serial = 0;
    std::int64_t m_Frames = 0;
    float m_TimeScale = 1.0f;
    float m_Master = 0.8f;
    bool m_EffectsOn = true;
    bool m_MusicOn = true;
    float m_EffectGain = 1.0f;
    float m_MusicGain = 1.0f;
    bool m_Paused = false;
};

/// One mixed sample as 16-bit PCM.
std::int16_t ToPcm16(float sample);

}  // namespace engine::audio
