/*
 * Drives the loaded scene frame by frame and decides which components get their hooks called. A
 * component comes live in RefreshLive, waits in m_PendingStarts until RunStarts has called its
 * OnStart, and then joins the update and physics lists that RunPhase walks. Leaving a list during
 * a walk only blanks the slot; CompactLists closes the holes once m_Iterating is back to zero.
 */
#include "engine/world/world.h"

#include <algorithm>

#include "engine/core/invariant.h"
#include "engine/log/escaped.h"
#include "engine/log/log.h"

namespace engine {

World::World() : m_Tweens(m_Random), m_Scene(std::make_unique<Scene>(*this, "")) {
    m_UpdateList.reserve(256);
    m_PhysicsList.reserve(256);
    m_PendingStarts.reserve(256);
}

// The scene is torn down by hand because the frame lists are declared after m_Scene: they would
// otherwise be destroyed before it, leaving its components nothing to unregister from.
World::~World() {
    if (m_Scene) m_Scene->DestroyAll();
    m_Tasks.Clear();
    m_Scene.reset();
}

void World::RegisterScene(std::string name, std::function<void(Scene&)> build) {
    m_CodeScenes[std::move(name)] = std::move(build);
}

bool World::HasScene(std::string_view name) const {
    return m_CodeScenes.count(name) || (m_SceneSource && m_SceneSource->HasScene(name));
}

// Only notes the request, so a hook can ask without its scene vanishing under it. The last call
// wins: asking for A and then B in one frame loads B.
void World::LoadScene(std::string name) {
    m_PendingLoad = std::move(name);
    m_HasPendingLoad = true;
}

// Builds the new scene beside the running one. A failure returns before ReplaceScene, so the
// half-built scene is dropped with its unique_ptr and the current one is untouched.
bool World::LoadSceneNow(std::string_view name) {
    auto next = std::make_unique<Scene>(*this, std::string(name));
    next->m_Loading = true;
    if (auto it = m_CodeScenes.find(name); it != m_CodeScenes.end()) {
        it->second(*next);
    } else if (m_SceneSource && m_SceneSource->HasScene(name)) {
        if (!m_SceneSource->BuildScene(name, *next)) {
            Log::Error("scene '{}' has errors; {}", Escaped{name}, WhatRunsOn());
            return false;
        }
    } else {
        Log::Error("no scene named '{}'; {}", Escaped{name}, WhatRunsOn());
        return false;
    }
    ReplaceScene(std::move(next));
    return true;
}

std::string World::WhatRunsOn() const {
    // Before the first scene there is only the unnamed empty one, which nobody asked for.
    if (m_Scene->Name().empty()) return "no scene is running";
    return fmt::format("'{}' keeps running", Escaped{m_Scene->Name()});
}

void World::LoadSceneNow(std::string name, const std::function<void(Scene&)>& build) {
    auto next = std::make_unique<Scene>(*this, std::move(name));
    next->m_Loading = true;
    build(*next);
    ReplaceScene(std::move(next));
}

void World::ReplaceScene(std::unique_ptr<Scene> next) {
    for (WorldSystem* s : m_Systems)
        s->SceneUnloading(*this);
    // Must come before the clears below: whatever the teardown itself still schedules has to go
    // too.
    m_Scene->DestroyAll();
    // The hold belonged to the old scene; the new one starts paused only when unfocused.
    m_PauseHeld = false;
    m_Clock.SetPaused(m_FocusPaused);
    // Whatever the old scene left scheduled goes with it.
    m_Scheduler.Clear();
    m_Tasks.Clear();
    m_Tweens.Clear();
    m_PendingStarts.clear();
    m_Scene = std::move(next);
    m_Scene->FinishLoading();
    Log::Info("scene loaded: {}", Escaped{m_Scene->Name()});
    for (WorldSystem* s : m_Systems)
        s->SceneLoaded(*this);
}

// Frame and ReplaceScene walk m_Systems with plain range loops, so no system may be added or
// removed from inside those callbacks.
void World::AddSystem(WorldSystem* system) {
    m_Systems.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) {
    m_Systems.erase(std::remove(m_Systems.begin(), m_Systems.end(), system), m_Systems.end());
}

void World::ActivateComponent(Component& c) {
    if (!c.m_Created && !c.m_Destroying) {
        c.m_Created = true;
        c.OnCreate();
    }
    RefreshLive(c);
}

// Acts only when the wanted liveness differs from the stored one, so repeated calls do nothing.
// m_Live is stored before any hook runs, so a nested call from OnEnable or OnDisable compares
// against the new state.
void World::RefreshLive(Component& c) {
    const GameObject& object = c.GetGameObject();
    const bool want = c.m_Created && c.m_Enabled && !c.m_Destroying && object.ActiveInHierarchy();
    if (want == c.m_Live) return;
    c.m_Live = want;
    c.GetGameObject().GetScene().NoteHierarchyChange();
    if (c.Type().keepLiveList) {
        std::vector<Component*>& list = m_LiveLists[&c.Type()];
        if (want) {
            list.push_back(&c);
        } else {
            list.erase(std::find(list.begin(), list.end(), &c));
        }
    }
    if (want) {
        HOOP_INVARIANT(c.m_Created, "a component came live before its OnCreate");
        if (c.m_Started) {
            Register(c);
        } else if (!c.m_PendingStart) {
            c.m_PendingStart = true;
            m_PendingStarts.emplace_back(&c);
        }
        c.OnEnable();
    } else {
        Unregister(c);
        c.OnDisable();
    }
}

const std::vector<Component*>& World::LiveList(const ComponentType& type) const {
    // Made on first use; the map's nodes never move, so the reference lasts the world's life.
    return m_LiveLists[&type];
}

void World::Register(Component& c) {
    HOOP_INVARIANT(c.m_Live && c.m_Started,
                   "a component joined the frame's hooks before it was live and started");
    const std::uint32_t phases = c.Type().phases;
    if ((phases & kPhaseUpdate) && c.m_UpdateIndex < 0) {
        c.m_UpdateIndex = static_cast<int>(m_UpdateList.size());
        m_UpdateList.push_back(&c);
    }
    if ((phases & kPhasePhysicsStep) && c.m_PhysicsIndex < 0) {
        c.m_PhysicsIndex = static_cast<int>(m_PhysicsList.size());
        m_PhysicsList.push_back(&c);
    }
}

// Blanks the slot instead of erasing it, since RunPhase may be walking the list and other
// components store their own indices into it.
void World::Unregister(Component& c) {
    HOOP_INVARIANT(c.m_UpdateIndex < 0 || m_UpdateList[c.m_UpdateIndex] == &c,
                   "a component's place in the update list holds another");
    HOOP_INVARIANT(c.m_PhysicsIndex < 0 || m_PhysicsList[c.m_PhysicsIndex] == &c,
                   "a component's place in the physics step list holds another");
    if (c.m_UpdateIndex >= 0) {
        m_UpdateList[c.m_UpdateIndex] = nullptr;
        c.m_UpdateIndex = -1;
        m_ListsDirty = true;
    }
    if (c.m_PhysicsIndex >= 0) {
        m_PhysicsList[c.m_PhysicsIndex] = nullptr;
        c.m_PhysicsIndex = -1;
        m_ListsDirty = true;
    }
    if (m_Iterating == 0) CompactLists();
}

// Slides the remaining components down in order and rewrites their stored indices. With [A, null,
// C], A stays at 0 and C moves from 2 to 1. Writing in place works because j never passes the slot
// being read.
void World::CompactLists() {
    if (!m_ListsDirty) return;
    auto compact = [](std::vector<Component*>& list, int Component::*index) {
        std::size_t j = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->*index = static_cast<int>(j);
            list[j++] = c;
        }
        list.resize(j);
    };
    compact(m_UpdateList, &Component::m_UpdateIndex);
    compact(m_PhysicsList, &Component::m_PhysicsIndex);
    m_ListsDirty = false;
}

void World::RunStarts() {
    // Index loop to the current size: components made by an OnStart start in this frame too.
    for (std::size_t i = 0; i < m_PendingStarts.size(); ++i) {
        Component* c = m_PendingStarts[i].Get();
        if (!c) continue;
        // Cleared even when the component is skipped below: one disabled before its start loses
        // its place here, and RefreshLive queues it again when it next comes live.
        c->m_PendingStart = false;
        if (!c->m_Live || c->m_Started) continue;
        HOOP_INVARIANT(c->m_Created && !c->m_Destroying,
                       "OnStart reached a component not created or being destroyed");
        c->m_Started = true;
        c->OnStart();
        if (c->m_Live) Register(*c);
    }
    m_PendingStarts.clear();
}

// Walks by index because a hook may grow the list and move its storage. With A, B and C listed, A
// disabling B blanks slot 1 and B is skipped; enabled again at once, B gets slot 3 and waits for
// the next walk.
void World::RunPhase(std::vector<Component*>& list, Hook hook) {
    ++m_Iterating;
    // Up to the size at the start: components registered meanwhile begin next time.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        HOOP_INVARIANT(c->m_Live && c->m_Started && !c->IsDestroyed(),
                       "a frame hook reached a component that is not live, started and there");
        (c->*hook)();
    }
    if (--m_Iterating == 0) CompactLists();
}

void World::Frame(float unscaledSeconds) {
    m_Clock.BeginFrame(unscaledSeconds);
    m_Tasks.BeginFrame();
    for (WorldSystem* s : m_Systems)
        s->BeginFrame(*this);
    // Checked once per frame, so a pause set by a later hook does not skip the stages that follow.
    // Destructions, scene loads and drawing lie outside: a paused game can still change scenes.
    if (!m_Clock.Paused()) {
        m_Tweens.BeginFrame();
        m_Tasks.SetClockForWaits(m_Clock.Time());
        RunStarts();
        while (m_Clock.TakePhysicsStep()) {
            m_Clock.SetInPhysicsStep(true);
            RunPhase(m_PhysicsList, &Component::OnPhysicsStep);
            for (WorldSystem* s : m_Systems)
                s->PhysicsStep(*this, m_Clock.FixedDeltaTime());
            m_Tasks.ResumePhysicsStep();
            m_Clock.SetInPhysicsStep(false);
        }
        RunPhase(m_UpdateList, &Component::OnUpdate);
        m_Scheduler.RunDue(m_Clock.Time());
        m_Tasks.ResumeFrame(m_Clock.Time());
        m_Tweens.Update(m_Clock.DeltaTime(), m_Clock.UnscaledDeltaTime());
    }
    m_Scene->FlushDestroys();
    if (m_HasPendingLoad) {
        // Flag and name are taken before loading, so a LoadScene made during the load is kept for
        // the next frame.
        m_HasPendingLoad = false;
        const std::string name = std::move(m_PendingLoad);
        LoadSceneNow(name);
    }
    for (WorldSystem* s : m_Systems)
        s->Draw(*this);
}

void World::ForEachLive(const std::function<void(Component&)>& fn) {
    // Room for every component first: the list then takes one allocation however many there
    // are, so the exit's allocations do not depend on what the race left standing.
    std::size_t components = 0;
    m_Scene->VisitAll([&](GameObject& o) {
        components += o.Components().size();
        return true;
    });
    std::vector<Ref<Component>> live;
    live.reserve(components);
    m_Scene->VisitAll([&](GameObject& o) {
        for (const auto& c : o.Components())
            if (c->IsActiveAndEnabled()) live.emplace_back(c.get());
        return true;
    });
    // An earlier call may have disabled or destroyed this component, so it is looked up and tested
    // again.
    for (auto& r : live)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) fn(*c);
}

void World::SetScreenSize(glm::vec2 pixels) {
    if (!(pixels.x > 0 && pixels.y > 0) || pixels == m_ScreenSize) return;
    m_ScreenSize = pixels;
    ForEachLive([](Component& c) { c.OnScreenResize(); });
}

void World::SetApplicationPaused(bool paused) {
    m_FocusPaused = paused;
    UpdatePause();
}

void World::SetPauseHeld(bool held) {
    m_PauseHeld = held;
    UpdatePause();
}

// Acts only when the combined state flips: losing focus while a hold is on sends no hook. The
// clock is set first, so hooks asking ApplicationPaused get the new answer.
void World::UpdatePause() {
    const bool paused = m_FocusPaused || m_PauseHeld;
    if (m_Clock.Paused() == paused) return;
    m_Clock.SetPaused(paused);
    ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

// Quit hooks run first, while the scene is still whole. The scene object itself stays after
// DestroyAll, so GetScene still has one to return.
void World::Quit() {
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
    m_QuitRequested = true;
    m_Scene->DestroyAll();
    m_Scheduler.Clear();
    m_Tasks.Clear();
    m_Tweens.Clear();
}

}  // namespace engine
