#include "sound/effect_sounds.h"

#include <iterator>
#include <string>

#include "engine/audio/synth.h"
#include "sound/sound_names.h"

namespace game {
namespace {

using engine::audio::Sound;
using engine::audio::synth::AddNoise;
using engine::audio::synth::AddTone;
using engine::audio::synth::Noise;
using engine::audio::synth::NoteHz;
using engine::audio::synth::Tone;
using engine::audio::synth::Wave;

/// Notes as semitones above C5, the key the jingles share with the music.
float C5(float semitones) {
    // NoteHz counts semitones from A4, and C5 lies three above it, hence the 3. C5(12) is
    // therefore the C an octave higher, and negative or fractional arguments work the same way.
    return NoteHz(3.0f + semitones);
}

/// What sets one take of the bounce apart from the others: how the body falls in pitch,
/// how fast it wobbles and how bright the slap of the contact is.
struct BounceTake {
    float hz;
    float endHz;
    float seconds;
    float wobbleHz;
    float slapHz;
    std::uint32_t seed;
};

constexpr BounceTake kBounceTakes[] = {
    {330.0f, 120.0f, 0.18f, 22.0f, 3000.0f, 11},
    {280.0f, 100.0f, 0.21f, 18.0f, 2400.0f, 12},
    {380.0f, 145.0f, 0.16f, 25.0f, 3400.0f, 13},
    {440.0f, 170.0f, 0.15f, 28.0f, 3800.0f, 14},
};

std::vector<float> Bounce(const BounceTake& take) {
    std::vector<float> s;
    // A body that drops in pitch with a quick wobble: rubber giving and springing back.
    AddTone(s, 0.0,
            {.wave = Wave::Sine,
             .hz = take.hz,
             .endHz = take.endHz,
             .seconds = take.seconds,
             .amplitude = 0.8f,
             .attack = 0.002f,
             .decay = 0.06f,
             .release = 0.02f,
             .vibratoHz = take.wobbleHz,
             .vibratoSemitones = 0.8f});
    AddTone(s, 0.0,
            {.wave = Wave::Triangle,
             .hz = take.hz * 2.06f,
             .endHz = take.endHz * 2.08f,
             .seconds = 0.1f,
             .amplitude = 0.3f,
             .attack = 0.001f,
             .decay = 0.03f,
             .release = 0.02f});
    // The slap of the contact.
    AddNoise(s, 0.0,
             {.seconds = 0.02f,
              .amplitude = 0.5f,
              .attack = 0.0005f,
              .decay = 0.006f,
              .release = 0.005f,
              .lowHz = 300.0f,
              .highHz = take.slapHz,
              .steep = true,
              .seed = take.seed});
    return s;
}

std::vector<float> Coin() {
    std::vector<float> s;
    // Two quick notes a fourth apart, the second ringing: B6 then E7, with a bell partial.
    AddTone(s, 0.0,
            {.wave = Wave::Square,
             .hz = C5(23),
             .seconds = 0.055f,
             .amplitude = 0.35f,
             .attack = 0.001f,
             .release = 0.01f,
             .lowpassHz = 6000.0f});
    // Starts 5 ms before the first note's 0.055 s are up, so no gap opens between the two. The 28
    // is the first note's 23 plus the 5 semitones of a fourth.
    AddTone(s, 0.05,
            {.wave = Wave::Square,
             .hz = C5(28),
             .seconds = 0.3f,
             .amplitude = 0.35f,
             .attack = 0.001f,
             .decay = 0.08f,
             .release = 0.05f,
             .lowpassHz = 6000.0f});
    // The factor 2.76 is not a whole number, so this partial falls outside the note's harmonic
    // series and reads as struck metal rather than as another note. It must start together with
    // the E7 at 0.05 s to fuse with it.
    AddTone(s, 0.05,
            {.wave = Wave::Sine,
             .hz = C5(28) * 2.76f,
             .seconds = 0.2f,
             .amplitude = 0.15f,
             .attack = 0.001f,
             .decay = 0.04f,
             .release = 0.05f});
    return s;
}

std::vector<float> Dunk() {
    std::vector<float> s;
    // The ball through the net: a swish that swells and falls in pitch. It comes with every
    // hoop's burst, so it keeps below the top octaves too.
    AddNoise(s, 0.0,
             {.seconds = 0.38f,
              .amplitude = 1.0f,
              .attack = 0.03f,
              .decay = 0.12f,
              .release = 0.08f,
              .lowHz = 1500.0f,
              .highHz = 5000.0f,
              .endLowHz = 500.0f,
              .endHighHz = 2200.0f,
              .steep = true,
              .seed = 21});
    AddTone(s, 0.0,
            {.wave = Wave::Sine,
             .hz = 140.0f,
             .endHz = 70.0f,
             .seconds = 0.15f,
             .amplitude = 0.35f,
             .attack = 0.002f,
             .decay = 0.05f,
             .release = 0.03f});
    return s;
}

/// A burst: a thump, a crack of noise, then pieces tinkling away.
void Burst(std::vector<float>& s, float size, std::uint32_t seed) {
    AddTone(s, 0.0,
            {.wave = Wave::Sine,
             .hz = 200.0f,
             .endHz = 55.0f,
             .seconds = 0.2f * size,
             .amplitude = 0.9f,
             .attack = 0.001f,
             .decay = 0.06f * size,
             .release = 0.03f});
    // The crack is a band that stops well short of the top of hearing: a pop, not a hiss.
    AddNoise(s, 0.0,
             {.seconds = 0.12f * size,
              .amplitude = 0.8f,
              .attack = 0.001f,
              .decay = 0.03f * size,
              .release = 0.02f,
              .lowHz = 300.0f,
              .highHz = 3500.0f,
              .endHighHz = 1800.0f,
              .steep = true,
              .seed = seed});
    const float tinkles[] = {0.05f, 0.09f, 0.14f, 0.2f, 0.27f};
    for (int i = 0; i < 5; ++i) {
        AddTone(s, tinkles[i] * size,
                {.wave = Wave::Sine,
                 .hz = C5(24.0f + static_cast<float>((i * 5) % 9)),
                 .seconds = 0.08f,
                 .amplitude = 0.18f,
                 .attack = 0.001f,
                 .decay = 0.02f,
                 .release = 0.02f});
    }
}

std::vector<float> HoopBurst() {
    std::vector<float> s;
    // At size 1 the last tinkle starts at 0.27 s and lasts 0.08 s, so the whole effect spans about
    // 0.35 s.
    Burst(s, 1.0f, 31);
    return s;
}

std::vector<float> BonusHoop() {
    std::vector<float> s;
    // The burst goes in first and the run is mixed over it in the same vector, so Make scales both
    // together and their balance holds.
    Burst(s, 1.4f, 41);
    // A bright run up the major chord: the prize.
    const float run[] = {0, 4, 7, 12, 16};
    for (int i = 0; i < 5; ++i) {
        // Notes start every 55 ms from 0.04 s, just behind the crack, but last 0.22 s, so up to
        // four sound at once and the run blurs into a chord. The last starts at 0.26 s, on 16 + 12
        // = 28 semitones, an E.
        AddTone(s, 0.04 + 0.055 * i,
                {.wave = Wave::Triangle,
                 .hz = C5(run[i] + 12.0f),
                 .seconds = 0.22f,
                 .amplitude = 0.3f,
                 .attack = 0.002f,
                 .decay = 0.07f,
                 .release = 0.05f});
    }
    return s;
}

std::vector<float> Click() {
    std::vector<float> s;
    AddTone(s, 0.0,
            {.wave = Wave::Sine,
             .hz = 2600.0f,
             .endHz = 1900.0f,
             .seconds = 0.035f,
             .amplitude = 0.8f,
             .attack = 0.0005f,
             .decay = 0.008f,
             .release = 0.01f});
    // The 8 ms of high noise supplies the contact; the falling tone under it gives the click its
    // body and lasts about four times as long.
    AddNoise(s, 0.0,
             {.seconds = 0.008f,
              .amplitude = 0.5f,
              .attack = 0.0003f,
              .decay = 0.002f,
              .release = 0.003f,
              .lowHz = 3000.0f,
              .highHz = 10000.0f,
              .seed = 51});
    return s;
}

std::vector<float> BarTick() {
    std::vector<float> s;
    // One plain layer without noise or a pitch sweep: the tick repeats while the bar moves, so it
    // is kept shorter and simpler than the tap that ends it.
    AddTone(s, 0.0,
            {.wave = Wave::Triangle,
             .hz = 2600.0f,
             .seconds = 0.025f,
             .amplitude = 0.6f,
             .attack = 0.0005f,
             .decay = 0.006f,
             .release = 0.008f});
    return s;
}

std::vector<float> BarStop() {
    std::vector<float> s;
    // A wooden tap: a low knock under a short high "tok".
    AddTone(s, 0.0,
            {.wave = Wave::Sine,
             .hz = 620.0f,
             .endHz = 380.0f,
             .seconds = 0.06f,
             .amplitude = 0.8f,
             .attack = 0.0005f,
             .decay = 0.015f,
             .release = 0.015f});
    // The high "tok" holds its pitch and lasts half as long as the falling knock, so the low part
    // is what remains in the ear.
    AddTone(s, 0.0,
            {.wave = Wave::Sine,
             .hz = 1750.0f,
             .seconds = 0.03f,
             .amplitude = 0.4f,
             .attack = 0.0005f,
             .decay = 0.007f,
             .release = 0.01f});
    AddNoise(s, 0.0,
             {.seconds = 0.012f,
              .amplitude = 0.4f,
              .attack = 0.0003f,
              .decay = 0.003f,
              .release = 0.004f,
              .lowHz = 800.0f,
              .highHz = 6000.0f,
              .seed = 61});
    return s;
}

std::vector<float> Throw() {
    std::vector<float> s;
    // Air rushing past: a band of noise that rises as the ball leaves the hand.
    AddNoise(s, 0.0,
             {.seconds = 0.45f,
              .amplitude = 1.0f,
              .attack = 0.004f,
              .decay = 0.2f,
              .release = 0.12f,
              .lowHz = 250.0f,
              .highHz = 1200.0f,
              .endLowHz = 1200.0f,
              .endHighHz = 5500.0f,
              .seed = 71});
    // A quiet sine rising from 300 to 700 Hz gives the rush a direction the ear can follow. At a
    // fifth of the noise's amplitude it colours the whoosh without turning into a whistle.
    AddTone(s, 0.0,
            {.wave = Wave::Sine,
             .hz = 300.0f,
             .endHz = 700.0f,
             .seconds = 0.2f,
             .amplitude = 0.2f,
             .attack = 0.002f,
             .decay = 0.08f,
             .release = 0.05f});
    return s;
}

std::vector<float> Win() {
    std::vector<float> s;
    // Up the major chord, then the chord itself held with a shimmer on top.
    const float run[] = {0, 4, 7, 12};
    for (int i = 0; i < 4; ++i) {
        // Notes are 0.11 s apart and 0.16 s long, so each overlaps the next by 0.05 s and the run
        // sounds joined.
        AddTone(s, 0.11 * i,
                {.wave = Wave::Square,
                 .hz = C5(run[i]),
                 .seconds = 0.16f,
                 .amplitude = 0.3f,
                 .attack = 0.002f,
                 .decay = 0.12f,
                 .release = 0.03f,
                 .lowpassHz = 4000.0f});
    }
    // The held chord is C, E and G an octave up, starting on the note the run ends with. Its 0.44
    // s is the run's next step, 4 * 0.11, so a change of the run's spacing must move this start
    // and the shimmer's too.
    for (float note : {12.0f, 16.0f, 19.0f}) {
        AddTone(s, 0.44,
                {.wave = Wave::Square,
                 .hz = C5(note),
                 .seconds = 0.8f,
                 .amplitude = 0.2f,
                 .attack = 0.004f,
                 .decay = 0.35f,
                 .release = 0.2f,
                 .vibratoHz = 5.5f,
                 .vibratoSemitones = 0.15f,
                 .lowpassHz = 3500.0f});
    }
    // The shimmer sits an octave above the chord's top note, 19 + 12 = 31, at half the amplitude,
    // and fades before the chord does.
    AddTone(s, 0.44,
            {.wave = Wave::Sine,
             .hz = C5(31),
             .seconds = 0.5f,
             .amplitude = 0.1f,
             .attack = 0.002f,
             .decay = 0.15f,
             .release = 0.1f});
    return s;
}

std::vector<float> Lose() {
    std::vector<float> s;
    // Three steps down and a long wobbling last note: the race slipped away.
    const float steps[] = {7, 6, 5};
    for (int i = 0; i < 3; ++i) {
        // Subtracting 12 puts the steps below C5: -5, -6 and -7, or G, F sharp and F. Spacing and
        // length are both 0.22 s, so the notes follow one another without overlap.
        AddTone(s, 0.22 * i,
                {.wave = Wave::Saw,
                 .hz = C5(steps[i] - 12.0f),
                 .seconds = 0.22f,
                 .amplitude = 0.4f,
                 .attack = 0.004f,
                 .release = 0.03f,
                 .lowpassHz = 1500.0f});
    }
    // Falls in at 3 * 0.22 = 0.66 s, right after the third step. It continues the descent on E and
    // slides a further semitone down over its 0.75 s.
    AddTone(s, 0.66,
            {.wave = Wave::Saw,
             .hz = C5(4.0f - 12.0f),
             .endHz = C5(3.0f - 12.0f),
             .seconds = 0.75f,
             .amplitude = 0.4f,
             .attack = 0.004f,
             .decay = 0.5f,
             .release = 0.2f,
             .vibratoHz = 6.0f,
             .vibratoSemitones = 0.35f,
             .lowpassHz = 1400.0f});
    return s;
}

std::vector<float> Confetti() {
    std::vector<float> s;
    // A party popper: a sharp crack, then paper rustling down.
    AddNoise(s, 0.0,
             {.seconds = 0.03f,
              .amplitude = 1.0f,
              .attack = 0.0003f,
              .decay = 0.008f,
              .release = 0.01f,
              .lowHz = 1000.0f,
              .highHz = 12000.0f,
              .seed = 81});
    // A fast drop in pitch under the crack gives the pop its hollow body.
    AddTone(s, 0.0,
            {.wave = Wave::Sine,
             .hz = 700.0f,
             .endHz = 220.0f,
             .seconds = 0.04f,
             .amplitude = 0.5f,
             .attack = 0.0005f,
             .decay = 0.012f,
             .release = 0.01f});
    // Begins as the 0.03 s crack ends. The slow attack, 0.02 s against 0.0003 s, keeps the rustle
    // from sounding like a second pop, and a quarter of the crack's amplitude keeps it in the
    // background.
    AddNoise(s, 0.03,
             {.seconds = 0.35f,
              .amplitude = 0.25f,
              .attack = 0.02f,
              .decay = 0.12f,
              .release = 0.1f,
              .lowHz = 3000.0f,
              .highHz = 11000.0f,
              .seed = 82});
    return s;
}

std::vector<float> Overtake() {
    std::vector<float> s;
    // Two quick notes leaping up an octave and a fifth's way, G6 then C7: a lift past the
    // other runner that is over before the next bounce.
    AddTone(s, 0.0,
            {.wave = Wave::Square,
             .hz = C5(19),
             .seconds = 0.06f,
             .amplitude = 0.3f,
             .attack = 0.001f,
             .release = 0.01f,
             .lowpassHz = 5000.0f});
    AddTone(s, 0.055,
            {.wave = Wave::Square,
             .hz = C5(24),
             .seconds = 0.14f,
             .amplitude = 0.3f,
             .attack = 0.001f,
             .decay = 0.06f,
             .release = 0.04f,
             .lowpassHz = 5000.0f});
    AddTone(s, 0.055,
            {.wave = Wave::Sine,
             .hz = C5(36),
             .seconds = 0.1f,
             .amplitude = 0.12f,
             .attack = 0.001f,
             .decay = 0.03f,
             .release = 0.03f});
    return s;
}

std::vector<float> Overtaken() {
    std::vector<float> s;
    // The lift's mirror, falling a fourth and sagging on the way: the other runner
    // slipped by. Lower and softer than the lift, so the two never read alike.
    AddTone(s, 0.0,
            {.wave = Wave::Triangle,
             .hz = C5(-5),
             .seconds = 0.08f,
             .amplitude = 0.4f,
             .attack = 0.002f,
             .release = 0.015f});
    AddTone(s, 0.075,
            {.wave = Wave::Triangle,
             .hz = C5(-10),
             .endHz = C5(-12),
             .seconds = 0.2f,
             .amplitude = 0.4f,
             .attack = 0.002f,
             .decay = 0.1f,
             .release = 0.05f});
    return s;
}

std::vector<float> OpponentWins() {
    std::vector<float> s;
    // A low minor stab that slumps a semitone: the other runner took the line. Short, since
    // the player is still racing to it.
    for (float note : {-24.0f, -21.0f, -17.0f}) {
        AddTone(s, 0.0,
                {.wave = Wave::Saw,
                 .hz = C5(note),
                 .endHz = C5(note - 1.0f),
                 .seconds = 0.55f,
                 .amplitude = 0.3f,
                 .attack = 0.003f,
                 .decay = 0.25f,
                 .release = 0.12f,
                 .lowpassHz = 900.0f});
    }
    AddTone(s, 0.0,
            {.wave = Wave::Sine,
             .hz = 90.0f,
             .endHz = 55.0f,
             .seconds = 0.25f,
             .amplitude = 0.5f,
             .attack = 0.002f,
             .decay = 0.08f,
             .release = 0.05f});
    return s;
}

std::vector<float> Stumble() {
    std::vector<float> s;
    // A soft thud with the scuff of a foot dragged after it: heard, never alarming.
    AddTone(s, 0.0,
            {.wave = Wave::Sine,
             .hz = 110.0f,
             .endHz = 60.0f,
             .seconds = 0.12f,
             .amplitude = 0.8f,
             .attack = 0.003f,
             .decay = 0.04f,
             .release = 0.03f});
    AddNoise(s, 0.01,
             {.seconds = 0.16f,
              .amplitude = 0.6f,
              .attack = 0.01f,
              .decay = 0.06f,
              .release = 0.05f,
              .lowHz = 150.0f,
              .highHz = 1200.0f,
              .endLowHz = 100.0f,
              .endHighHz = 600.0f,
              .seed = 91});
    return s;
}

/// A sound's takes: most have one.
using Takes = std::vector<std::vector<float>>;

template <std::vector<float> (*Make)()>
Takes One() {
    Takes takes;
    takes.push_back(Make());
    return takes;
}

Takes Bounces() {
    Takes takes;
    for (const BounceTake& take : kBounceTakes)
        takes.push_back(Bounce(take));
    return takes;
}

/// How each sound is made and played: the peak its takes are scaled to, its priority when
/// the voices run out, and how far each play strays in pitch (semitones) and volume.
struct Recipe {
    std::string_view name;
    Takes (*make)();
    float peak;
    int priority;
    float pitchVariation = 0.0f;
    float volumeVariation = 0.0f;
};

// Priorities: what the player did last (a tap, a jingle) outranks the running chatter of
// bounces and ticks when the voices run out. The two stings sit at one loudness: the lose
// sting's held low notes fill more of their time than the win's bright steps, so it peaks
// lower.
constexpr Recipe kRecipes[] = {
    {sounds::kBounce, &Bounces, 0.45f, 1, 1.0f, 0.2f},
    {sounds::kCoin, &One<Coin>, 0.4f, 2},
    {sounds::kDunk, &One<Dunk>, 0.5f, 3, 0.5f},
    {sounds::kHoopBurst, &One<HoopBurst>, 0.42f, 3, 1.0f},
    {sounds::kBonusHoop, &One<BonusHoop>, 0.6f, 4},
    {sounds::kClick, &One<Click>, 0.4f, 5, 0.3f},
    {sounds::kBarTick, &One<BarTick>, 0.25f, 1},
    {sounds::kBarStop, &One<BarStop>, 0.5f, 5},
    {sounds::kThrow, &One<Throw>, 0.5f, 3, 0.5f},
    {sounds::kWin, &One<Win>, 0.6f, 6},
    {sounds::kLose, &One<Lose>, 0.34f, 6},
    {sounds::kConfetti, &One<Confetti>, 0.45f, 2, 1.0f},
    {sounds::kOvertake, &One<Overtake>, 0.4f, 4},
    {sounds::kOvertaken, &One<Overtaken>, 0.32f, 4},
    {sounds::kOpponentWins, &One<OpponentWins>, 0.5f, 6},
    {sounds::kStumble, &One<Stumble>, 0.45f, 3, 1.0f, 0.2f},
};

static_assert(sounds::NamedInOrder(kRecipes, sounds::kEffectNames),
              "each name of sounds::kEffectNames has its recipe, in order");

}  // namespace

std::vector<engine::audio::Sound> MakeEffectSounds() {
    std::vector<Sound> bank;
    for (const Recipe& recipe : kRecipes) {
        Takes takes = recipe.make();
        for (std::vector<float>& take : takes)
            engine::audio::synth::Normalize(take, recipe.peak);
        Sound sound;
        sound.name = std::string(recipe.name);
        sound.samples = std::move(takes.front());
        sound.moreTakes.assign(std::make_move_iterator(takes.begin() + 1),
                               std::make_move_iterator(takes.end()));
        sound.priority = recipe.priority;
        sound.pitchVariation = recipe.pitchVariation;
        sound.volumeVariation = recipe.volumeVariation;
        bank.push_back(std::move(sound));
    }
    return bank;
}

}  // namespace game
