#pragma once

#include <span>
#include <string_view>

#include "engine/present/animation_pose.h"

namespace engine {

/// A procedural animation set: the named parts of a model it moves and the named states it
/// can pose them in. Rigs are stateless; an Animator keeps the time.
class AnimationRig {
public:
    virtual ~AnimationRig() = default;
    virtual std::string_view Name() const = 0;
    /// Names of the child objects the rig moves, in pose order.
    virtual std::span<const std::string_view> Parts() const = 0;
    virtual std::span<const std::string_view> States() const = 0;
    /// The pose of state `state` (an index into States()) `seconds` after it began; fills one
    /// entry per part.
    virtual void Evaluate(int state, float seconds, Pose& out) const = 0;

    /// The index of a state by its exact name, or -1.
    int StateIndex(std::string_view state) const;
};

/// A built-in rig by name ("Runner"); null when there is none.
const AnimationRig* FindAnimationRig(std::string_view name);

}  // namespace engine
