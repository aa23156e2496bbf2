#include "engine/scenefile/scene_reloader.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scenefile/scene_builder.h"
#include "engine/scenefile/scene_check.h"
#include "engine/world/world.h"

namespace engine {

namespace {

constexpr const char* kSettingsFile = "assets/project.json";

}  // namespace

SceneReloader::SceneReloader(World& world, FileSceneSource& source,
                             std::unique_ptr<platform::FileWatcher> watcher)
    : m_World(world), m_Source(source), m_Watcher(std::move(watcher)) {
    m_World.AddSystem(this);
    // The usual folders are watched from the start, so a change made the moment a scene comes
    // up is already queued when its files are known.
    for (const char* folder : {"scenes", "prefabs", "assets"}) {
        std::string error;
        if (!m_Watcher->WatchFolder(m_Source.Root() / folder, error))
            Log::Debug("watch: {}", error);
    }
    // A scene loaded before the reloader came up is watched from here on.
    const std::string& name = m_World.GetScene().Name();
    const auto& files = m_Source.LastFiles();
    if (!name.empty() &&
        std::find(files.begin(), files.end(), SceneBuilder::SceneFile(name)) != files.end())
        Watch(files);
}

SceneReloader::~SceneReloader() {
    m_World.RemoveSystem(this);
}

void SceneReloader::Watch(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::error_code ec;
        const std::filesystem::path path =
            std::filesystem::absolute(m_Source.Root() / file, ec).lexically_normal();
        if (!m_Files.insert(path).second) continue;
        std::string error;
        // A folder that does not exist yet is watched once it is made.
        if (!m_Watcher->WatchFolder(path.parent_path(), error)) Log::Debug("watch: {}", error);
    }
}

void SceneReloader::SceneLoaded(World& world) {
    const std::string& name = world.GetScene().Name();
    const auto& files = m_Source.LastFiles();
    // A scene built in code has no files; the last build's files belong to some other scene.
    const bool fromFiles =
        std::find(files.begin(), files.end(), SceneBuilder::SceneFile(name)) != files.end();
    m_Files.clear();
    if (fromFiles) Watch(files);
    m_Errors.clear();
}

SceneReloader::Outcome SceneReloader::Update(Clock::time_point now) {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::absolute(m_Source.Root(), ec);
    const std::filesystem::path settings = (root / kSettingsFile).lexically_normal();
    bool lost = false;
    for (const std::filesystem::path& path : m_Watcher->TakeChanges(&lost)) {
        if (!m_Files.contains(path)) continue;
        m_Changed.insert(path);
        m_DueAt = now + kSettleTime;
    }
    if (lost) {
        // Some changes are unknown: read everything afresh.
        m_Changed.insert(settings);
        m_DueAt = now + kSettleTime;
    }
    if (m_Check.valid()) {
        if (m_Check.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return Outcome::Nothing;
        return Finish(m_Check.get());
    }
    if (!m_DueAt || now < *m_DueAt) return Outcome::Nothing;
    m_DueAt.reset();

    std::string changed;
    for (const std::filesystem::path& path : m_Changed)
        changed += (changed.empty() ? "" : ", ") + path.lexically_relative(root).generic_string();
    if (m_Changed.contains(settings)) m_Source.ForgetSettings();
    m_Changed.clear();

    const std::string name = m_World.GetScene().Name();
    Log::Info("watch: {} changed, reloading {}", changed, name);
    // Checked as the scene checker would, whole-scene rules included, before anything changes.
    m_Check = std::async(std::launch::async,
                         [name, root = m_Source.Root(), &registry = m_Source.Registry()] {
                             Checked checked{name, {}, {}};
                             checked.errors = CheckScene(name, root, registry, &checked.files);
                             return checked;
                         });
    return Outcome::Nothing;
}

SceneReloader::Outcome SceneReloader::Finish(Checked checked) {
    // Another scene came up while the check ran: what it checked is not running any more.
    if (checked.scene != m_World.GetScene().Name()) return Outcome::Nothing;
    const std::string& name = checked.scene;
    m_Errors = std::move(checked.errors);
    if (m_Errors.empty()) {
        m_Source.UseTexts(&checked.files.texts);
        const bool loaded = m_World.LoadSceneNow(name);
        m_Source.UseTexts(nullptr);
        if (loaded) return Outcome::Reloaded;
        m_Errors = m_Source.LastErrors();
    } else {
        for (const SceneError& e : m_Errors)
            Log::Error("{}", e.ToString());
        Log::Error("scene '{}' has errors; '{}' keeps running", name, name);
    }
    // The broken scene may name files the running one did not (a prefab not written yet).
    Watch(checked.files.names);
    return Outcome::Failed;
}

}  // namespace engine
