#pragma once

#include <mutex>

namespace app {

/// A shared library the game opens the first time it calls one of its functions. The game links
/// SDL, its text library, GL and the image library this way (lazy_sdl.cpp, lazy_sdl_ttf.cpp,
/// lazy_gles.cpp, lazy_stb.cpp): a run that opens no window, draws no picture, plays no sound
/// and reads no controller never loads them, and a headless run is 8 MB smaller for it. Every
/// function of theirs the game calls is defined in those files as a forwarder of the same name,
/// and the program is linked with --as-needed, so none of the four is among the libraries
/// loaded at start (a test checks both).
class LazyLibrary {
public:
    /// `soname` is the name the library is installed under, e.g. "libSDL2-2.0.so.0".
    explicit constexpr LazyLibrary(const char* soname) : m_Soname(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    /// The library's function `name`, opening the library the first time. A library or function
    /// that cannot be found ends the program with a message naming it: the caller cannot go on
    /// without the function, and the game is not installed whole.
    void* Function(const char* name);

private:
    const char* m_Soname;
    std::once_flag m_Opened;
    void* m_Handle = nullptr;
};

}  // namespace app

/// Defines `name` as the library's function of that name, found on its first call. The
/// definition must match the library header's declaration, which the compiler checks: an
/// `extern "C"` function cannot be overloaded.
#define HOOP_LAZY_FUNCTION(library, result, name, params, args)                              \
    extern "C" result name params {                                                          \
        static const auto real = reinterpret_cast<decltype(&name)>(library.Function(#name)); \
        return real args;                                                                    \
    }
