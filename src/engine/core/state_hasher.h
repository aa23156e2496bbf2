#pragma once

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// A 64-bit hash of values fed in order (FNV-1a over their bytes), for telling whether two runs
/// of the game went the same way. Floating-point values go in quantised: a debug and an
/// optimised build may round the last bit of a value differently, and a state hash must not
/// tell builds apart, only runs.
class StateHasher {
public:
    void AddBytes(std::string_view bytes) {
        for (const char c : bytes) {
            m_Hash ^= static_cast<unsigned char>(c);
            m_Hash *= 0x100000001b3ull;
        }
    }
    void AddInt(std::int64_t value) {
        for (int i = 0; i < 8; ++i)
            AddByte(static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> (8 * i)));
    }
    /// `value` as a whole number of `step`s; NaN and the infinities each hash as themselves.
    void AddQuantised(double value, double step) {
        if (std::isnan(value)) return AddInt(INT64_MIN);
        const double steps = value / step;
        if (!(std::abs(steps) < 9.0e18)) return AddInt(steps > 0 ? INT64_MAX : INT64_MIN + 1);
        // +0.0 for -0.0 too, so a value that rounds to zero has one hash.
        AddInt(static_cast<std::int64_t>(std::llround(steps)));
    }
    std::uint64_t Value() const { return m_Hash; }
    /// 16 lower-case hex digits.
    static std::string Hex(std::uint64_t hash) { return fmt::format("{:016x}", hash); }

private:
    void AddByte(unsigned char byte) {
        m_Hash ^= byte;
        m_Hash *= 0x100000001b3ull;
    }
    std::uint64_t m_Hash = 0xcbf29ce484222325ull;
};

}  // namespace engine
