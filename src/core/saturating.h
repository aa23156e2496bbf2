#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

/// a + b, held at the int32 limits instead of wrapping (signed overflow is undefined
/// behaviour, and a coin total that wraps to a negative number would be worse than one that
/// stops growing).
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

/// `value` truncated toward zero (35.9 gives 35, -2.5 gives -2), held at the int32 limits; NaN
/// gives 0. A plain cast of an out-of-range float is undefined behaviour.
inline std::int32_t TruncateToInt32(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exactly representable; every float below it fits once truncated.
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace game
