#pragma once

#include <string_view>

namespace engine::render::shader_sources {

// GLSL bodies without a `#version` line; ShaderProgram adds the one the context needs.
// Attribute locations match GpuMesh (0 position, 1 normal) and the renderer's instance layouts.

/// Lit, instanced colour material: one directional light, hemisphere ambient, soft specular,
/// a faint rim, distance fog.
extern const std::string_view kLitVertex;
extern const std::string_view kLitFragment;
/// The same material for a software renderer, which pays for every instruction on every pixel:
/// the light, the ambient and the highlight worked out at the vertices, only what changes
/// fastest across a big face (the rim and the fog, both of the distance and angle to the eye)
/// per pixel. `uUnlit` is set per draw, and so are `uRim` (0 for unlit) and `uFogScale`
/// (1 / span and -start / span of the fog; 0 for none).
extern const std::string_view kVertexLitVertex;
extern const std::string_view kVertexLitFragment;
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
/// A picture of the 3D pass stretched over the whole view on a full-screen triangle, as it is
/// or through the edge filter (a program of its own: a software renderer would run the
/// filter's reads for every pixel even where a uniform skips them).
extern const std::string_view kStretchVertex;
extern const std::string_view kStretchFragment;
extern const std::string_view kEdgeFilterFragment;
/// UI quads: rounded rectangles by signed distance, or textured.
extern const std::string_view kUiVertex;
extern const std::string_view kUiShapeFragment;
extern const std::string_view kUiImageFragment;

}  // namespace engine::render::shader_sources
