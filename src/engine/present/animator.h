#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/present/animation_pose.h"
#include "engine/present/animation_rig.h"
#include "engine/scene/component.h"

namespace engine {

/// An animation controller: poses the named child parts of its model with a procedural rig
/// (an AnimationRig, usually a prefab), in one named state at a time, switched at once (Play) or
/// blended over a time (CrossFade). Poses advance with game time while the component is live; a
/// disabled animator leaves the parts where they are (a limp ragdoll). The default state is entered
/// when the object is created.
class Animator : public Component {
public:
    static constexpr std::string_view kTypeName = "Animator";
    static void Describe(TypeBuilder<Animator>& t);

    Animator() = default;
    /// Copies the designer values; the copy binds its own parts.
    Animator(const Animator& other);

    /// The rig that poses the model (`{"prefab": "..."}` in a scene file).
    Ref<AnimationRig> m_Rig;
    /// The state entered when the object is created; empty for the rig's first state.
    std::string m_DefaultState;

    void OnCreate() override;
    void OnUpdate() override;

    /// Switches to `state` now, from its start; the same state again keeps running. An unknown
    /// name is logged as an error (once per name) and changes nothing.
    void Play(std::string_view state);
    /// Blends from the pose shown now into `state` over `seconds` (linearly); 0 or less switches
    /// at once. Cross-fading into the state already shown, with no blend under way, changes
    /// nothing.
    void CrossFade(std::string_view state, float seconds);
    /// The state played or being faded into; empty when the rig is unknown.
    std::string_view CurrentState() const;
    /// The share (0..1) of `state` in the pose shown now: the faded-into state's share grows
    /// from 0 to 1 over the cross-fade while the state it left has the rest.
    float StateWeight(std::string_view state) const;
    bool IsInTransition() const { return m_FadeSeconds > 0.0f; }
    /// Seconds since the current state began.
    float StateTime() const { return m_Time; }
    /// The rig in use; null when there is none or it cannot be used (logged once).
    const AnimationRig* Rig() const;
    /// The pose last put on the parts, one entry per rig part.
    const Pose& CurrentPose() const { return m_Pose; }
    /// Number of rig parts found below the object.
    int BoundPartCount() const;

    /// Advances the state and any blend by `seconds` and puts the pose on the parts (OnUpdate
    /// does this with the frame's game time).
    void Advance(float seconds);

private:
    struct Bound {
        Ref<Transform> transform;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        /// The part's pose at the last Apply and the placement the part had after it.
        bool applied = false;
        PartPose pose;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    bool Bind();
    int Resolve(std::string_view state);
    void Evaluate();
    void Apply();

    bool m_Bound = false;
    bool m_Usable = false;
    std::vector<Bound> m_Parts;
    int m_State = -1;
    float m_Time = 0.0f;
    // The blend under way: from a state that keeps moving, or from a frozen pose when a fade
    // interrupts another one.
    int m_FromState = -1;
    float m_FromTime = 0.0f;
    bool m_FromFrozen = false;
    Pose m_FromPose;
    float m_FadeSeconds = 0.0f;
    float m_FadeElapsed = 0.0f;
    Pose m_Pose;
    /// m_Pose is the pose of the state and time as they are (no state change since it was
    /// worked out).
    bool m_PoseCurrent = false;
    Pose m_Scratch;
    std::set<std::string, std::less<>> m_Reported;
};

}  // namespace engine
