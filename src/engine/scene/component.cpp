/*
 * Passes a component's requests to the world reached through its object: liveness changes, delayed
 * calls for the scheduler and stepped tasks for the task system. Both queues receive the component
 * itself as owner, which is how they later cancel or stop its work. Until the component is added
 * to an object, cancelling, querying and stopping do nothing.
 */
#include "engine/scene/component.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tasks/task.h"
#include "engine/world/world.h"

namespace engine {

// A shared token would make destroying either component mark both as destroyed.
Component::Component(const Component& other)
    : m_Token(std::make_shared<LifeToken>()), m_Type(other.m_Type), m_Enabled(other.m_Enabled) {}

Component::~Component() {
    m_Token->alive = false;
}

Transform& Component::GetTransform() const {
    return m_GameObject->GetTransform();
}
Scene& Component::GetScene() const {
    return m_GameObject->GetScene();
}
World& Component::GetWorld() const {
    return m_GameObject->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // Without an object there is no world to notify, so only the flag changes.
    if (m_GameObject) GetWorld().RefreshLive(*this);
}

void Component::Invoke(std::string_view method, float delay) {
    const MethodDecl* decl = m_Type ? m_Type->FindMethod(method) : nullptr;
    if (decl && !decl->call) {
        Log::Error("{} on '{}': '{}' takes an argument and cannot be called later by name",
                   m_Type->name, m_GameObject ? m_GameObject->Name() : "?", method);
        return;
    }
    if (!decl) {
        Log::Error("{} on '{}' has no operation '{}' to call later", m_Type ? m_Type->name : "?",
                   m_GameObject ? m_GameObject->Name() : "?", method);
        return;
    }
    World& world = GetWorld();
    // Negative delays count as zero: at time 12, -1 is due at 12 and 0.5 at 12.5.
    world.GetScheduler().Schedule(*this, *decl, world.GetClock().Time() + std::max(0.0f, delay));
}

void Component::CancelInvoke(std::string_view method) {
    if (m_GameObject) GetWorld().GetScheduler().Cancel(*this, method);
}

bool Component::IsInvoking(std::string_view method) const {
    return m_GameObject && GetWorld().GetScheduler().IsPending(*this, method);
}

void Component::StartTask(Task task) {
    // Tests the object's activity, not m_Enabled, so a disabled component on an active object can
    // start tasks.
    if (IsDestroyed() || !m_GameObject || !m_GameObject->ActiveInHierarchy()) {
        Log::Warning("cannot start a task on inactive '{}'",
                     m_GameObject ? m_GameObject->Name() : "?");
        return;
    }
    GetWorld().GetTasks().Start(*this, std::move(task));
}

void Component::StopAllTasks() {
    if (m_GameObject) GetWorld().GetTasks().StopAll(*this);
}

}  // namespace engine
