#include "engine/present/animation_rig.h"

#include "engine/present/runner_rig.h"

namespace engine {

int AnimationRig::StateIndex(std::string_view state) const {
    const auto states = States();
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i] == state) return static_cast<int>(i);
    return -1;
}

const AnimationRig* FindAnimationRig(std::string_view name) {
    const AnimationRig* rigs[] = {&RunnerRig()};
    for (const AnimationRig* rig : rigs)
        if (rig->Name() == name) return rig;
    return nullptr;
}

}  // namespace engine
