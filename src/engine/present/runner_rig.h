#pragma once

#include "engine/present/animation_rig.h"

namespace engine {

/// The rig of the runner model (prefabs/Runner.prefab.json). Parts, each an object named so
/// below the model: Hips (the pelvis, parent of Torso and the legs), Torso, Head, ArmL, ForearmL,
/// ArmR, ForearmR (shoulders and elbows), LegL, LegR (hip joints) and BallHolder (where the
/// carried ball sits). States: "PlayerIdle" (hugging the ball), "PlayerIdleNoBall", "PlayerJump"
/// (ball held high), "PlayerThrowIdle" (ball cocked over the right shoulder), "Cry" (hands at the
/// face, sobbing) and "Dance".
const AnimationRig& RunnerRig();

}  // namespace engine
