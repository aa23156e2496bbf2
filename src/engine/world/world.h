#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/random/random.h"
#include "engine/scene/scene.h"
#include "engine/tasks/task_runner.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_manager.h"
#include "engine/world/scene_source.h"
#include "engine/world/world_system.h"

namespace engine {

namespace detail {
inline std::size_t NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

/// The index of T's entry among a world's services, the same in every world.
template <typename T>
std::size_t ServiceSlot() {
    static const std::size_t slot = detail::NextServiceSlot();
    return slot;
}

/// The running game: the loaded scene, the clocks, the scheduling of delayed calls, stepped
/// tasks and tweens, and the frame loop that calls every component's hooks.
///
/// One frame, in order (see docs/architecture.md):
///   1. input (systems' BeginFrame)
///   2. before-first-frame hooks of live components that have not had theirs
///   3. zero or more physics steps: physics-step hooks, the simulation step and its contacts
///      (systems' PhysicsStep), tasks waiting for the end of a physics step
///   4. every-frame hooks
///   5. delayed calls that are due
///   6. tasks waiting for the next frame (or whose wait ran out)
///   7. tweens
///   8. deferred destructions, then a requested scene load
///   9. drawing (systems' Draw)
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& GetClock() { return m_Clock; }
    const Clock& GetClock() const { return m_Clock; }
    Random& GetRandom() { return m_Random; }
    Scheduler& GetScheduler() { return m_Scheduler; }
    TaskRunner& GetTasks() { return m_Tasks; }
    TweenManager& GetTweens() { return m_Tweens; }
    /// The loaded scene; an empty one named "" before the first load.
    Scene& GetScene() { return *m_Scene; }

    /// A scene built by code, loadable by name (tests, demos). Takes precedence over the source.
    void RegisterScene(std::string name, std::function<void(Scene&)> build);
    /// Scene files; not owned.
    void SetSceneSource(SceneSource* source) { m_SceneSource = source; }
    bool HasScene(std::string_view name) const;
    /// Replaces the whole scene by `name` at the end of this frame. A name that no source has
    /// logs an error and the current scene runs on.
    void LoadScene(std::string name);
    /// Replaces the scene now (outside a frame: start-up and tests). False when it could not.
    bool LoadSceneNow(std::string_view name);
    /// Builds a scene with `build` and makes it current now, as a load would.
    void LoadSceneNow(std::string name, const std::function<void(Scene&)>& build);

    /// Runs one frame of `unscaledSeconds` real time.
    void Frame(float unscaledSeconds);

    /// Systems take part in each frame in the order added; not owned.
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    /// Application focus: pausing stops the game clocks and tells every live component.
    void SetApplicationPaused(bool paused);
    /// A hold a component puts on the pause (a pause menu): the game stays paused while it is
    /// held, also after the application gets its focus back, until the holder lets go. A scene
    /// load lets go, since the holder goes with its scene.
    void SetPauseHeld(bool held);
    bool PauseHeld() const { return m_PauseHeld; }
    /// The game is paused, by focus loss or by a hold.
    bool ApplicationPaused() const { return m_Clock.Paused(); }
    /// Tells every live component the application quits, then tears the scene down.
    void Quit();
    bool QuitRequested() const { return m_QuitRequested; }
    void RequestQuit() { m_QuitRequested = true; }

    /// The screen's size in pixels (the window's drawable, or the headless screen): cameras and
    /// the interface lay out against it. 1080 x 1920 until set; the app's headless screen is
    /// 540 x 960 unless `--size` asks for another.
    glm::vec2 ScreenSize() const { return m_ScreenSize; }
    void SetScreenSize(glm::vec2 pixels) {
        if (pixels.x > 0 && pixels.y > 0) m_ScreenSize = pixels;
    }

    /// Engine services that components reach by type (input, physics, haptics...); not owned.
    template <typename T>
    void SetService(T* service) {
        const std::size_t slot = ServiceSlot<T>();
        if (slot >= m_Services.size()) m_Services.resize(slot + 1, nullptr);
        m_Services[slot] = service;
    }
    template <typename T>
    T* GetService() const {
        // An index per type instead of a hash of the type's name: a Rigidbody asks for physics
        // at every velocity read and push.
        const std::size_t slot = ServiceSlot<T>();
        return slot < m_Services.size() ? static_cast<T*>(m_Services[slot]) : nullptr;
    }

    /// Called by the scene graph when a component may have changed liveness.
    void RefreshLive(Component& component);
    /// Runs OnCreate (once) and then refreshes liveness.
    void ActivateComponent(Component& component);
    std::size_t UpdateListSize() const { return m_UpdateList.size(); }

    /// Live components of a type that keeps a live list (`static constexpr bool kKeepLiveList =
    /// true` in the type), in the order they became live: how a system reaches the few
    /// components it serves (canvases, cameras) without walking a scene of any size. Empty for
    /// other types. The reference stays valid for the world's life.
    const std::vector<Component*>& LiveList(const ComponentType& type) const;

    /// While one lives, unregistering components leaves holes in the frame lists that are
    /// closed once at its end: tearing down a scene stays linear in its size.
    class ListBatch {
    public:
        explicit ListBatch(World& world) : m_World(world) { ++m_World.m_Iterating; }
        ~ListBatch() {
            if (--m_World.m_Iterating == 0) m_World.CompactLists();
        }
        ListBatch(const ListBatch&) = delete;
        ListBatch& operator=(const ListBatch&) = delete;

    private:
        World& m_World;
    };

private:
    using Hook = void (Component::*)();
    void RunStarts();
    void RunPhase(std::vector<Component*>& list, Hook hook);
    void Register(Component& c);
    void Unregister(Component& c);
    void CompactLists();
    /// Brings the clock and the components in line with the focus and the hold.
    void UpdatePause();
    void ReplaceScene(std::unique_ptr<Scene> next);
    /// What a failed load leaves running, for its error line.
    std::string WhatRunsOn() const;
    void ForEachLive(const std::function<void(Component&)>& fn);

    Clock m_Clock;
    Random m_Random;
    Scheduler m_Scheduler;
    TaskRunner m_Tasks;
    TweenManager m_Tweens;
    std::unique_ptr<Scene> m_Scene;
    std::map<std::string, std::function<void(Scene&)>, std::less<>> m_CodeScenes;
    SceneSource* m_SceneSource = nullptr;
    std::string m_PendingLoad;
    bool m_HasPendingLoad = false;
    bool m_QuitRequested = false;
    bool m_FocusPaused = false;
    bool m_PauseHeld = false;
    std::vector<WorldSystem*> m_Systems;
    /// By ServiceSlot; null where none is set.
    std::vector<void*> m_Services;
    glm::vec2 m_ScreenSize{1080.0f, 1920.0f};

    std::vector<Ref<Component>> m_PendingStarts;
    std::vector<Component*> m_UpdateList;
    std::vector<Component*> m_PhysicsList;
    mutable std::unordered_map<const ComponentType*, std::vector<Component*>> m_LiveLists;
    int m_Iterating = 0;
    bool m_ListsDirty = false;
};

}  // namespace engine
