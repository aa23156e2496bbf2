#pragma once

#include "engine/render/lighting.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {

/// The scene's sun: a directional light shining along its object's forward (+z), with the
/// ambient light, the sky gradient and the fog of the scene it lights. The first live one lights
/// the frame; scenes without one get a friendly afternoon.
class Light : public Component {
public:
    static constexpr std::string_view kTypeName = "Light";
    static void Describe(TypeBuilder<Light>& t);

    Light();

    Color m_Color;
    /// Strength of the direct light, 0..1 (usually 0.85).
    float m_Intensity;
    /// Strength of the soft light from the sky and the ground, 0..1 (usually 0.55).
    float m_Ambient;
    Color m_AmbientSky;
    Color m_AmbientGround;
    /// The background from straight up through the horizon to below it.
    Color m_SkyTop;
    Color m_SkyHorizon;
    Color m_SkyBottom;
    /// Distances in world units from the camera where fog starts and where it is whole;
    /// m_FogEnd <= m_FogStart turns it off.
    float m_FogStart;
    float m_FogEnd;
    /// Darkness of the blob shadows directly under a caster, 0..1.
    float m_ShadowStrength;

    /// The lighting the renderer uses for this light.
    render::Lighting ToLighting() const;
};

}  // namespace engine
