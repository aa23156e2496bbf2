#pragma once

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/file_watcher.h"
#include "engine/scenefile/file_scene_source.h"
#include "engine/scenefile/scene_check.h"
#include "engine/scenefile/scene_error.h"
#include "engine/world/world_system.h"

namespace engine {

class World;

/// Live reload for level designers: when a file the running scene was built from changes on
/// disk (its scene file, a prefab it uses at any depth, the project settings), the scene is
/// built afresh and, when the build has no errors, replaces the running one, as a load by name
/// would (the same `scene loaded: NAME` line). A build with errors changes nothing: the running
/// scene goes on, every error is in the log, and Errors() holds them until a reload succeeds.
/// Nothing but the scene is touched, so what the game keeps on disk (the save) stays as it was.
///
/// The files are read and checked on a thread of its own while the game plays on (a large
/// scene takes a while); the scene is then built from the very texts that were checked and
/// swapped in by the Update after the check has finished, between two frames.
class SceneReloader : public WorldSystem {
public:
    using Clock = std::chrono::steady_clock;
    /// How long the files must stay quiet before the reload: an editor's save or a copy of
    /// several files comes as a burst of changes, and one reload should see all of them.
    static constexpr Clock::duration kSettleTime = std::chrono::milliseconds(100);

    enum class Outcome { Nothing, Reloaded, Failed };

    /// Adds itself to `world` as a system, to learn each scene's files as it loads; `source`
    /// must be the world's scene source. Both must outlive it.
    SceneReloader(World& world, FileSceneSource& source,
                  std::unique_ptr<platform::FileWatcher> watcher);
    ~SceneReloader() override;
    SceneReloader(const SceneReloader&) = delete;
    SceneReloader& operator=(const SceneReloader&) = delete;

    /// Between frames (it may replace the scene): takes the changes the watcher saw, starts the
    /// check once changes to the running scene's files have settled, and when a check has
    /// finished, reloads the scene or reports its errors. Never waits for the check.
    Outcome Update(Clock::time_point now = Clock::now());
    /// Whether a check is under way (its outcome comes at a later Update).
    bool Checking() const { return m_Check.valid(); }

    /// The errors of the last reload that failed; empty after a good one, and when another scene
    /// has loaded since.
    const std::vector<SceneError>& Errors() const { return m_Errors; }
    /// The files, as absolute paths, whose changes reload the running scene.
    const std::set<std::filesystem::path>& WatchedFiles() const { return m_Files; }

    void SceneLoaded(World& world) override;

private:
    struct Checked {
        std::string scene;
        std::vector<SceneError> errors;
        CheckedFiles files;
    };

    void Watch(const std::vector<std::string>& files);
    Outcome Finish(Checked checked);

    World& m_World;
    FileSceneSource& m_Source;
    std::unique_ptr<platform::FileWatcher> m_Watcher;
    std::set<std::filesystem::path> m_Files;
    std::set<std::filesystem::path> m_Changed;
    std::optional<Clock::time_point> m_DueAt;
    std::vector<SceneError> m_Errors;
    std::future<Checked> m_Check;
};

}  // namespace engine
