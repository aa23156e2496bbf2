// Steps the track scene through PhysicsWorld, through scene objects with physics components
// (PhysicsSystem and World::Frame) and, side by side, the same bodies through bare Bullet,
// counting every allocation on the way: operator new (ours and the standard library's), Bullet's
// own blocks (all of them, bare Bullet's too, come from the physics pool) and the pool's requests
// to the system.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/bullet_memory.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/track_objects.h"
#include "engine/physics/track_scene.h"
#include "engine/world/world.h"
#include "support/allocation_counter.h"

namespace {

using namespace engine::physics;

constexpr int kWarmSteps = 300;  // long enough for every runner to be bouncing steadily

std::uint32_t CapacityFor(const scenes::TrackScene& scene) {
    return std::max<std::uint32_t>(512, static_cast<std::uint32_t>(scene.bodies.size()));
}

// --- Our world ------------------------------------------------------------------------------

struct OurTrack {
    explicit OurTrack(const scenes::TrackScene& scene)
        : world([&] {
              PhysicsSettings s;
              s.bodyCapacity = CapacityFor(scene);
              return s;
          }()) {
        scenes::BuildTrackScene(world, scene);
    }
    void Step() {
        world.Step();
        scenes::BounceRunners(world);
    }
    PhysicsWorld world;
};

// --- The same scene as scene objects, stepped by the world's frame --------------------------

struct ComponentTrack {
    explicit ComponentTrack(const scenes::TrackScene& scene)
        : physics(world, [&] {
              PhysicsSettings s;
              s.bodyCapacity = CapacityFor(scene);
              return s;
          }()) {
        world.LoadSceneNow("Track", [&](engine::Scene& s) { scenes::BuildTrackObjects(s, scene); });
    }
    ~ComponentTrack() {
        world.LoadSceneNow("Empty", [](engine::Scene&) {});
    }
    // One frame of one physics step.
    void Step() { world.Frame(0.02f); }
    engine::World world;
    engine::PhysicsSystem physics;
};

// --- The same scene in bare Bullet ----------------------------------------------------------

struct BareTrack {
    explicit BareTrack(const scenes::TrackScene& scene)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        shapes.reserve(scene.bodies.size());
        bodies.reserve(scene.bodies.size());
        lastBounce.assign(scene.bodies.size(), -1);
        for (const BodyDesc& desc : scene.bodies) {
            const ShapeDesc& s = desc.shapes.front();
            std::unique_ptr<btCollisionShape> shape;
            if (s.kind == ShapeKind::Box) {
                shape = std::make_unique<btBoxShape>(
                    btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
            } else if (s.kind == ShapeKind::Sphere) {
                shape = std::make_unique<btSphereShape>(s.radius);
            } else {
                shape = std::make_unique<btCapsuleShape>(s.radius, s.height - 2.0f * s.radius);
            }
            const bool dynamic = desc.type == BodyType::Dynamic;
            const float mass = dynamic ? desc.mass : 0.0f;
            btVector3 inertia(0, 0, 0);
            if (dynamic) shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(
                btVector3(desc.position.x, desc.position.y, desc.position.z));
            info.m_friction = desc.friction;
            info.m_restitution = desc.restitution;
            info.m_angularDamping = desc.angularDamping;
            auto body = std::make_unique<btRigidBody>(info);
            if (desc.isTrigger) {
                body->setCollisionFlags(body->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            }
            if (dynamic) {
                body->setAngularFactor(btVector3(0, 0, 0));
                body->setActivationState(DISABLE_DEACTIVATION);
            }
            body->setUserIndex(static_cast<int>(bodies.size()));
            world.addRigidBody(body.get());
            runner.push_back(scenes::IsRunner(desc.userId));
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
        }
    }
    ~BareTrack() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }

    // The least a game on bare Bullet does for the same bounce: scan the manifolds and throw
    // each runner that touches something and is not already on its way up.
    void Step() {
        world.stepSimulation(0.02f, 0, 0.02f);
        ++step;
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()) {
                continue;
            }
            for (const btCollisionObject* o : {m->getBody0(), m->getBody1()}) {
                const int index = o->getUserIndex();
                if (!runner[static_cast<std::size_t>(index)]) continue;
                btRigidBody* body = bodies[static_cast<std::size_t>(index)].get();
                if (lastBounce[static_cast<std::size_t>(index)] >= step - 2) continue;
                if (body->getLinearVelocity().y() > 0.5f) continue;
                lastBounce[static_cast<std::size_t>(index)] = step;
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->applyCentralForce(btVector3(0, scenes::kBounceForce, 0));
            }
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<bool> runner;
    std::vector<int> lastBounce;
    int step = 0;
};

// Steps a warmed-up track, counting every allocation on the way.
template <typename Track>
void StepWarmTrack(benchmark::State& state, const scenes::TrackScene& scene) {
    Track track(scene);
    for (int i = 0; i < kWarmSteps; ++i)
        track.Step();
    const long before = testing_support::g_Allocations.load();
    const bullet_memory::Usage pool = bullet_memory::CurrentUsage();
    for (auto _ : state)
        track.Step();
    const bullet_memory::Usage after = bullet_memory::CurrentUsage();
    const auto steps = static_cast<double>(state.iterations());
    // What reaches the system: operator new and the pool's own requests.
    state.counters["allocs/step"] =
        static_cast<double>(testing_support::g_Allocations.load() - before +
                            static_cast<long>(after.systemRequests - pool.systemRequests)) /
        steps;
    // Bullet's own blocks, served by the pool.
    state.counters["bullet_blocks/step"] = static_cast<double>(after.blocks - pool.blocks) / steps;
}

template <typename Track>
void BM_Step(benchmark::State& state) {
    StepWarmTrack<Track>(state, scenes::MakeTrackScene(static_cast<int>(state.range(0))));
}

// Two runners on tracks of `range(0)` tiles with two triggers for every five tiles: what the
// layer adds over bare Bullet should not grow with the colliders that stand still.
template <typename Track>
void BM_StepStillColliders(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    StepWarmTrack<Track>(state, scenes::MakeTrackScene(2, tiles, tiles * 2 / 5));
}

template <typename Track>
void BM_CreateSmallLevel(benchmark::State& state) {
    const scenes::TrackScene scene = scenes::MakeTrackScene(2);
    for (auto _ : state) {
        Track track(scene);
        benchmark::DoNotOptimize(&track);
    }
}

}  // namespace

BENCHMARK(BM_Step<OurTrack>)->Name("Step/Ours")->Arg(2)->Arg(100)->Arg(1000);
BENCHMARK(BM_Step<ComponentTrack>)->Name("Step/Components")->Arg(2)->Arg(100)->Arg(1000);
BENCHMARK(BM_Step<BareTrack>)->Name("Step/BareBullet")->Arg(2)->Arg(100)->Arg(1000);
BENCHMARK(BM_StepStillColliders<OurTrack>)->Name("StillColliders/Ours")->Arg(300)->Arg(3000);
BENCHMARK(BM_StepStillColliders<ComponentTrack>)
    ->Name("StillColliders/Components")
    ->Arg(300)
    ->Arg(3000);
BENCHMARK(BM_StepStillColliders<BareTrack>)->Name("StillColliders/BareBullet")->Arg(300)->Arg(3000);
BENCHMARK(BM_CreateSmallLevel<OurTrack>)
    ->Name("CreateSmallLevel/Ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateSmallLevel<ComponentTrack>)
    ->Name("CreateSmallLevel/Components")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateSmallLevel<BareTrack>)
    ->Name("CreateSmallLevel/BareBullet")
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
