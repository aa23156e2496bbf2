/*
 * Turns linear progress into eased progress by picking a tweeny curve, and maps curves to their
 * names and back through one table. Each curve runs from 0 to 1, so its result serves directly as
 * an interpolation factor.
 */
#include "engine/tween/ease.h"

#include <tweeny/easing.h>

#include <array>
#include <utility>

namespace engine {
namespace {

// A new curve needs a row here, a larger array size and a case in Evaluate(). A size larger than
// the row count would compile and leave rows of Linear with an empty name, which ParseEase() would
// then accept for an empty string.
constexpr std::array<std::pair<Ease, std::string_view>, 17> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::OutBounce, "OutBounce"},
}};

}  // namespace

// At 0.5, InQuad gives 0.25 and OutQuad 0.75. Between the ends the Back curves leave the range 0
// to 1, so callers must cope with factors below 0 or above 1. The first test is written negated so
// that NaN also gives 0.
float Evaluate(Ease ease, float t) {
    // The curves come from tweeny; its exponential curves miss their end points by 2^-10, and a
    // tween must land exactly on its target, so both ends are pinned here.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using namespace tweeny;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return easing::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine:
            return easing::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine:
            return easing::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuad:
            return easing::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad:
            return easing::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad:
            return easing::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic:
            return easing::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic:
            return easing::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic:
            return easing::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InBack:
            return easing::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack:
            return easing::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack:
            return easing::backInOut.run(t, 0.0f, 1.0f);
        case Ease::InExpo:
            return easing::exponentialIn.run(t, 0.0f, 1.0f);
        case Ease::OutExpo:
            return easing::exponentialOut.run(t, 0.0f, 1.0f);
        case Ease::InOutExpo:
            return easing::exponentialInOut.run(t, 0.0f, 1.0f);
        case Ease::OutBounce:
            return easing::bounceOut.run(t, 0.0f, 1.0f);
    }
    // Reached only by a value that is none of the enumerators; it is treated as linear.
    return t;
}

// The match is exact and case-sensitive; an unknown name gives no value, which leaves the choice
// of a fallback to the caller.
std::optional<Ease> ParseEase(std::string_view name) {
    for (const auto& [ease, n] : kNames)
        if (n == name) return ease;
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view EaseName(Ease ease) {
    for (const auto& [e, n] : kNames)
        if (e == ease) return n;
    return "Linear";
}

}  // namespace engine
