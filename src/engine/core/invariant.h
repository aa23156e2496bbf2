#pragma once

/// HOOP_INVARIANT(condition, message) states what the engine's own code keeps true: a handle's
/// slot holds its body, hooks run in their documented order, a reference is not followed to
/// nothing. A broken one is a bug in the engine or in how the game uses it, never bad input (bad
/// input gets an error and the game plays on). In debug builds, the sanitizer build among them,
/// a failed check prints the condition, the message and where, and aborts, so a test or a fuzz
/// run stops at the fault instead of going on with corrupt state; a release build (NDEBUG)
/// compiles the check away without evaluating it.
#ifdef NDEBUG
#define HOOP_INVARIANT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define HOOP_INVARIANT(condition, message) \
    ((condition) ? static_cast<void>(0)    \
                 : ::engine::InvariantFailed(#condition, message, __FILE__, __LINE__))
#endif

namespace engine {

/// Reports a failed HOOP_INVARIANT on standard error and aborts.
[[noreturn]] void InvariantFailed(const char* condition, const char* message, const char* file,
                                  int line);

}  // namespace engine
