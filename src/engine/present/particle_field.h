#pragma once

#include <cstdint>

#include "engine/render/particle_system.h"

namespace engine {

/// The particles of the running scene. Effects emit into it and their bursts live on after the
/// effect's object is hidden or moved (a collected coin's sparkle stays behind). The render
/// system owns one and offers it to components as a world service.
class ParticleField {
public:
    explicit ParticleField(std::uint32_t seed = 1) : m_System(seed) {}

    void Emit(const render::BurstSettings& burst) { m_System.Emit(burst); }
    /// Moves every particle on by `seconds` of game time.
    void Update(float seconds) { m_System.Update(seconds); }
    void Clear() { m_System.Clear(); }
    std::size_t Count() const { return m_System.Count(); }
    const render::ParticleSystem& System() const { return m_System; }

private:
    render::ParticleSystem m_System;
};

}  // namespace engine
