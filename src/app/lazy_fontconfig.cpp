// fontconfig's functions the game calls to find its faces, opened on the first call (see
// lazy_library.h): only a run that draws text looks for fonts.
#include <fontconfig/fontconfig.h>

#include "app/lazy_library.h"

namespace {
app::LazyLibrary g_Fontconfig("libfontconfig.so.1");
}  // namespace

#define FC_LAZY(result, name, params, args) \
    HOOP_LAZY_FUNCTION(g_Fontconfig, result, name, params, args)

FC_LAZY(FcConfig*, FcInitLoadConfigAndFonts, (void), ())
FC_LAZY(void, FcConfigDestroy, (FcConfig * config), (config))
FC_LAZY(FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* p, FcMatchKind kind),
        (config, p, kind))
FC_LAZY(void, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
FC_LAZY(FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* p, FcResult* result),
        (config, p, result))
FC_LAZY(FcPattern*, FcPatternCreate, (void), ())
FC_LAZY(void, FcPatternDestroy, (FcPattern * p), (p))
FC_LAZY(FcBool, FcPatternAddInteger, (FcPattern * p, const char* object, int i), (p, object, i))
FC_LAZY(FcBool, FcPatternAddString, (FcPattern * p, const char* object, const FcChar8* s),
        (p, object, s))
FC_LAZY(FcResult, FcPatternGetInteger, (const FcPattern* p, const char* object, int n, int* i),
        (p, object, n, i))
FC_LAZY(FcResult, FcPatternGetString, (const FcPattern* p, const char* object, int n, FcChar8** s),
        (p, object, n, s))
