#include "ball/basketball_hoop.h"

#include <string>

#include "ball/basketball_dunked.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"

namespace game {
namespace {

// An empty reference is skipped, so a hoop that lacks one of its optional parts still breaks.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

/// How many colliders the scene holds on `layers`, live or not. Every hoop of a level asks as it
/// starts, all in the same frame: one walk of the scene answers them all while its hierarchy
/// stays as it was (versions are never reused, so a new scene never reads an old count).
std::size_t CollidersOnLayers(const engine::Scene& scene, engine::LayerMask layers) {
    struct Count {
        std::uint64_t version = 0;
        engine::LayerMask layers;
        std::size_t colliders = 0;
    };
    static Count last;
    if (last.version == scene.HierarchyVersion() && last.layers == layers && last.version != 0)
        return last.colliders;
    std::size_t colliders = 0;
    scene.VisitAll([&](const engine::GameObject& o) {
        if (layers.Contains(o.Layer()))
            for (const auto& component : o.Components())
                if (dynamic_cast<const engine::Collider*>(component.get())) ++colliders;
        return true;
    });
    last = {scene.HierarchyVersion(), layers, colliders};
    return colliders;
}

}  // namespace

void BasketballHoop::Describe(engine::TypeBuilder<BasketballHoop>& t) {
    t.Field("m_Basketball", &BasketballHoop::m_Basketball, true)
        .Field("m_HoopMesh", &BasketballHoop::m_HoopMesh, true)
        .Field("m_DemolishedHoop", &BasketballHoop::m_DemolishedHoop, true)
        .Field("m_InvisWall", &BasketballHoop::m_InvisWall, true)
        .Field("m_HoopLayer", &BasketballHoop::m_HoopLayer)
        .Field("m_DunkParticle", &BasketballHoop::m_DunkParticle, true)
        .Field("m_DunkPosition", &BasketballHoop::m_DunkPosition, true)
        .Field("m_ForceRadius", &BasketballHoop::m_ForceRadius)
        .Field("m_DunkForce", &BasketballHoop::m_DunkForce)
        .Field("m_DebrisSeconds", &BasketballHoop::m_DebrisSeconds)
        .Method("ClearDebris", &BasketballHoop::ClearDebris)
        .Validate([](const BasketballHoop& hoop) {
            std::vector<std::string> problems;
            if (hoop.m_ForceRadius < 0.0f) problems.push_back("m_ForceRadius must not be negative");
            if (!(hoop.m_DebrisSeconds >= 0.0f))
                problems.push_back("m_DebrisSeconds must be 0 s or more");
            if (!hoop.GetGameObject().GetComponent<engine::Collider>())
                problems.push_back("a hoop needs a collider on its own object for balls to meet");
            return problems;
        });
}

BasketballHoop::BasketballHoop(const BasketballHoop& other)
    : engine::Component(other),
      m_Basketball(other.m_Basketball),
      m_HoopMesh(other.m_HoopMesh),
      m_DemolishedHoop(other.m_DemolishedHoop),
      m_InvisWall(other.m_InvisWall),
      m_HoopLayer(other.m_HoopLayer),
      m_DunkParticle(other.m_DunkParticle),
      m_DunkPosition(other.m_DunkPosition),
      m_ForceRadius(other.m_ForceRadius),
      m_DunkForce(other.m_DunkForce),
      m_DebrisSeconds(other.m_DebrisSeconds) {}

void BasketballHoop::OnStart() {
    m_Colliders.clear();
    for (const auto& component : GetGameObject().Components())
        if (auto* collider = dynamic_cast<engine::Collider*>(component.get()))
            m_Colliders.emplace_back(collider);
    // The blast finds whatever lies on its layers within reach: its own pieces, and those of a
    // hoop beside it. Room for every collider on those layers is room for any blast.
    m_Pieces.reserve(CollidersOnLayers(GetWorld().GetScene(), m_HoopLayer));
}

void BasketballHoop::Dunk(glm::vec3 /*ballPosition*/) {
    if (BasketballDunked* ball = m_Basketball.Get()) {
        // Activated first so its body is looked up before the push.
        ball->GetGameObject().SetActive(true);
        ball->Dunked();
    } else {
        engine::Log::Error("hoop '{}' has no falling ball (m_Basketball)", GetGameObject().Name());
    }
    SetActive(m_HoopMesh, false);
    SetActive(m_DemolishedHoop, true);
    // The "Hoop"-tagged collider is among these, so the next ball finds nothing to break.
    for (const auto& collider : m_Colliders)
        if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
    SetActive(m_InvisWall, false);
    SetActive(m_DunkParticle, true);
    HoopAnimation();
    if (m_DebrisSeconds > 0.0f) Invoke("ClearDebris", m_DebrisSeconds);
}

void BasketballHoop::ClearDebris() {
    SetActive(m_DemolishedHoop, false);
}

void BasketballHoop::HoopAnimation() {
    const engine::Transform* centreTransform = m_DunkPosition.Get();
    // By now the hoop is already broken and its ball dropped; without a centre the pieces are just
    // not thrown.
    if (!centreTransform) {
        engine::Log::Error("hoop '{}' has no blast centre (m_DunkPosition)",
                           GetGameObject().Name());
        return;
    }
    engine::World& world = GetWorld();
    const glm::vec3 centre = centreTransform->Position();
    engine::Random& random = world.GetRandom();
    engine::Physics::OverlapSphere(world, centre, m_ForceRadius, m_HoopLayer,
                                   engine::physics::TriggerQuery::Include, m_Pieces);
    for (engine::Collider* collider : m_Pieces) {
        engine::GameObject& piece = collider->GetGameObject();
        auto* body = piece.GetComponent<engine::Rigidbody>();
        // Only a body on the collider's own object counts. A piece without one is skipped before
        // the random draws, so it uses up no numbers.
        if (!body) continue;
        // A kinematic body does not respond to forces, so this has to come before the push and the
        // spin.
        body->SetKinematic(false);
        // Not normalised: the outer pieces fly furthest, a piece at the centre stays put.
        body->AddForce((piece.GetTransform().Position() - centre) * m_DunkForce);
        // Two draws for each piece with a body, from the world's shared generator: changing their
        // number or order shifts whatever is drawn from it later. With m_DunkForce at 200, draws
        // of 0.5 and -1 give a torque of (100, -200, 0).
        const float r1 = random.Range(-1.0f, 1.0f);
        const float r2 = random.Range(-1.0f, 1.0f);
        body->AddTorque({r1 * m_DunkForce, r2 * m_DunkForce, 0.0f});
    }
}

}  // namespace game
