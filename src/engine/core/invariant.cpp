#include "engine/core/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void InvariantFailed(const char* condition, const char* message, const char* file, int line) {
    // Plain stdio: the log, or the heap, may be what broke.
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
