#pragma once

// The coroutine machinery under its standard names. A standard library that has only the
// Coroutines TS's <experimental/coroutine> (libc++ 13, which the browser build compiles with)
// gets its names brought into std, where the compiler looks for them first.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
