#pragma once

#include <glm/vec3.hpp>

#include "engine/render/color.h"

namespace engine::render {

/// The scene's light, ambient, sky and fog. The defaults are a bright, friendly afternoon.
struct Lighting {
    /// Direction the sunlight travels (towards the ground), world space; normalised on use.
    glm::vec3 lightDirection{-0.35f, -1.0f, 0.45f};
    Color lightColor = Color::Hex(0xFFF4E0);
    float lightIntensity = 0.85f;
    /// Ambient light from above and from below (a soft hemisphere); scaled by `ambient`.
    Color ambientSky = Color::Hex(0xBFD9FF);
    Color ambientGround = Color::Hex(0xE8D8C8);
    float ambient = 0.55f;
    float specular = 0.25f;
    /// Sky gradient behind the scene, from straight up to the horizon to below it.
    Color skyTop = Color::Hex(0x3C8DF0);
    Color skyHorizon = Color::Hex(0xD6F0FF);
    Color skyBottom = Color::Hex(0xF2E6FF);
    /// Distance fog towards the horizon colour, in world units from the camera; end <= start
    /// turns it off.
    float fogStart = 40.0f;
    float fogEnd = 140.0f;
    /// Blob shadows: darkness (0..1) directly under a caster and the height over its ground at
    /// which the shadow has faded out, in world units.
    float shadowStrength = 0.38f;
    float shadowFadeHeight = 6.0f;
};

}  // namespace engine::render
