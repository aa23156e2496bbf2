#pragma once

#include <charconv>

namespace engine {

/// Reads a decimal floating-point number at the start of [first, last) as std::from_chars does
/// in its general format: an optional '-', digits with an optional '.', an optional exponent,
/// or "inf", "infinity" and "nan" in any case; no leading space or '+', no hexadecimal. The
/// result is correctly rounded. On success `ptr` is past the number; with nothing to read,
/// `ec` is invalid_argument and `ptr` is `first`; a number outside the type's range gives
/// result_out_of_range with `ptr` past it. `value` changes only on success.
std::from_chars_result ReadNumber(const char* first, const char* last, double& value);
std::from_chars_result ReadNumber(const char* first, const char* last, float& value);

/// The same reading done with strtod and strtof, for a standard library without a
/// floating-point from_chars (the browser's). ReadNumber uses it there; it is declared here so
/// that both readers are checked against each other on every build.
std::from_chars_result ReadNumberByStrtod(const char* first, const char* last, double& value);
std::from_chars_result ReadNumberByStrtod(const char* first, const char* last, float& value);

}  // namespace engine
