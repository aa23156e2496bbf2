// One second of the mix with every voice busy and the music playing, made from the game's own
// sounds. "core_share" is CPU seconds per second of sound: the fraction of one core the mix
// takes in a real run (the budget is 1%). The music-only and the idle mixes beside it show what
// the voices cost.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"
#include "sound/effect_sounds.h"
#include "sound/music_tracks.h"

namespace {

using engine::audio::kSampleRate;
using engine::audio::Mixer;

const engine::audio::SoundBank& GameBank() {
    static const engine::audio::SoundBank bank = [] {
        engine::audio::SoundBank b;
        for (auto& s : game::MakeEffectSounds())
            b.AddSound(std::move(s));
        for (auto& t : game::MakeMusicTracks())
            b.AddMusic(std::move(t));
        return b;
    }();
    return bank;
}

/// A device-sized buffer, as SDL asks for it.
constexpr std::size_t kBuffer = 512;

void MixOneSecond(benchmark::State& state, int voices, bool music) {
    const engine::audio::SoundBank& bank = GameBank();
    Mixer mixer(bank);
    if (music) mixer.PlayMusic(0, 0.0f);
    std::vector<float> out(kBuffer);
    for (auto _ : state) {
        for (std::size_t done = 0; done < static_cast<std::size_t>(kSampleRate); done += kBuffer) {
            // Keep every voice sounding: replay whatever has finished, at a spread of pitches
            // so the resampler works as in play.
            while (mixer.ActiveVoices() < voices)
                mixer.Play(
                    static_cast<engine::audio::SoundId>(mixer.ActiveVoices()) % bank.SoundCount(),
                    1.0f, 0.8f + 0.03f * static_cast<float>(mixer.ActiveVoices()));
            mixer.Mix(out.data(), kBuffer);
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of CPU per second of sound.
    state.counters["core_share"] = benchmark::Counter(
        1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MixSecond16VoicesAndMusic(benchmark::State& state) {
    MixOneSecond(state, Mixer::kVoiceCount, true);
}
void BM_MixSecondMusicOnly(benchmark::State& state) {
    MixOneSecond(state, 0, true);
}
void BM_MixSecondSilence(benchmark::State& state) {
    MixOneSecond(state, 0, false);
}

BENCHMARK(BM_MixSecond16VoicesAndMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixSecondMusicOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixSecondSilence)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
