#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/present/particle_field.h"
#include "engine/present/render_overlay.h"
#include "engine/render/renderer.h"
#include "engine/world/world_system.h"

namespace engine {

class Camera;
class GameObject;
class Light;
class LineRenderer;
class MeshRenderer;
class Scene;

/// What the last drawn frame held and cost.
struct RenderStats {
    int meshRenderers = 0;  ///< live mesh renderers drawn
    int lines = 0;          ///< live line renderers with two points or more
    int particles = 0;
    int overlays = 0;
    bool hadCamera = false;
    /// CPU time of our own drawing code: walking the scene and recording the draws, the overlays
    /// included, in microseconds (EndFrame's GL work is not in it).
    double recordMicroseconds = 0.0;
    /// CPU time of the renderer's EndFrame: its own preparation plus issuing GL (with a software
    /// rasteriser, some of the drawing itself), in microseconds.
    double submitMicroseconds = 0.0;
    /// The renderer's own counts (draw calls, batches, shadows...).
    render::FrameStats renderer;
};

/// The drawing stage of the frame: draws the loaded scene as the main camera sees it, lit by the
/// first live Light, every live MeshRenderer (shadow casters get a blob shadow), the particles
/// of the scene's effects, every live LineRenderer, then the overlays. It neither opens the
/// window nor presents the frame; the app does both around World::Frame. While added to a world
/// it offers its ParticleField as a world service.
class RenderSystem : public WorldSystem {
public:
    /// Draws through `renderer` (not owned, needs its GL context current) into a viewport of
    /// `viewportPixels`. Keep the world's screen size equal to the viewport so that cameras
    /// convert points as drawn.
    RenderSystem(render::Renderer& renderer, glm::ivec2 viewportPixels);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Registers with `world` (as a system and the particle service); Detach undoes it.
    void Attach(World& world);
    void Detach();

    void SetViewport(glm::ivec2 viewportPixels) { m_Viewport = viewportPixels; }
    glm::ivec2 Viewport() const { return m_Viewport; }

    /// Drawn in the order added, over the scene; not owned. Adding one twice draws it once.
    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);

    /// Off, the drawing stage only moves the particles on and DrawFrame draws the frames that
    /// are kept: a headless run's pictures show the bursts a window would have shown.
    void SetDrawEveryFrame(bool draw) { m_DrawEveryFrame = draw; }

    ParticleField& Particles() { return m_Particles; }
    const RenderStats& LastStats() const { return m_Stats; }

    void Draw(World& world) override;
    void SceneUnloading(World& world) override;

    /// Draws the frame without advancing the particles (screenshots of a paused game).
    void DrawFrame(World& world);

private:
    void Collect(const Scene& scene);
    void Collect(const GameObject& object);
    void RecordScene();

    render::Renderer& m_Renderer;
    glm::ivec2 m_Viewport;
    World* m_World = nullptr;
    ParticleField m_Particles;
    std::vector<RenderOverlay*> m_Overlays;
    // Found by the walk over the scene each frame, in hierarchy order; kept to reuse the memory.
    std::vector<const MeshRenderer*> m_Meshes;
    std::vector<const LineRenderer*> m_Lines;
    const Camera* m_FirstCamera = nullptr;
    const Camera* m_TaggedCamera = nullptr;
    const Light* m_Light = nullptr;
    std::vector<glm::vec3> m_LinePoints;
    RenderStats m_Stats;
    bool m_WarnedNoCamera = false;
    bool m_DrawEveryFrame = true;
};

}  // namespace engine
