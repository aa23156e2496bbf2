#include "app/state_hash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/save_store.h"
#include "engine/core/state_hasher.h"
#include "engine/physics/rigidbody.h"
#include "engine/world/world.h"
#include "level/game_manager.h"

namespace app {
namespace {

constexpr double kPositionStep = 1e-4;
constexpr double kUnitStep = 1e-5;
constexpr double kVelocityStep = 1e-3;
constexpr double kAngularStep = 1e-2;

template <typename Vec>
void AddVector(engine::StateHasher& h, const Vec& v, double step) {
    for (int i = 0; i < Vec::length(); ++i)
        h.AddQuantised(v[i], step);
}

// The file's size, then its bytes; a file that is missing or not a regular file hashes as empty.
// Read in pieces on the stack, so a run's exit allocates as much with a save on disk as without
// one, and the allocation counts of runs stopped before and after the first save compare.
void AddFile(engine::StateHasher& h, const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) ::close(fd);
        h.AddInt(0);
        return;
    }
    h.AddInt(static_cast<std::int64_t>(info.st_size));
    char piece[4096];
    for (ssize_t n; (n = ::read(fd, piece, sizeof piece)) > 0;)
        h.AddBytes(std::string_view(piece, static_cast<std::size_t>(n)));
    ::close(fd);
}

}  // namespace

std::uint64_t HashGameState(engine::World& world, const std::filesystem::path& dataFolder) {
    engine::StateHasher h;
    engine::Scene& scene = world.GetScene();
    h.AddBytes(scene.Name());
    const engine::Clock& clock = world.GetClock();
    h.AddInt(clock.FrameCount());
    h.AddQuantised(clock.Time(), kUnitStep);
    h.AddQuantised(clock.UnscaledTime(), kUnitStep);
    h.AddQuantised(clock.TimeScale(), kUnitStep);
    scene.VisitAll([&](engine::GameObject& object) {
        h.AddBytes(object.Name());
        h.AddInt(object.ActiveSelf() ? 1 : 0);
        const engine::Transform& t = object.GetTransform();
        AddVector(h, t.LocalPosition(), kPositionStep);
        const glm::quat q = t.LocalRotation();
        AddVector(h, glm::vec4(q.x, q.y, q.z, q.w), kUnitStep);
        AddVector(h, t.LocalScale(), kUnitStep);
        if (const auto* body = object.GetComponent<engine::Rigidbody>()) {
            AddVector(h, body->Velocity(), kVelocityStep);
            AddVector(h, body->AngularVelocity(), kAngularStep);
        }
        return true;
    });
    if (const game::GameManager* manager = game::GameManager::Running()) {
        h.AddInt(static_cast<int>(manager->m_GameState));
        h.AddInt(manager->m_Level);
        h.AddInt(manager->m_Coin);
        h.AddInt(manager->m_LevelCoin);
    }
    AddFile(h, game::SaveStore(dataFolder).Path());
    return h.Value();
}

}  // namespace app
