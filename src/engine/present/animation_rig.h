#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/present/animation_pose.h"
#include "engine/present/rig_expression.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {

/// A sine wave a state's formulas name: sin(2π · m_Hertz · seconds + m_Phase).
struct RigWave {
    static constexpr std::string_view kTypeName = "RigWave";
    static void Describe(StructBuilder<RigWave>& s);

    std::string m_Name;
    float m_Hertz = 1.0f;
    /// Radians.
    float m_Phase = 0.0f;
};

/// Where one part is in a state, away from its rest placement: `m_Move` (an offset in its
/// parent's space, world units) and `m_Turn` (Euler angles in degrees, applied z, x, y, after
/// the rest rotation), each three formulas (see RigExpression) or left out for none.
struct RigPartPose {
    static constexpr std::string_view kTypeName = "RigPartPose";
    static void Describe(StructBuilder<RigPartPose>& s);

    std::string m_Part;
    std::vector<std::string> m_Move;
    std::vector<std::string> m_Turn;
};

/// One named state: its waves and the parts it moves (the others stay at rest).
struct RigState {
    static constexpr std::string_view kTypeName = "RigState";
    static void Describe(StructBuilder<RigState>& s);

    std::string m_Name;
    std::vector<RigWave> m_Waves;
    std::vector<RigPartPose> m_Poses;
};

/// A procedural animation set as data: the named parts of a model it moves and the named
/// states it poses them in, each part's placement a formula of time. A rig keeps no time (an
/// Animator does), so one rig, usually a prefab named by the animators' `m_Rig`, serves every
/// model built the same way. The formulas are read on first use; scene checks report every
/// mistake with the state, part and channel it is in.
class AnimationRig : public Component {
public:
    static constexpr std::string_view kTypeName = "AnimationRig";
    static void Describe(TypeBuilder<AnimationRig>& t);

    AnimationRig() = default;
    /// Copies the designer values; the copy reads its formulas itself.
    AnimationRig(const AnimationRig& other)
        : Component(other), m_Parts(other.m_Parts), m_States(other.m_States) {}

    /// Names of the child objects the rig moves, in pose order.
    std::vector<std::string> m_Parts;
    std::vector<RigState> m_States;

    /// Everything wrong with the data, each naming its field ("m_States[2].m_Poses[0].m_Turn[1]:
    /// unknown name ..."); empty for a usable rig. The data is read once, with the formulas, at
    /// the first call of this or Evaluate: the scene check and every animator of the rig share
    /// that reading, so the data is not changed after it.
    std::vector<std::string> Problems() const;
    /// The index of a state by its exact name, or -1.
    int StateIndex(std::string_view state) const;
    std::string_view StateName(int state) const;
    int StateCount() const { return static_cast<int>(m_States.size()); }
    /// The pose of state `state` (an index into m_States) `seconds` after it began: one entry
    /// per part. A rig with problems, or an unknown state, gives the rest pose.
    void Evaluate(int state, float seconds, Pose& out) const;

private:
    struct CompiledPose {
        std::size_t part = 0;
        bool moves = false;
        bool turns = false;
        RigExpression move[3];
        RigExpression turn[3];
        /// Channels that are all numbers, worked out when the rig is read.
        bool fixedMove = false;
        bool fixedTurn = false;
        glm::vec3 offset{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct CompiledState {
        std::vector<RigWave> waves;
        std::vector<CompiledPose> poses;
    };
    /// Reads the formulas once; true when the rig is usable.
    bool Compile() const;

    mutable bool m_Compiled = false;
    mutable bool m_Usable = false;
    mutable std::vector<CompiledState> m_Program;
    mutable std::vector<std::string> m_Problems;
};

}  // namespace engine
