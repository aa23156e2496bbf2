/*
 * Poses the child parts of a model by adding a rig's pose to the rest placement each part had when
 * it was bound. Bind runs once, from OnCreate or the first call that needs it, and finds the
 * parts. Each update then goes through Advance, which moves the clocks, Evaluate, which works out
 * m_Pose and blends it during a fade, and Apply, which writes it to the transforms. A fade is
 * under way exactly while m_FadeSeconds is above zero, and that test also guards the divisions by
 * it.
 */
#include "engine/present/animator.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/present/animation_rig.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"

namespace engine {
namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins when names repeat. The root itself is not considered.
Transform* FindPart(Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name) return child;
        if (Transform* found = FindPart(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("m_Rig", &Animator::m_Rig)
        .Field("m_DefaultState", &Animator::m_DefaultState)
        .Validate([](const Animator& a) {
            std::vector<std::string> problems;
            const AnimationRig* rig = a.m_Rig.Get();
            if (!rig) {
                problems.push_back("m_Rig: no animation rig");
            } else if (!a.m_DefaultState.empty() && rig->StateIndex(a.m_DefaultState) < 0) {
                problems.push_back(fmt::format("m_DefaultState: rig \"{}\" has no state \"{}\"",
                                               rig->GetGameObject().Name(), a.m_DefaultState));
            }
            return problems;
        });
}

// The bound parts are left out because they refer to the original's transforms; the copy starts
// unbound.
Animator::Animator(const Animator& other)
    : Component(other), m_Rig(other.m_Rig), m_DefaultState(other.m_DefaultState) {}

void Animator::OnCreate() {
    Bind();
}

// Null until Bind has found the rig free of problems, so the other methods use this as their test
// for a working rig.
const AnimationRig* Animator::Rig() const {
    return m_Usable ? m_Rig.Get() : nullptr;
}

bool Animator::Bind() {
    if (m_Bound) return Rig() != nullptr;
    // Set before the checks, so a failure is logged once and not retried: a rig assigned after
    // that is not picked up.
    m_Bound = true;
    const AnimationRig* rig = m_Rig.Get();
    if (!rig) {
        Log::Error("Animator on \"{}\": no animation rig", GetGameObject().Name());
        return false;
    }
    if (const std::vector<std::string> problems = rig->Problems(); !problems.empty()) {
        Log::Error("Animator on \"{}\": rig \"{}\" cannot be used: {}{}", GetGameObject().Name(),
                   rig->GetGameObject().Name(), problems.front(),
                   problems.size() > 1 ? fmt::format(" (and {} more)", problems.size() - 1) : "");
        return false;
    }
    // Must come before the Evaluate below, which does nothing while Rig() is null.
    m_Usable = true;
    std::string missing;
    for (const std::string& name : rig->m_Parts) {
        Bound b;
        if (Transform* part = FindPart(GetTransform(), name)) {
            b.transform = Ref<Transform>(part);
            // Later poses are measured from this placement, so a part has to be at rest when it is
            // bound.
            b.restPosition = part->LocalPosition();
            b.restRotation = part->LocalRotation();
        } else {
            missing += (missing.empty() ? "" : ", ") + name;
        }
        // A missing part is added too, with an empty reference, to keep the indices in step with
        // the rig's parts and the pose entries. Apply skips it.
        m_Parts.push_back(b);
    }
    if (!missing.empty())
        Log::Warning("Animator on \"{}\": rig \"{}\" finds no part named {}",
                     GetGameObject().Name(), rig->GetGameObject().Name(), missing);
    m_State = m_DefaultState.empty() ? 0 : rig->StateIndex(m_DefaultState);
    if (m_State < 0) {
        Log::Error("Animator on \"{}\": rig \"{}\" has no state \"{}\"", GetGameObject().Name(),
                   rig->GetGameObject().Name(), m_DefaultState);
        // A usable rig has at least one state, so index 0 exists.
        m_State = 0;
    }
    Evaluate();
    // A cross-fade blends through these: their room is made now, not in the frame of the first.
    m_FromPose.parts.reserve(m_Pose.parts.size());
    m_Scratch.parts.reserve(m_Pose.parts.size());
    if (IsEnabled()) Apply();
    return true;
}

// Gives -1 both for an unknown name and for a rig that cannot be used; callers leave everything
// unchanged in either case.
int Animator::Resolve(std::string_view state) {
    if (!Bind()) return -1;
    const AnimationRig* rig = Rig();
    const int index = rig->StateIndex(state);
    if (index < 0 && m_Reported.insert(std::string(state)).second)
        Log::Error("Animator on \"{}\": rig \"{}\" has no state \"{}\"", GetGameObject().Name(),
                   rig->GetGameObject().Name(), state);
    return index;
}

void Animator::Play(std::string_view state) {
    const int index = Resolve(state);
    if (index < 0) return;
    // Asked before the fade is cleared, since IsInTransition reads m_FadeSeconds. Playing the
    // state being faded into therefore ends the fade and restarts that state from 0.
    const bool same = index == m_State && !IsInTransition();
    m_FadeSeconds = 0.0f;
    if (same) return;
    m_State = index;
    m_Time = 0.0f;
    Evaluate();
    if (IsActiveAndEnabled()) Apply();
}

void Animator::CrossFade(std::string_view state, float seconds) {
    if (seconds <= 0.0f) {
        Play(state);
        return;
    }
    const int index = Resolve(state);
    if (index < 0) return;
    if (index == m_State && !IsInTransition()) return;
    // A half-finished blend comes from two sources and cannot be worked out again from one state,
    // so its last pose is kept as a still starting point. A single state goes on from its own time
    // instead, without a jump.
    if (IsInTransition()) {
        m_FromFrozen = true;
        m_FromPose = m_Pose;
    } else {
        m_FromFrozen = false;
        m_FromTime = m_Time;
    }
    m_FromState = m_State;
    m_State = index;
    m_Time = 0.0f;
    m_FadeSeconds = seconds;
    m_FadeElapsed = 0.0f;
    // The new state is first evaluated in the next Advance. Clearing this makes even an Advance of
    // 0 seconds work out the pose instead of putting the old one back.
    m_PoseCurrent = false;
}

std::string_view Animator::CurrentState() const {
    const AnimationRig* rig = Rig();
    return rig ? rig->StateName(m_State) : std::string_view();
}

float Animator::StateWeight(std::string_view state) const {
    const AnimationRig* rig = Rig();
    if (!rig) return 0.0f;
    const int index = rig->StateIndex(state);
    if (index < 0) return 0.0f;
    if (!IsInTransition()) return index == m_State ? 1.0f : 0.0f;
    // 0.05 seconds into a fade of 0.2, the new state has 0.25 and the one it left 0.75.
    const float w = std::clamp(m_FadeElapsed / m_FadeSeconds, 0.0f, 1.0f);
    if (index == m_State) return w;
    return index == m_FromState ? 1.0f - w : 0.0f;
}

int Animator::BoundPartCount() const {
    return static_cast<int>(std::count_if(m_Parts.begin(), m_Parts.end(),
                                          [](const Bound& b) { return b.transform.Get(); }));
}

void Animator::OnUpdate() {
    Advance(GetWorld().GetClock().DeltaTime());
}

void Animator::Advance(float seconds) {
    if (!Bind()) return;
    // Time standing still (a pause, a freeze frame) leaves the pose as it was; Apply still puts
    // back a part something else moved.
    if (seconds == 0.0f && m_PoseCurrent) {
        Apply();
        return;
    }
    m_Time += seconds;
    // Ending the fade before Evaluate means the final step shows the new state alone.
    if (IsInTransition()) {
        m_FromTime += seconds;
        m_FadeElapsed += seconds;
        // Frame times summed in floats fall a hair short of the fade time they add up to.
        if (m_FadeElapsed >= m_FadeSeconds - 1e-4f) m_FadeSeconds = 0.0f;
    }
    Evaluate();
    Apply();
}

void Animator::Evaluate() {
    const AnimationRig* rig = Rig();
    if (!rig) return;
    m_PoseCurrent = true;
    rig->Evaluate(m_State, m_Time, m_Pose);
    if (!IsInTransition()) return;
    if (!m_FromFrozen) rig->Evaluate(m_FromState, m_FromTime, m_FromPose);
    // The blend writes into m_Pose, so the new state's pose is copied first to keep input and
    // output apart.
    m_Scratch = m_Pose;
    BlendPoses(m_FromPose, m_Scratch, m_FadeElapsed / m_FadeSeconds, m_Pose);
}

void Animator::Apply() {
    for (std::size_t i = 0; i < m_Parts.size() && i < m_Pose.parts.size(); ++i) {
        Bound& part = m_Parts[i];
        Transform* t = part.transform.Get();
        if (!t) continue;
        const PartPose& pose = m_Pose.parts[i];
        // The pose of the last frame on a part nobody else has moved since: what follows would
        // find it in place.
        if (part.applied && pose.offset == part.pose.offset &&
            pose.rotation == part.pose.rotation && t->LocalPosition() == part.position &&
            t->LocalRotation() == part.rotation)
            continue;
        // Starting from rest each time keeps offsets from adding up: a rest height of 1 and an
        // offset of 0.25 give 1.25 on every frame.
        const glm::vec3 position = part.restPosition + pose.offset;
        // The right-hand factor acts first, so the pose turns the part about its own rest axes.
        const glm::quat rotation = part.restRotation * pose.rotation;
        // Most states move a few of the parts: the others, and everything under them, are not
        // marked as moved every frame. (The transform keeps its rotation normalised.)
        if (t->LocalPosition() != position || t->LocalRotation() != glm::normalize(rotation))
            t->SetLocalPositionAndRotation(position, rotation);
        part.applied = true;
        part.pose = pose;
        // Read back rather than taken from the values above, because the stored rotation is
        // normalised and the exact comparison in the next Apply would otherwise miss.
        part.position = t->LocalPosition();
        part.rotation = t->LocalRotation();
    }
}

}  // namespace engine
