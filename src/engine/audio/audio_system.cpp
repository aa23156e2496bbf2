#include "engine/audio/audio_system.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/world/world.h"

namespace engine::audio {

void AudioSystem::Draw(World& world) {
    const Clock& clock = world.GetClock();
    m_Audio.SetTimeScale(clock.TimeScale());
    // From the clock's total rather than summed frame lengths, so rounding never drifts.
    m_Audio.MixUntil(std::llround(clock.UnscaledTime() * kSampleRate));
}

}  // namespace engine::audio
