/*
 * Turns the loaded scene into one frame of renderer calls. Draw moves the particles on and then,
 * unless per-frame drawing is off, runs DrawFrame, which walks the hierarchy to collect what is
 * live, chooses a camera and a light, records the scene and the overlays, and ends the frame. The
 * collected pointers are borrowed from the scene and are gathered again for each frame. Attach and
 * Detach tie the system and its particles to one world at a time.
 */
#include "engine/present/render_system.h"

#include <algorithm>
#include <chrono>

#include "engine/log/log.h"
#include "engine/present/camera.h"
#include "engine/present/light.h"
#include "engine/present/line_renderer.h"
#include "engine/present/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/world/world.h"

namespace engine {
namespace {

using WallClock = std::chrono::steady_clock;

double MicrosecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double, std::micro>(WallClock::now() - start).count();
}

// The three flags are independent: an unlit mesh can still cast a shadow.
render::DrawFlags FlagsOf(const MeshRenderer& m) {
    render::DrawFlags flags = render::DrawFlags::None;
    if (m.m_CastShadow) flags = flags | render::DrawFlags::CastShadow;
    if (m.m_ReceiveShadow) flags = flags | render::DrawFlags::ReceiveShadow;
    if (m.m_Unlit) flags = flags | render::DrawFlags::Unlit;
    return flags;
}

}  // namespace

RenderSystem::RenderSystem(render::Renderer& renderer, glm::ivec2 viewportPixels)
    : m_Renderer(renderer), m_Viewport(viewportPixels) {}

// The world keeps pointers to this object and its particles, so an attached world must still exist
// here.
RenderSystem::~RenderSystem() {
    Detach();
}

void RenderSystem::Attach(World& world) {
    // Leaving the old world first means that attaching twice, even to the same world, never
    // registers this system twice.
    Detach();
    m_World = &world;
    world.AddSystem(this);
    world.SetService<ParticleField>(&m_Particles);
}

void RenderSystem::Detach() {
    if (!m_World) return;
    m_World->RemoveSystem(this);
    // Another owner may have put its own field in place since Attach; only ours is withdrawn.
    if (m_World->GetService<ParticleField>() == &m_Particles)
        m_World->SetService<ParticleField>(nullptr);
    m_World = nullptr;
}

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
    if (overlay && std::find(m_Overlays.begin(), m_Overlays.end(), overlay) == m_Overlays.end())
        m_Overlays.push_back(overlay);
}

// An overlay that was never added is ignored. Since overlays are not owned, one must be removed
// before it is destroyed.
void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    m_Overlays.erase(std::remove(m_Overlays.begin(), m_Overlays.end(), overlay), m_Overlays.end());
}

void RenderSystem::SceneUnloading(World&) {
    // Bursts belong to the scene that played them.
    m_Particles.Clear();
}

void RenderSystem::Draw(World& world) {
    // Runs even when drawing is off, and before the frame is drawn, so a picture shows the
    // particles at this frame's time.
    m_Particles.Update(world.GetClock().DeltaTime());
    if (m_DrawEveryFrame) DrawFrame(world);
}

void RenderSystem::DrawFrame(World& world) {
    const auto start = WallClock::now();
    m_Stats = {};
    Collect(world.GetScene());
    // The tag wins over position: with an untagged camera first in the hierarchy and a
    // "MainCamera" after it, the second is used.
    const Camera* camera = m_TaggedCamera ? m_TaggedCamera : m_FirstCamera;
    m_Renderer.SetLighting(m_Light ? m_Light->ToLighting() : render::Lighting{});

    if (camera) {
        m_Renderer.BeginFrame(camera->ToRenderCamera(), m_Viewport);
        m_Stats.hadCamera = true;
        RecordScene();
    } else {
        // An interface-only scene (the start-up screen) still shows its sky and its overlays.
        if (!m_WarnedNoCamera && world.GetScene().ObjectCount() > 0) {
            // The flag is never cleared, so this is logged once in the system's life, not every
            // frame. Scenes without objects do not use it up.
            Log::Warning("scene \"{}\" has no live camera; only the sky and overlays are drawn",
                         world.GetScene().Name());
            m_WarnedNoCamera = true;
        }
        // The frame is begun on this path too, because the overlays and EndFrame below need an
        // open one.
        m_Renderer.BeginFrame(render::Camera{}, m_Viewport);
    }
    // Overlays must not add or remove overlays while drawing: that would change the vector under
    // this loop.
    for (RenderOverlay* overlay : m_Overlays) {
        overlay->DrawOverlay(world, m_Renderer, m_Viewport);
        ++m_Stats.overlays;
    }
    m_Stats.recordMicroseconds = MicrosecondsSince(start);

    const auto submit = WallClock::now();
    m_Renderer.EndFrame();
    m_Stats.submitMicroseconds = MicrosecondsSince(submit);
    m_Stats.renderer = m_Renderer.LastFrameStats();
}

void RenderSystem::Collect(const Scene& scene) {
    // Clearing keeps the vectors' capacity, and nothing from a previous scene may remain, as its
    // components may be gone.
    m_Meshes.clear();
    m_Lines.clear();
    m_FirstCamera = m_TaggedCamera = nullptr;
    m_Light = nullptr;
    for (GameObject* root : scene.Roots())
        Collect(*root);
}

void RenderSystem::Collect(const GameObject& object) {
    // Inactive subtrees are skipped whole; components are told apart by their type record,
    // which is cheaper than a cast per component.
    if (!object.ActiveInHierarchy()) return;
    // Looked up once, on the first call. The casts below rely on the type record having matched.
    static const ComponentType& meshType = TypeOf<MeshRenderer>();
    static const ComponentType& lineType = TypeOf<LineRenderer>();
    static const ComponentType& cameraType = TypeOf<Camera>();
    static const ComponentType& lightType = TypeOf<Light>();
    for (const auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        const ComponentType* type = &c->Type();
        if (type == &meshType) {
            m_Meshes.push_back(static_cast<const MeshRenderer*>(c.get()));
        } else if (type == &lineType) {
            m_Lines.push_back(static_cast<const LineRenderer*>(c.get()));
        } else if (type == &cameraType) {
            const auto* camera = static_cast<const Camera*>(c.get());
            if (!m_FirstCamera) m_FirstCamera = camera;
            if (!m_TaggedCamera && object.CompareTag("MainCamera")) m_TaggedCamera = camera;
        } else if (type == &lightType && !m_Light) {
            // Later live lights are passed over.
            m_Light = static_cast<const Light*>(c.get());
        }
    }
    // Depth first, a parent before its children; this order decides which camera and light count
    // as first.
    for (const Transform* child : object.GetTransform().Children())
        Collect(child->GetGameObject());
}

void RenderSystem::RecordScene() {
    for (const MeshRenderer* mesh : m_Meshes) {
        const Color& k = mesh->m_Color;
        m_Renderer.DrawMesh(MeshKindOf(mesh->m_Mesh), mesh->ModelMatrix(),
                            render::Color{k.r, k.g, k.b, k.a}, FlagsOf(*mesh));
    }
    m_Stats.meshRenderers = static_cast<int>(m_Meshes.size());
    for (const LineRenderer* line : m_Lines) {
        // A single point has no segment to draw, and such a line is left out of the count.
        if (line->PositionCount() < 2) continue;
        line->WorldPoints(m_LinePoints);
        const Color& k = line->m_Color;
        m_Renderer.DrawLine(m_LinePoints, line->m_Width, render::Color{k.r, k.g, k.b, k.a});
        ++m_Stats.lines;
    }
    if (m_Particles.Count() > 0) m_Renderer.DrawParticles(m_Particles.System());
    m_Stats.particles = static_cast<int>(m_Particles.Count());
}

}  // namespace engine
