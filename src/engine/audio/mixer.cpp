#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {
namespace {

// Gain change per sample for a full fade: 0.004 s at 48000 Hz is 192 samples, so 1/192.
constexpr float kDeclickStep = 1.0f / (Mixer::kDeclickSeconds * kSampleRate);

float Limit(float x) {
    // Soft knee: untouched below the knee, then bent smoothly (slope 1 at the knee) toward the
    // ceiling, so a pile-up of loud voices rounds off instead of clipping.
    const float a = std::abs(x);
    if (a <= Mixer::kLimiterKnee) return x;
    constexpr float range = Mixer::kLimiterCeiling - Mixer::kLimiterKnee;
    // With the knee at 0.6 and the ceiling at 0.95, an input of 1.0 comes out at about 0.885.
    const float bent = Mixer::kLimiterKnee + range * std::tanh((a - Mixer::kLimiterKnee) / range);
    return std::copysign(bent, x);
}

/// Moves `gain` toward `target` by at most `step`.
float Approach(float gain, float target, float step) {
    // The min and max stop the gain exactly on the target, so callers may compare the two for
    // equality.
    if (gain < target) return std::min(target, gain + step);
    return std::max(target, gain - step);
}

}  // namespace

// xorshift never leaves a state of 0, so a seed of 0 becomes 1.
Mixer::Mixer(const SoundBank& bank, std::uint32_t seed) : m_Bank(bank), m_Random(seed ? seed : 1) {}

float Mixer::NextRandom() {
    // xorshift32: cheap, allocation-free, and the same sequence on every machine.
    m_Random ^= m_Random << 13;
    m_Random ^= m_Random >> 17;
    m_Random ^= m_Random << 5;
    // The top 24 bits fit a float exactly; divided by 2^23 they span 0 to just under 2, then shift
    // down to [-1, 1).
    return static_cast<float>(m_Random >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

int Mixer::Play(SoundId id, float volume, float pitch) {
    if (!m_EffectsOn || id >= m_Bank.SoundCount()) return -1;
    const Sound& sound = m_Bank.GetSound(id);
    int chosen = -1;
    for (int i = 0; i < kVoiceCount && chosen < 0; ++i)
        if (!m_Voices[i].active) chosen = i;
    if (chosen < 0) {
        for (int i = 0; i < kVoiceCount; ++i) {
            const Voice& v = m_Voices[i];
            if (v.priority > sound.priority) continue;
            if (chosen < 0) {
                chosen = i;
                continue;
            }
            const Voice& best = m_Voices[chosen];
            if (v.priority < best.priority ||
                (v.priority == best.priority && v.serial < best.serial))
                chosen = i;
        }
        if (chosen < 0) return -1;
        // The stolen voice finishes on a release slot: the quietest one there gives way.
        auto quietest = std::min_element(
            m_Releasing.begin(), m_Releasing.end(), [](const Voice& a, const Voice& b) {
                return (a.active ? a.gain : -1.0f) < (b.active ? b.gain : -1.0f);
            });
        *quietest = m_Voices[chosen];
        quietest->fade = kDeclickStep;
    }
    Voice& voice = m_Voices[chosen];
    voice.take = PickTake(id, sound);
    const float semitones = sound.pitchVariation * NextRandom();
    const float quieter = sound.volumeVariation * 0.5f * (NextRandom() + 1.0f);
    voice.active = true;
    voice.sound = id;
    voice.position = 0.0;
    voice.step = std::max(0.0f, pitch) * std::exp2(semitones / 12.0f);
    voice.gain = std::clamp(volume * sound.volume * (1.0f - quieter), 0.0f, 1.0f);
    voice.fade = 0.0f;
    voice.priority = sound.priority;
    voice.serial = ++m_Serial;
    return chosen;
}

std::size_t Mixer::PickTake(SoundId id, const Sound& sound) {
    const std::size_t takes = sound.TakeCount();
    if (takes < 2) return 0;
    const float unit = (NextRandom() + 1.0f) * 0.5f;  // [0, 1)
    if (id >= kTakeMemory)
        return std::min(takes - 1, static_cast<std::size_t>(unit * static_cast<float>(takes)));
    // One of the others, evenly: a step of 1 to takes - 1 from the last one.
    const auto step = 1 + static_cast<std::size_t>(unit * static_cast<float>(takes - 1));
    const std::size_t take = (m_LastTake[id] + std::min(step, takes - 1)) % takes;
    m_LastTake[id] = static_cast<std::uint8_t>(take);
    return take;
}

void Mixer::FadeTo(MusicSlot& slot, float target, float seconds) {
    slot.target = target;
    if (seconds <= 0.0f) {
        slot.gain = target;
        slot.step = 0.0f;
    } else {
        // The step is sized for the whole way between 0 and 1, so a slot already at 0.5 fades out
        // in half of `seconds`.
        slot.step = 1.0f / (seconds * kSampleRate);
    }
}

void Mixer::PlayMusic(SoundId id, float fadeSeconds) {
    if (id >= m_Bank.MusicCount()) return;
    MusicSlot* same = nullptr;
    for (MusicSlot& slot : m_MusicSlots)
        if (slot.active && slot.track == id) same = &slot;
    for (MusicSlot& slot : m_MusicSlots)
        if (slot.active && &slot != same) FadeTo(slot, 0.0f, fadeSeconds);
    if (same) {
        // Coming back to a track that is fading out picks it up where it is.
        FadeTo(*same, 1.0f, fadeSeconds);
        return;
    }
    // A free slot, or else the quieter of the two (a third track during a cross-fade).
    MusicSlot* slot = &m_MusicSlots[0];
    for (MusicSlot& s : m_MusicSlots)
        if (!s.active || (slot->active && s.gain < slot->gain)) slot = &s;
    if (slot->active) LeaveTrack(*slot);
    slot->active = true;
    slot->track = id;
    slot->position = 0;
    slot->gain = slot->target = slot->step = 0.0f;
    const Score& score = m_Bank.GetMusic(id).score;
    if (score.Playable()) slot->player.Start(score, id < kResumeTracks ? m_ResumeEntry[id] : 0);
    FadeTo(*slot, 1.0f, fadeSeconds);
}

void Mixer::StopMusic(float fadeSeconds) {
    for (MusicSlot& slot : m_MusicSlots)
        if (slot.active) FadeTo(slot, 0.0f, fadeSeconds);
}

void Mixer::SetEffectsEnabled(bool enabled) {
    m_EffectsOn = enabled;
    // Before anything is heard there is nothing to fade from.
    if (m_Frames == 0) m_EffectGain = enabled ? 1.0f : 0.0f;
}

void Mixer::SetMusicEnabled(bool enabled) {
    m_MusicOn = enabled;
    if (m_Frames == 0) m_MusicGain = enabled ? 1.0f : 0.0f;
}

void Mixer::SetMasterVolume(float volume) {
    m_Master = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetTimeScale(float scale) {
    m_TimeScale = std::max(0.0f, scale);
}

bool Mixer::MixVoice(Voice& voice, float* out, std::size_t frames) const {
    const std::vector<float>& samples = m_Bank.GetSound(voice.sound).Take(voice.take);
    const double length = static_cast<double>(samples.size());
    const double step = static_cast<double>(voice.step) * m_TimeScale;
    if (step <= 0.0) return true;  // held by a time scale of 0
    const std::size_t last = samples.size() - 1;
    for (std::size_t n = 0; n < frames; ++n) {
        if (voice.position >= length || voice.gain <= 0.0f) return false;
        const auto i = static_cast<std::size_t>(voice.position);
        const float frac = static_cast<float>(voice.position - static_cast<double>(i));
        const float a = samples[i];
        // The sample after the last is silence: the sound ends where it was made to.
        const float b = i < last ? samples[i + 1] : 0.0f;
        out[n] += (a + (b - a) * frac) * voice.gain;
        voice.position += step;
        if (voice.fade > 0.0f) voice.gain -= voice.fade;
    }
    return voice.position < length && voice.gain > 0.0f;
}

void Mixer::LeaveTrack(MusicSlot& slot) {
    // A scored piece comes back at the section after the one it was left in, so a track heard
    // a little at a time (a race, then a menu, then a race) walks its whole order instead of
    // opening the same way every time.
    slot.active = false;
    const Score& score = m_Bank.GetMusic(slot.track).score;
    if (slot.track < kResumeTracks && score.Playable())
        m_ResumeEntry[slot.track] = (slot.player.Entry() + 1) % score.order.size();
}

void Mixer::MixMusic(MusicSlot& slot, float* out, std::size_t frames) {
    const MusicTrack& track = m_Bank.GetMusic(slot.track);
    if (track.score.Playable()) {
        std::fill_n(m_ScoreBus.begin(), frames, 0.0f);
        slot.player.Add(track.score, m_ScoreBus.data(), frames);
        for (std::size_t n = 0; n < frames; ++n) {
            out[n] += m_ScoreBus[n] * slot.gain * track.volume;
            if (slot.gain != slot.target) slot.gain = Approach(slot.gain, slot.target, slot.step);
        }
        if (slot.gain <= 0.0f && slot.target <= 0.0f) LeaveTrack(slot);
        return;
    }
    const std::size_t length = track.samples.size();
    if (length == 0) {
        slot.active = false;
        return;
    }
    if (slot.position >= length) slot.position %= length;
    const float* data = track.samples.data();
    for (std::size_t n = 0; n < frames; ++n) {
        out[n] += data[slot.position] * slot.gain * track.volume;
        // The loop wraps sample to sample: the track's end runs straight into its start.
        if (++slot.position == length) slot.position = 0;
        if (slot.gain != slot.target) slot.gain = Approach(slot.gain, slot.target, slot.step);
    }
    if (slot.gain <= 0.0f && slot.target <= 0.0f) slot.active = false;
}

// `frames` must not exceed kBlock, the size of both buses.
void Mixer::MixBlock(float* out, std::size_t frames) {
    std::fill_n(m_EffectBus.begin(), frames, 0.0f);
    std::fill_n(m_MusicBus.begin(), frames, 0.0f);
    for (Voice& voice : m_Voices)
        if (voice.active) voice.active = MixVoice(voice, m_EffectBus.data(), frames);
    for (Voice& voice : m_Releasing)
        if (voice.active) voice.active = MixVoice(voice, m_EffectBus.data(), frames);
    // Slots advance even with music off, so switching it back on joins the track further along.
    for (MusicSlot& slot : m_MusicSlots)
        if (slot.active) MixMusic(slot, m_MusicBus.data(), frames);
    const float effectTarget = m_EffectsOn ? 1.0f : 0.0f;
    const float musicTarget = m_MusicOn ? 1.0f : 0.0f;
    for (std::size_t n = 0; n < frames; ++n) {
        m_EffectGain = Approach(m_EffectGain, effectTarget, kDeclickStep);
        m_MusicGain = Approach(m_MusicGain, musicTarget, kDeclickStep);
        const float mixed = m_EffectBus[n] * m_EffectGain + m_MusicBus[n] * m_MusicGain;
        out[n] = Limit(mixed * m_Master);
    }
    // Once a switched-off bus has faded, what it still holds is let go.
    if (!m_EffectsOn && m_EffectGain <= 0.0f) {
        // This also frees voices held by a time scale of 0, which would otherwise sound once
        // effects and time came back.
        for (Voice& voice : m_Voices)
            voice.active = false;
        for (Voice& voice : m_Releasing)
            voice.active = false;
    }
}

void Mixer::Mix(float* out, std::size_t frames) {
    // Returns before m_Frames is counted, so neither positions nor fades move during a pause.
    if (m_Paused) {
        std::fill_n(out, frames, 0.0f);
        return;
    }
    for (std::size_t done = 0; done < frames;) {
        // 600 frames are mixed as 256, 256 and 88.
        const std::size_t n = std::min(kBlock, frames - done);
        MixBlock(out + done, n);
        done += n;
    }
    m_Frames += static_cast<std::int64_t>(frames);
}

int Mixer::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(m_Voices.begin(), m_Voices.end(), [](const Voice& v) { return v.active; }));
}

std::optional<SoundId> Mixer::VoiceSound(int voice) const {
    if (voice < 0 || voice >= kVoiceCount || !m_Voices[voice].active) return std::nullopt;
    return m_Voices[voice].sound;
}

std::optional<SoundId> Mixer::CurrentMusic() const {
    const MusicSlot* loudest = nullptr;
    // A track fading out has a target of 0 and is skipped, so during a cross-fade the incoming
    // track is the answer even while it is the quieter one.
    for (const MusicSlot& slot : m_MusicSlots)
        if (slot.active && slot.target > 0.0f && (!loudest || slot.gain > loudest->gain))
            loudest = &slot;
    if (!loudest) return std::nullopt;
    return loudest->track;
}

std::int16_t ToPcm16(float sample) {
    // Without the clamp a sample beyond 1 could overflow 16 bits. Full scale is symmetric: 1 gives
    // 32767 and -1 gives -32767.
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lrint(clamped * 32767.0f));
}

}  // namespace engine::audio
