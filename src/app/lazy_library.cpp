#include "app/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace app {
namespace {

[[noreturn]] void Missing(const char* what, const char* error) {
    std::fprintf(stderr, "hoophop: cannot load %s: %s\n", what, error ? error : "not found");
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

void* LazyLibrary::Function(const char* name) {
    std::call_once(m_Opened, [this] {
        // Global, as if it had been loaded at start: libraries opened after it (SDL's text
        // library needs SDL) find its symbols.
        m_Handle = dlopen(m_Soname, RTLD_NOW | RTLD_GLOBAL);
        if (!m_Handle) Missing(m_Soname, dlerror());
    });
    void* function = dlsym(m_Handle, name);
    if (!function) Missing(name, dlerror());
    return function;
}

}  // namespace app
