/*
 * Carries light, sky, fog and shadow settings between scene data and the renderer's lighting
 * struct. The constructor takes its defaults from a default-built render::Lighting, so the two
 * sets of defaults agree, and ToLighting copies the fields back. A new setting needs a line in the
 * constructor, in Describe and in ToLighting.
 */
#include "engine/present/light.h"

#include <fmt/format.h>

#include "engine/scene/transform.h"

namespace engine {
namespace {

Color ToVec(render::Color c) {
    return {c.r, c.g, c.b, c.a};
}
render::Color ToColor(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

Light::Light() {
    // The fields have no initialisers in the class, so a float left out here would start with an
    // indeterminate value.
    const render::Lighting d;
    m_Color = ToVec(d.lightColor);
    m_Intensity = d.lightIntensity;
    m_Ambient = d.ambient;
    m_AmbientSky = ToVec(d.ambientSky);
    m_AmbientGround = ToVec(d.ambientGround);
    m_SkyTop = ToVec(d.skyTop);
    m_SkyHorizon = ToVec(d.skyHorizon);
    m_SkyBottom = ToVec(d.skyBottom);
    m_FogStart = d.fogStart;
    m_FogEnd = d.fogEnd;
    m_ShadowStrength = d.shadowStrength;
}

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("m_Color", &Light::m_Color)
        .Field("m_Intensity", &Light::m_Intensity)
        .Field("m_Ambient", &Light::m_Ambient)
        .Field("m_AmbientSky", &Light::m_AmbientSky)
        .Field("m_AmbientGround", &Light::m_AmbientGround)
        .Field("m_SkyTop", &Light::m_SkyTop)
        .Field("m_SkyHorizon", &Light::m_SkyHorizon)
        .Field("m_SkyBottom", &Light::m_SkyBottom)
        .Field("m_FogStart", &Light::m_FogStart)
        .Field("m_FogEnd", &Light::m_FogEnd)
        .Field("m_ShadowStrength", &Light::m_ShadowStrength)
        .Validate([](const Light& l) {
            std::vector<std::string> problems;
            // Accepts 0 and 1 themselves; the negated test also catches NaN.
            auto unit = [&](const char* name, float v) {
                if (!(v >= 0.0f && v <= 1.0f))
                    problems.push_back(fmt::format("{} goes from 0 to 1, got {}", name, v));
            };
            unit("m_Intensity", l.m_Intensity);
            unit("m_Ambient", l.m_Ambient);
            unit("m_ShadowStrength", l.m_ShadowStrength);
            // The fog distances have no check because an end at or before the start is a valid
            // setting that turns fog off.
            return problems;
        });
}

render::Lighting Light::ToLighting() const {
    render::Lighting l;
    // The direction is not a field: turning the object turns the light.
    l.lightDirection = GetTransform().Forward();
    l.lightColor = ToColor(m_Color);
    l.lightIntensity = m_Intensity;
    l.ambient = m_Ambient;
    l.ambientSky = ToColor(m_AmbientSky);
    l.ambientGround = ToColor(m_AmbientGround);
    l.skyTop = ToColor(m_SkyTop);
    l.skyHorizon = ToColor(m_SkyHorizon);
    l.skyBottom = ToColor(m_SkyBottom);
    l.fogStart = m_FogStart;
    l.fogEnd = m_FogEnd;
    l.shadowStrength = m_ShadowStrength;
    return l;
}

}  // namespace engine
