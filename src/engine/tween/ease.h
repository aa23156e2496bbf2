#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// Easing curves, named as in the common set of easing functions.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InExpo,
    OutExpo,
    InOutExpo,
    OutBounce,
};

/// The curve a tween uses when none is chosen: quick start, gentle landing.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased progress at `t` in [0, 1]; exactly 0 at 0 and 1 at 1 (clamped outside).
float Evaluate(Ease ease, float t);
/// Parses a curve name as scene files write it ("OutBack", "InOutSine").
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
