#pragma once

namespace engine {

/// Sets the SDL hints the input layer relies on; call before SDL_Init.
/// - SDL_HINT_TOUCH_MOUSE_EVENTS "0": a finger does not also produce mouse events; the collector
///   derives the primary pointer from the first finger itself.
/// - SDL_HINT_MOUSE_TOUCH_EVENTS "0": the mouse does not also produce touch events; the collector
///   turns the left button into touch 0 itself.
/// - SDL_HINT_ANDROID_TRAP_BACK_BUTTON "1": the phone's back button arrives as `Key::Back`.
/// The collector drops synthesised events anyway, so a platform that ignores a hint still sees
/// no doubled input.
void ApplyInputHints();

}  // namespace engine
