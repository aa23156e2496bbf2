// SDL's text library's functions the game calls, opened on the first call (see
// lazy_library.h).
#include <SDL_ttf.h>

#include "app/lazy_library.h"

namespace {
// Has its own once_flag and handle, apart from SDL's: calling a TTF function opens this library
// even if no SDL forwarder has run yet.
app::LazyLibrary g_Ttf("libSDL2_ttf-2.0.so.0");
}  // namespace

#define TTF_LAZY(result, name, params, args) HOOP_LAZY_FUNCTION(g_Ttf, result, name, params, args)

// The empty () matches the (void) parameter list, so the body ends in return real(); with nothing
// passed on.
TTF_LAZY(int, TTF_Init, (void), ())
TTF_LAZY(void, TTF_Quit, (void), ())
TTF_LAZY(TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize))
TTF_LAZY(void, TTF_CloseFont, (TTF_Font * font), (font))
TTF_LAZY(int, TTF_FontHeight, (const TTF_Font* font), (font))
TTF_LAZY(void, TTF_SetFontHinting, (TTF_Font * font, int hinting), (font, hinting))
TTF_LAZY(void, TTF_SetFontOutline, (TTF_Font * font, int outline), (font, outline))
TTF_LAZY(int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h), (font, text, w, h))
TTF_LAZY(SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font * font, const char* text, SDL_Color fg),
         (font, text, fg))
