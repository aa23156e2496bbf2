#pragma once

#include <string_view>

namespace engine::render::shader_sources {

// GLSL bodies without a `#version` line; ShaderProgram adds the one the context needs.
// Attribute locations match GpuMesh (0 position, 1 normal) and the renderer's instance layouts.

/// Lit, instanced colour material: one directional light, hemisphere ambient, soft specular,
/// a faint rim, distance fog.
extern const std::string_view kLitVertex;
extern const std::string_view kLitFragment;
/// Soft round ground shadows, instanced on a plane.
extern const std::string_view kShadowVertex;
extern const std::string_view kShadowFragment;
/// Camera-facing particle quads, instanced.
extern const std::string_view kParticleVertex;
extern const std::string_view kParticleFragment;
/// Unlit coloured triangles (line ribbons).
extern const std::string_view kColorVertex;
extern const std::string_view kColorFragment;
/// The sky gradient on a full-screen triangle.
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;
/// A picture of the 3D pass stretched over the whole view on a full-screen triangle, through
/// the edge filter when `uEdgeFilter` is 1.
extern const std::string_view kStretchVertex;
extern const std::string_view kStretchFragment;
/// UI quads: textured, or rounded rectangles by signed distance.
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

}  // namespace engine::render::shader_sources
