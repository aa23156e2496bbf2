// The image library's functions the game calls (PNG files in and out), opened on the first
// call (see lazy_library.h).
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "app/lazy_library.h"

namespace {
app::LazyLibrary g_Stb("libstb.so.0");
}  // namespace

#define STB_LAZY(result, name, params, args) HOOP_LAZY_FUNCTION(g_Stb, result, name, params, args)

STB_LAZY(stbi_uc*, stbi_load, (char const* filename, int* x, int* y, int* comp, int req_comp),
         (filename, x, y, comp, req_comp))
STB_LAZY(void, stbi_image_free, (void* retval_from_stbi_load), (retval_from_stbi_load))
STB_LAZY(const char*, stbi_failure_reason, (void), ())
STB_LAZY(int, stbi_write_png,
         (char const* filename, int w, int h, int comp, const void* data, int stride_in_bytes),
         (filename, w, h, comp, data, stride_in_bytes))
