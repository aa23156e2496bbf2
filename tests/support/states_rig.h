#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/present/animation_rig.h"
#include "engine/present/animator.h"
#include "engine/scene/game_object.h"

namespace testing_support {

/// The runner's states, by the names game code switches to.
inline constexpr std::array<const char*, 6> kRunnerStates = {
    "PlayerIdle", "PlayerIdleNoBall", "PlayerJump", "PlayerThrowIdle", "Cry", "Dance"};

/// Rig data written briefly: State("Raise", {Wave("beat", 1.6f)}, {Turn("ArmL", {"-150", "0",
/// "0"})}).
inline engine::RigWave Wave(std::string name, float hertz) {
    engine::RigWave w;
    w.m_Name = std::move(name);
    w.m_Hertz = hertz;
    return w;
}
inline engine::RigPartPose Pose(std::string part, std::vector<std::string> move,
                                std::vector<std::string> turn) {
    engine::RigPartPose p;
    p.m_Part = std::move(part);
    p.m_Move = std::move(move);
    p.m_Turn = std::move(turn);
    return p;
}
inline engine::RigPartPose Turn(std::string part, std::vector<std::string> turn) {
    return Pose(std::move(part), {}, std::move(turn));
}
inline engine::RigPartPose Move(std::string part, std::vector<std::string> move) {
    return Pose(std::move(part), std::move(move), {});
}
inline engine::RigState State(std::string name, std::vector<engine::RigWave> waves = {},
                              std::vector<engine::RigPartPose> poses = {}) {
    engine::RigState s;
    s.m_Name = std::move(name);
    s.m_Waves = std::move(waves);
    s.m_Poses = std::move(poses);
    return s;
}

/// A rig on `object` that knows `states` by name and moves nothing: enough for code that only
/// switches states.
inline engine::AnimationRig& AddStatesRig(engine::GameObject& object,
                                          std::initializer_list<const char*> states) {
    auto& rig = *object.AddComponent<engine::AnimationRig>();
    rig.m_Parts = {"Hips"};
    for (const char* state : states)
        rig.m_States.push_back(State(state));
    return rig;
}

inline engine::AnimationRig& AddRunnerStatesRig(engine::GameObject& object) {
    auto& rig = AddStatesRig(object, {});
    for (const char* state : kRunnerStates)
        rig.m_States.push_back(State(state));
    return rig;
}

/// An animator on `model` posed by `rig`, given before the animator's first hook binds it.
inline engine::Animator& AddAnimator(engine::GameObject& model, engine::AnimationRig& rig) {
    const bool active = model.ActiveSelf();
    model.SetActive(false);
    auto& animator = *model.AddComponent<engine::Animator>();
    animator.m_Rig = engine::Ref<engine::AnimationRig>(&rig);
    model.SetActive(active);
    return animator;
}

}  // namespace testing_support
