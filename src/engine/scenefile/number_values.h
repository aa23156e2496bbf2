#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/scenefile/build_errors.h"
#include "engine/scenefile/field_label.h"
#include "engine/scenefile/json_value.h"

namespace engine::scenefile {

/// A number as a float; a number past a float's range is reported under `field`, since the cast
/// would quietly make it infinite.
bool ReadFloat(const JsonValue& v, float& out, const ObjectSite& site, const FieldLabel& field);

enum class VectorRead { Ok, NotAVector, OutOfRange };

/// A list of exactly `n` numbers into `out`; one past a float's range is reported here, any
/// other value is left to the caller.
VectorRead ReadNumbers(const JsonValue& v, float* out, std::size_t n, const ObjectSite& site,
                       const FieldLabel& field);

/// As ReadNumbers, reporting any other value as not the `expected` one ("[x, y, z]").
bool ReadVector(const JsonValue& v, float* out, std::size_t n, const ObjectSite& site,
                const FieldLabel& field, std::string_view expected);

}  // namespace engine::scenefile
