#pragma once

#include "engine/world/world_system.h"

namespace engine::audio {

class Audio;

/// Keeps the audio in step with the world: at the end of each frame it hands the mix the
/// frame's time scale and, without a device, mixes the frame's stretch of time, so a headless
/// run's mix has one sample for each sample period of the run's (unscaled) game time.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(Audio& audio) : m_Audio(audio) {}
    void Draw(World& world) override;

private:
    Audio& m_Audio;
};

}  // namespace engine::audio
