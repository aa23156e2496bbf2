#include "engine/core/read_number.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// True when [p, last) starts with `word`, in any case.
bool StartsWithWord(const char* p, const char* last, const char* word) {
    for (; *word != '\0'; ++p, ++word)
        if (p == last || Lower(*p) != *word) return false;
    return true;
}

/// The end of the longest number from_chars would read at `first`, or `first` for none.
/// strtod reads more (space, '+', hexadecimal), so it is handed only this much.
const char* NumberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    if (StartsWithWord(p, last, "infinity")) return p + 8;
    if (StartsWithWord(p, last, "inf")) return p + 3;
    if (StartsWithWord(p, last, "nan")) {
        p += 3;
        // "nan(chars)" takes its parentheses only when they close.
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (IsDigit(*q) || *q == '_' || (Lower(*q) >= 'a' && Lower(*q) <= 'z')))
                ++q;
            if (q < last && *q == ')') return q + 1;
        }
        return p;
    }
    bool digits = false;
    while (p < last && IsDigit(*p)) {
        ++p;
        digits = true;
    }
    if (p < last && *p == '.') {
        ++p;
        while (p < last && IsDigit(*p)) {
            ++p;
            digits = true;
        }
    }
    if (!digits) return first;
    // An exponent counts only with a digit in it: "1e" and "1e+" read as "1".
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        if (q < last && IsDigit(*q)) {
            while (q < last && IsDigit(*q))
                ++q;
            p = q;
        }
    }
    return p;
}

template <typename T>
std::from_chars_result ReadByStrtod(const char* first, const char* last, T& value) {
    const char* end = NumberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtod needs the text to end where the number does.
    const std::string text(first, end);
    char* stop = nullptr;
    errno = 0;
    T read;
    if constexpr (sizeof(T) == sizeof(float)) {
        read = std::strtof(text.c_str(), &stop);
    } else {
        read = std::strtod(text.c_str(), &stop);
    }
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // strtod also flags a result that lands among the subnormals; only one that could not be
    // held at all (rounded to zero or past the largest) is out of range, as for from_chars.
    if (errno == ERANGE && (read == 0 || std::isinf(read)))
        return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

}  // namespace

std::from_chars_result ReadNumberByStrtod(const char* first, const char* last, double& value) {
    return ReadByStrtod(first, last, value);
}

std::from_chars_result ReadNumberByStrtod(const char* first, const char* last, float& value) {
    return ReadByStrtod(first, last, value);
}

#ifdef __cpp_lib_to_chars
std::from_chars_result ReadNumber(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::from_chars_result ReadNumber(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#else
std::from_chars_result ReadNumber(const char* first, const char* last, double& value) {
    return ReadByStrtod(first, last, value);
}

std::from_chars_result ReadNumber(const char* first, const char* last, float& value) {
    return ReadByStrtod(first, last, value);
}
#endif

}  // namespace engine
