#include "app/window_memory.h"

#include "app/app_options.h"
#include "engine/log/log.h"
#include "engine/render/window.h"

namespace app {

void WindowMemory::Apply(const AppOptions& options, engine::render::WindowOptions& window) {
    m_Stored = m_Store.Load().window;
    if (m_Stored) {
        window.widthPoints = m_Stored->width;
        window.heightPoints = m_Stored->height;
        window.positionPoints = glm::ivec2(m_Stored->x, m_Stored->y);
        window.fullscreen = m_Stored->fullscreen;
        m_Windowed = m_Stored;
    }
    if (options.size) {
        window.widthPoints = options.size->first;
        window.heightPoints = options.size->second;
    }
    if (options.fullscreen) window.fullscreen = true;
}

void WindowMemory::Track(const engine::render::Window& window) {
    // A fullscreen window's size is the display's: not one to open a window at.
    if (window.IsFullscreen()) return;
    const glm::ivec2 size = window.SizeInPoints();
    const glm::ivec2 place = window.PositionInPoints();
    m_Windowed = game::WindowPlacement{place.x, place.y, size.x, size.y, false};
}

void WindowMemory::Keep(const engine::render::Window& window) {
    Track(window);
    // A window that opened fullscreen and never left it has no size of its own to keep.
    if (!m_Windowed) return;
    game::WindowPlacement placement = *m_Windowed;
    placement.fullscreen = window.IsFullscreen();
    if (placement == m_Stored) return;
    // A failed write has said why in the log already; the window just opens as before.
    std::string error;
    if (m_Store.RecordWindow(placement, error)) m_Stored = placement;
}

}  // namespace app
