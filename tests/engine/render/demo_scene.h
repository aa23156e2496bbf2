#pragma once

#include <glm/vec2.hpp>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace demo {

/// The showcase scene shared by the rendered tests, the benchmark and the demo program: a track
/// of platforms, two runners with balls, a hoop, coins, confetti, a throw arc and the menu UI.
struct DemoScene {
    engine::render::Camera camera;
    engine::render::ParticleSystem particles{7};
    /// Extra track segments (five meshes each) added past the finish, to reach a target load.
    int extraSegments = 0;
};

/// The scene with its camera and particles advanced `secondsOfConfetti` into the win burst.
DemoScene MakeDemoScene(int extraSegments = 0, float secondsOfConfetti = 0.6f);

/// Meshes DrawDemoScene issues for `extraSegments` (so a benchmark can aim at a count).
int DemoMeshCount(int extraSegments);

/// Records one frame of the scene (BeginFrame through EndFrame) at `viewport` pixels.
void DrawDemoScene(engine::render::Renderer& renderer, DemoScene& scene, glm::ivec2 viewport);
/// Only the scene's draw calls, between a BeginFrame and an EndFrame the caller makes.
void RecordDemoScene(engine::render::Renderer& renderer, DemoScene& scene, glm::ivec2 viewport);

}  // namespace demo
