// SDL's functions the game calls, opened with SDL on the first call (see lazy_library.h).
#include <SDL.h>

#include "app/lazy_library.h"

namespace {
// Any forwarder below opens SDL, even one that only asks a question: SDL_WasInit in a run that has
// not used SDL loads the whole library just to answer 0, and SDL_free does so even for a null
// pointer. Code that must stay free of SDL, such as the clean-up of a headless run, therefore has
// to know by its own means whether SDL was used. If another library has already brought SDL in
// under this name, dlopen returns that same copy, so there is one set of subsystems and one error
// text whichever was opened first.
app::LazyLibrary g_Sdl("libSDL2-2.0.so.0");
}  // namespace

// The compiler checks the parameter types against SDL's header but not the order of the argument
// list. SDL_GetWindowBordersSize takes four int pointers, and swapping top and left in its last
// list would compile and return the wrong borders. The name is macro-expanded before it is turned
// into the string to look up, so a name that SDL's header defines as a macro, such as
// SDL_BlitSurface, would define and look up SDL_UpperBlit instead. Functions with a variable
// argument list, such as SDL_Log, cannot be forwarded this way, as the extra arguments have no
// names to pass on. Results, error codes included, go back to the caller unchanged.
#define SDL_LAZY(result, name, params, args) HOOP_LAZY_FUNCTION(g_Sdl, result, name, params, args)

// Start-up, hints, errors, timing.
SDL_LAZY(int, SDL_InitSubSystem, (Uint32 flags), (flags))
SDL_LAZY(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
SDL_LAZY(Uint32, SDL_WasInit, (Uint32 flags), (flags))
SDL_LAZY(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
SDL_LAZY(const char*, SDL_GetError, (void), ())
SDL_LAZY(void, SDL_free, (void* mem), (mem))
SDL_LAZY(void, SDL_Delay, (Uint32 ms), (ms))
SDL_LAZY(Uint64, SDL_GetPerformanceCounter, (void), ())
SDL_LAZY(Uint64, SDL_GetPerformanceFrequency, (void), ())
SDL_LAZY(int, SDL_PollEvent, (SDL_Event * event), (event))

// The window and its GL context.
SDL_LAZY(const char*, SDL_GetCurrentVideoDriver, (void), ())
SDL_LAZY(int, SDL_GetNumVideoDisplays, (void), ())
SDL_LAZY(SDL_Window*, SDL_CreateWindow,
         (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
SDL_LAZY(void, SDL_DestroyWindow, (SDL_Window * window), (window))
SDL_LAZY(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_LAZY(void, SDL_SetWindowIcon, (SDL_Window * window, SDL_Surface* icon), (window, icon))
SDL_LAZY(void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))
SDL_LAZY(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
SDL_LAZY(int, SDL_GetWindowBordersSize,
         (SDL_Window * window, int* top, int* left, int* bottom, int* right),
         (window, top, left, bottom, right))
SDL_LAZY(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
SDL_LAZY(int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
SDL_LAZY(void, SDL_GL_ResetAttributes, (void), ())
SDL_LAZY(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
SDL_LAZY(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
SDL_LAZY(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SDL_LAZY(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
SDL_LAZY(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_LAZY(int, SDL_GL_SetSwapInterval, (int interval), (interval))
SDL_LAZY(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))

// Surfaces: the window's icon and rasterised text.
SDL_LAZY(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
         (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
         (pixels, width, height, depth, pitch, format))
SDL_LAZY(SDL_Surface*, SDL_ConvertSurfaceFormat,
         (SDL_Surface * src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags))
SDL_LAZY(void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
SDL_LAZY(int, SDL_LockSurface, (SDL_Surface * surface), (surface))
SDL_LAZY(void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))

// The sound device.
SDL_LAZY(SDL_AudioDeviceID, SDL_OpenAudioDevice,
         (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
          int allowed_changes),
         (device, iscapture, desired, obtained, allowed_changes))
SDL_LAZY(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
SDL_LAZY(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
SDL_LAZY(void, SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev))
SDL_LAZY(void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev))

// Game controllers, for rumbling.
SDL_LAZY(int, SDL_NumJoysticks, (void), ())
SDL_LAZY(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
SDL_LAZY(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
SDL_LAZY(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * controller),
         (controller))
SDL_LAZY(void, SDL_GameControllerClose, (SDL_GameController * controller), (controller))
SDL_LAZY(SDL_Joystick*, SDL_JoystickOpen, (int device_index), (device_index))
SDL_LAZY(void, SDL_JoystickClose, (SDL_Joystick * joystick), (joystick))
SDL_LAZY(SDL_bool, SDL_JoystickGetAttached, (SDL_Joystick * joystick), (joystick))
SDL_LAZY(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick))
SDL_LAZY(const char*, SDL_JoystickName, (SDL_Joystick * joystick), (joystick))
SDL_LAZY(int, SDL_JoystickRumble,
         (SDL_Joystick * joystick, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble,
          Uint32 duration_ms),
         (joystick, low_frequency_rumble, high_frequency_rumble, duration_ms))
