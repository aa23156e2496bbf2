/*
 * Builds a track-shaped scene in code and gives tests access to the scene files of the source
 * tree. BuildCrowd walks one table of pieces again and again, moving further along z after each
 * pass, and copies each row's shape, scale, colour and shadow flag into a MeshRenderer.
 * SourceTreeScenes hands Registry to the file source, so the component types registered there are
 * the ones it works with. Registry is filled on its first call and shared by later callers.
 */
#include "present_scenes.h"

#include "engine/present/camera.h"
#include "engine/present/light.h"
#include "engine/present/mesh_renderer.h"
#include "engine/present/register_present_components.h"
#include "engine/present/ui/register_ui_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/engine_components.h"

namespace present_scenes {
namespace {

using engine::MeshRenderer;
using engine::MeshShape;

struct Piece {
    MeshShape shape;
    glm::vec3 offset;
    glm::vec3 scale;
    engine::Color color;
    bool castShadow;
};

// One stretch of track: a platform, its skirt, two coins, a post and a hoop ring.
const Piece kStretch[] = {
    {MeshShape::RoundedBox, {0, -0.3f, 0}, {4.2f, 0.6f, 5.6f}, {0.56f, 0.49f, 1.0f, 1}, false},
    {MeshShape::RoundedBox, {0, -0.9f, 0}, {3.8f, 0.8f, 5.2f}, {0.42f, 0.36f, 0.75f, 1}, false},
    {MeshShape::Cylinder, {1.1f, 0.9f, 1.0f}, {0.7f, 0.12f, 0.7f}, {1.0f, 0.79f, 0.24f, 1}, true},
    {MeshShape::Cylinder, {-1.1f, 0.9f, 2.2f}, {0.7f, 0.12f, 0.7f}, {1.0f, 0.79f, 0.24f, 1}, true},
    {MeshShape::Cylinder, {2.3f, 0.5f, -2.4f}, {0.18f, 1.0f, 0.18f}, {1, 1, 1, 1}, false},
    {MeshShape::Ring, {0, 3.0f, 0}, {1.8f, 1.1f, 1.8f}, {1.0f, 0.35f, 0.24f, 1}, true},
    {MeshShape::Sphere, {-0.9f, 1.3f, -1.0f}, {0.5f, 0.5f, 0.5f}, {1.0f, 0.48f, 0.1f, 1}, true},
    {MeshShape::Capsule, {0.9f, 1.0f, -1.5f}, {0.6f, 0.4f, 0.5f}, {0.24f, 0.65f, 1.0f, 1}, true},
};

}  // namespace

void BuildCrowd(engine::Scene& scene, int objects) {
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0.0f, 6.5f, -7.5f});
    camera.GetTransform().SetEulerAngles({20.0f, 0.0f, 0.0f});
    camera.AddComponent<engine::Camera>()->m_FarClip = 300.0f;
    engine::GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({60.0f, -38.0f, 0.0f});
    sun.AddComponent<engine::Light>();

    engine::GameObject& track = scene.CreateObject("Track");
    const int pieces = static_cast<int>(std::size(kStretch));
    // The camera, the sun and the track root count toward `objects`, so 11 gives 8 pieces, exactly
    // one stretch. With 3 or fewer the loop adds nothing, but those three objects are still made.
    for (int i = 0; i < objects - 3; ++i) {
        const Piece& p = kStretch[i % pieces];
        // Integer division gives the number of the stretch: with 8 rows, pieces 0 to 7 sit at z 0
        // and piece 9 is in stretch 1, at z 7.
        const float z = static_cast<float>(i / pieces) * 7.0f;
        engine::GameObject& o = scene.CreateObject("Piece", &track.GetTransform());
        o.GetTransform().SetLocalPosition(p.offset + glm::vec3(0.0f, 0.0f, z));
        auto* mesh = o.AddComponent<MeshRenderer>();
        mesh->m_Mesh = p.shape;
        mesh->m_Scale = p.scale;
        mesh->m_Color = p.color;
        mesh->m_CastShadow = p.castShadow;
        // Shadows fall only on row 0 of the table, the platform top. A row inserted before it
        // would take over that role.
        mesh->m_ReceiveShadow = i % pieces == 0;
        if (p.shape == MeshShape::Ring) mesh->m_Rotation = {-90.0f, 0.0f, 0.0f};
    }
}

const engine::ComponentRegistry& Registry() {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        engine::RegisterEngineComponents(r);
        engine::RegisterPresentComponents(r);
        // The demo's interface has a button.
        engine::RegisterUiComponents(r);
        return r;
    }();
    return registry;
}

std::unique_ptr<engine::FileSceneSource> SourceTreeScenes() {
    return std::make_unique<engine::FileSceneSource>(HOOP_SOURCE_DIR, Registry());
}

}  // namespace present_scenes
