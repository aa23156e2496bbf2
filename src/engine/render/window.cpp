/*
 * Opens an SDL window with an OpenGL context and keeps the frame rate in check. Create starts SDL
 * video, tries a list of context requests until one works, sets the icon and the swap interval,
 * and returns a window that owns all of it; the destructor undoes the steps in reverse. Pace,
 * meant to be called once per frame, relies on a blocking swap while that appears to work and
 * otherwise waits on the performance counter. Sizes come in points for the window and in pixels
 * for drawing, and the two can differ on high-density displays.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/gl.h"
#include "engine/render/screen_place.h"

namespace engine::render {
namespace {

// Pace calls observed before deciding whether the swap really waits for the display.
constexpr int kVsyncProbeFrames = 20;

// Video drivers that put nothing on a screen, so they neither count as a display nor have their
// vsync believed.
bool IsHeadlessDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

struct ContextRequest {
    bool es;
    int samples;
};

// Must run before SDL_CreateWindow, since SDL uses these attributes to choose the window's pixel
// format as well as the context. The reset keeps settings from an earlier attempt from leaking
// into this one.
void ApplyAttributes(const ContextRequest& request) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        request.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // Gives ES 3.0 or desktop core 3.3, matching the two shader dialects Create records.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, request.samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.samples > 1 ? request.samples : 0);
}

bool IsOnADisplay(glm::ivec2 place, glm::ivec2 size) {
    std::vector<DisplayBounds> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        // A display whose bounds cannot be read is left out rather than failing the whole check.
        if (SDL_GetDisplayBounds(i, &bounds) == 0)
            displays.push_back({{bounds.x, bounds.y}, {bounds.w, bounds.h}});
    }
    return ShowsOnADisplay(place, size, displays);
}

}  // namespace

// Starts the video subsystem only if it is not already running, and then stops it again, so the
// caller finds SDL as it was.
bool IsDisplayAvailable() {
    const bool wasInit = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasInit && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool available =
        driver != nullptr && !IsHeadlessDriver(driver) && SDL_GetNumVideoDisplays() > 0;
    // The driver name belongs to SDL, so it is used above, before the subsystem may shut down.
    if (!wasInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return available;
}

// On failure fills `error` and returns null; the partly built window then cleans up through its
// destructor, which checks what was actually created.
std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> window(new Window());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("cannot start SDL video: {}", SDL_GetError());
        return nullptr;
    }
    // Set only after a successful start, so the destructor's quit call matches exactly one init.
    window->m_VideoInitialised = true;
    window->m_TargetFps = options.targetFps;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    // A saved place is used only if it would show on a display connected now; otherwise the window
    // is centred, for example after a monitor was unplugged.
    if (options.positionPoints &&
        IsOnADisplay(*options.positionPoints, {options.widthPoints, options.heightPoints})) {
        x = options.positionPoints->x;
        y = options.positionPoints->y;
    }
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Best first: ES with multisampling, then without, then the same for desktop GL.
    const int samples = options.samples > 1 ? options.samples : 0;
    const ContextRequest requests[] = {{true, samples}, {true, 0}, {false, samples}, {false, 0}};
    std::string lastError = "no attempt made";
    for (const ContextRequest& request : requests) {
        // A specific API choice skips the other family's requests; any other setting tries ES
        // first and then desktop GL.
        if ((options.api == GlApi::Es && !request.es) ||
            (options.api == GlApi::Desktop && request.es)) {
            continue;
        }
        ApplyAttributes(request);
        // Each attempt needs a window of its own, because the pixel format, including
        // multisampling, is fixed when the window is created.
        SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), x, y, options.widthPoints,
                                                 options.heightPoints, flags);
        if (sdlWindow == nullptr) {
            lastError = SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
        if (context == nullptr) {
            lastError = SDL_GetError();
            // Without this, a failed context attempt would leave its window open while the next
            // request makes another.
            SDL_DestroyWindow(sdlWindow);
            continue;
        }
        window->m_Window = sdlWindow;
        window->m_Context = context;
        window->m_Dialect = request.es ? GlslDialect::Es300 : GlslDialect::Core330;
        break;
    }
    if (window->m_Window == nullptr) {
        error =
            fmt::format("cannot create an OpenGL ES 3.0 or GL 3.3 context (video driver '{}'): {}",
                        window->VideoDriver(), lastError);
        return nullptr;
    }

    if (!options.icon.Empty()) {
        // SDL copies the pixels, so the surface only borrows them for the call.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(options.icon.pixels.data()), options.icon.width,
            options.icon.height, 32, options.icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        // A missing icon is not worth failing for, so an error here leaves the default one.
        if (icon != nullptr) {
            SDL_SetWindowIcon(window->m_Window, icon);
            SDL_FreeSurface(icon);
        }
    }
    // The GL queries below read from the current context, so this has to come first.
    SDL_GL_MakeCurrent(window->m_Window, window->m_Context);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    window->m_Description =
        fmt::format("{} ({})", version ? version : "?", renderer ? renderer : "?");

    // The swap interval is requested only when wanted, and counts as vsync only if SDL accepts it
    // and the driver shows on a real display. Pace still tests the claim.
    window->m_Vsync =
        options.vsync && SDL_GL_SetSwapInterval(1) == 0 && !IsHeadlessDriver(window->VideoDriver());
    if (!window->m_Vsync) SDL_GL_SetSwapInterval(0);
    const glm::ivec2 pixels = window->DrawableSize();
    GLint samplesGot = 0;
    // The driver may grant a different sample count than requested, so the log reports what was
    // received.
    glGetIntegerv(GL_SAMPLES, &samplesGot);
    Log::Info("window: {}x{} points, {}x{} pixels, {} samples, {}, driver {}, {}",
              options.widthPoints, options.heightPoints, pixels.x, pixels.y, samplesGot,
              window->m_Description, window->VideoDriver(),
              window->m_Vsync ? "vsync" : "paced by time");
    return window;
}

Window::~Window() {
    // The context goes before its window, and both before the video subsystem they depend on.
    if (m_Context != nullptr) SDL_GL_DeleteContext(m_Context);
    if (m_Window != nullptr) SDL_DestroyWindow(m_Window);
    if (m_VideoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::SizeInPoints() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::PositionInPoints() const {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(m_Window, &x, &y);
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Not every platform can report border sizes; the plain client position is then the best
    // answer.
    if (SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right) != 0) return {x, y};
    // SDL reports the corner of the client area, so the borders are taken off to get the outer
    // frame: a client at (100, 130) with a left border of 1 and a top of 30 gives (99, 100).
    return {x - left, y - top};
}

bool Window::IsFullscreen() const {
    // SDL's desktop-fullscreen flag includes this bit, so the test covers the mode SetFullscreen
    // uses.
    return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Window::SetFullscreen(bool fullscreen, std::string& error) {
    if (SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return {w, h};
}

float Window::PixelsPerPoint() const {
    const glm::ivec2 points = SizeInPoints();
    // A window 1280 points wide with 2560 pixels gives 2; a width of zero falls back to 1 instead
    // of dividing by it.
    return points.x > 0 ? static_cast<float>(DrawableSize().x) / static_cast<float>(points.x)
                        : 1.0f;
}

std::string Window::VideoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "none";
}

void Window::Swap() {
    SDL_GL_SwapWindow(m_Window);
}

void Window::Pace() {
    if (m_TargetFps <= 0) return;
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Frame length in counter ticks: a counter at 1,000,000,000 per second and 60 fps give
    // 16,666,666.
    const std::uint64_t frameTicks = frequency / static_cast<std::uint64_t>(m_TargetFps);
    if (m_Vsync) {
        if (m_ProbeFrames == 0) m_ProbeStartTicks = now;
        // The count keeps rising past the limit, so the equality makes this decision exactly once.
        if (++m_ProbeFrames == kVsyncProbeFrames) {
            // A blocking swap cannot run much faster than the refresh; if it did, it is not one.
            const std::uint64_t elapsed = now - m_ProbeStartTicks;
            // Twenty calls span nineteen intervals. At a 60 fps target they should take about 317
            // ms; under about 79 ms, more than four times the target rate, the swap is judged not
            // to block.
            if (elapsed < frameTicks * (kVsyncProbeFrames - 1) / 4) {
                m_Vsync = false;
                Log::Info("window: swap interval does not block, pacing frames by time");
            }
        }
        // While the swap blocks, it does the waiting. If the probe has just failed, control falls
        // through and timed pacing begins in this same call.
        if (m_Vsync) return;
    }
    // Being late by up to one frame keeps the schedule, so the next frame can catch up; a longer
    // delay restarts it, which avoids a burst of unpaced frames after a stall.
    if (m_NextFrameTicks == 0 || now > m_NextFrameTicks + frameTicks) {
        m_NextFrameTicks = now + frameTicks;  // first frame, or fell behind: start afresh
        return;
    }
    // One reading of the counter per turn: reading it twice let the slot pass in between, and
    // the unsigned difference then asked for a sleep of weeks. Sleeping to within a fifth of a
    // millisecond (the kernel's usual lateness) leaves little to spin: SDL_Delay's whole
    // milliseconds left up to two to spin, a core taken from a software renderer's threads.
    const std::uint64_t spinTicks = frequency / 5000;
    for (std::uint64_t t = SDL_GetPerformanceCounter(); t < m_NextFrameTicks;
         t = SDL_GetPerformanceCounter()) {
        const std::uint64_t left = m_NextFrameTicks - t;
        // Sleeps through most of the wait, then loops without sleeping for the last stretch, since
        // a sleep may end late.
        if (left > spinTicks) {
            std::this_thread::sleep_for(
                std::chrono::microseconds((left - spinTicks) * 1000000 / frequency));
        }
    }
    // Advances from the planned slot, not from the current time, so small delays do not add up: a
    // slot at 100 ms met at 103 is followed by one near 116.7, not 119.7.
    m_NextFrameTicks += frameTicks;
}

}  // namespace engine::render
