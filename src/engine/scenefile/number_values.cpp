/*
 * Turns parsed JSON numbers into floats and reports those a float cannot hold. ReadVector adds a
 * type error to what ReadNumbers finds, and ReadNumbers passes each element through ReadFloat, so
 * the range test is in one place.
 */
#include "engine/scenefile/number_values.h"

#include <fmt/format.h>

#include <cmath>

namespace engine::scenefile {

bool ReadFloat(const JsonValue& v, float& out, const ObjectSite& site, const FieldLabel& field) {
    const float f = static_cast<float>(v.number);
    if (!std::isfinite(f)) {
        site.Error(v, field.Text(),
                   fmt::format("{} is beyond the range of a number here (at most about 3.4e38)",
                               v.number));
        return false;
    }
    out = f;
    return true;
}

VectorRead ReadNumbers(const JsonValue& v, float* out, std::size_t n, const ObjectSite& site,
                       const FieldLabel& field) {
    if (!v.IsArray() || v.items.size() != n) return VectorRead::NotAVector;
    for (const JsonValue& item : v.items)
        if (!item.IsNumber()) return VectorRead::NotAVector;
    // The kinds were checked for the whole list above, so a wrong element leaves `out` untouched.
    // A number out of range stops this loop with the earlier elements already written.
    for (std::size_t i = 0; i < n; ++i)
        if (!ReadFloat(v.items[i], out[i], site, field)) return VectorRead::OutOfRange;
    return VectorRead::Ok;
}

bool ReadVector(const JsonValue& v, float* out, std::size_t n, const ObjectSite& site,
                const FieldLabel& field, std::string_view expected) {
    const VectorRead read = ReadNumbers(v, out, n, site, field);
    if (read == VectorRead::NotAVector) site.TypeError(v, field.Text(), expected);
    return read == VectorRead::Ok;
}

}  // namespace engine::scenefile
