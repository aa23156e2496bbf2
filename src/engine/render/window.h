#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/image.h"
#include "engine/render/shader_program.h"

struct SDL_Window;

namespace engine::render {

/// Which kind of GL context to ask for.
enum class GlApi {
    Auto,     ///< OpenGL ES 3.0, else desktop GL 3.3 core
    Es,       ///< OpenGL ES 3.0 only
    Desktop,  ///< desktop GL 3.3 core only
};

/// How the game window is made.
struct WindowOptions {
    /// What the desktop shows in the title bar; the app names itself.
    std::string title;
    /// The picture the desktop shows for the window (task bar, switcher); empty for SDL's own.
    Image icon;
    /// Window size in points (portrait 9:16 by default); the drawable may have more pixels.
    int widthPoints = 450;
    int heightPoints = 800;
    /// Where the window's top left corner goes, in the desktop's points; centred when unset.
    /// A place no display shows any of is centred instead.
    std::optional<glm::ivec2> positionPoints;
    /// Cover the whole display (the desktop's own fullscreen, at its resolution); the size and
    /// place above are those the window goes back to.
    bool fullscreen = false;
    bool resizable = true;
    /// Not shown on screen (tests and screenshots still render into its back buffer).
    bool hidden = false;
    /// Ask for a swap interval of 1; when it cannot be had, Present() paces by time instead.
    bool vsync = true;
    /// Frames per second Present() holds to when there is no vsync; 0 runs unpaced.
    int targetFps = 60;
    /// Multisample samples of the window's own picture (0 or 1 for none); dropped when the driver
    /// refuses. None by default: the renderer smooths its 3D pass itself, as suits the driver
    /// (RendererOptions::drawing), and the interface draws its own soft edges.
    int samples = 0;
    GlApi api = GlApi::Auto;
};

/// True when SDL finds a real display (not the offscreen or dummy video driver). The app uses it
/// to tell the player "no display, use --headless" instead of opening an invisible window.
bool IsDisplayAvailable();

/// An SDL2 window with its GL context: OpenGL ES 3.0 where available, else desktop GL 3.3 core.
/// Works under `SDL_VIDEODRIVER=offscreen` (Mesa's EGL without a display).
class Window {
public:
    /// Opens the window and makes its context current; null with a reason in `error` on failure.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Window size in points, as the UI is laid out.
    glm::ivec2 SizeInPoints() const;
    /// Drawable size in pixels, as the frame is rendered (larger than points on high-DPI).
    glm::ivec2 DrawableSize() const;
    /// Drawable pixels per window point (1 on ordinary screens, 2 or 3 on phones).
    float PixelsPerPoint() const;
    /// Where the window is on the desktop, in points: the top left corner of its frame (the
    /// desktop's title bar and borders around it), which is what a window opened at that place
    /// puts there, so a window kept and opened again does not creep by its title bar's height.
    glm::ivec2 PositionInPoints() const;

    bool IsFullscreen() const;
    /// Covers the display, or goes back to the window it was; false, with SDL's reason in
    /// `error`, when the desktop refuses.
    bool SetFullscreen(bool fullscreen, std::string& error);

    GlslDialect Dialect() const { return m_Dialect; }
    /// The context's GL_VERSION and GL_RENDERER, e.g. "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe)".
    const std::string& ContextDescription() const { return m_Description; }
    /// Whether presenting waits for the display's refresh (else frames are paced by time).
    bool HasVsync() const { return m_Vsync; }
    /// The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    std::string VideoDriver() const;

    /// Shows the finished frame, then waits for the frame's time slot when there is no vsync.
    void Present() {
        Swap();
        Pace();
    }
    /// Shows the finished frame; the driver finishes drawing it first.
    void Swap();
    /// Waits for the frame's time slot when there is no vsync.
    void Pace();

    SDL_Window* Handle() const { return m_Window; }

private:
    Window() = default;

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    bool m_VideoInitialised = false;
    GlslDialect m_Dialect = GlslDialect::Es300;
    std::string m_Description;
    bool m_Vsync = false;
    int m_TargetFps = 60;
    std::uint64_t m_NextFrameTicks = 0;
    // Some drivers accept a swap interval yet never block; the first presents are timed to
    // find out and fall back to pacing by time.
    int m_ProbeFrames = 0;
    std::uint64_t m_ProbeStartTicks = 0;
};

}  // namespace engine::render
