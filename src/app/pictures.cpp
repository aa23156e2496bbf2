#include "app/pictures.h"

#include "engine/log/log.h"
#include "engine/present/offscreen_view.h"
#include "engine/present/render_system.h"
#include "engine/present/screenshot.h"
#include "engine/present/ui/message_panel.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_folder.h"
#include "engine/render/window.h"
#include "engine/world/world.h"

namespace app {
namespace {

/// The screen a run without a window lays out and aims against unless --size says otherwise:
/// a portrait phone.
constexpr glm::ivec2 kOffscreenScreen{540, 960};

}  // namespace

glm::ivec2 OffscreenScreen(const AppOptions& options) {
    return options.size ? glm::ivec2(options.size->first, options.size->second) : kOffscreenScreen;
}

Pictures::Pictures(const AppOptions& options, engine::World& world,
                   engine::MessagePanel& reloadErrors)
    : m_Options(options), m_World(world), m_ReloadErrors(reloadErrors) {}

Pictures::~Pictures() = default;

engine::render::RendererOptions Pictures::Drawing() const {
    engine::render::RendererOptions drawing;
    drawing.drawing = DrawingOf(m_Options);
    std::string error;
    if (auto sprites = engine::render::LoadSpriteFolder(m_SpriteFolder, error)) {
        drawing.sprites = std::move(*sprites);
    } else {
        engine::Log::Error("{}; the game's pictures are left out", error);
    }
    return drawing;
}

void Pictures::DrawWith(engine::render::Renderer& renderer, glm::ivec2 pixels) {
    m_Renderer = &renderer;
    m_Render = std::make_unique<engine::RenderSystem>(renderer, pixels);
    m_Render->AddOverlay(&m_Canvas);
    m_Render->AddOverlay(&m_Notice);
    m_Render->AddOverlay(&m_ReloadErrors);
}

bool Pictures::DrawOffscreen(std::string& error) {
    m_Offscreen = engine::OffscreenView::Create(OffscreenScreen(m_Options), error, Drawing());
    if (!m_Offscreen) return false;
    // A headless run draws only the frames it keeps, far apart in time.
    if (m_Options.headless) m_Offscreen->Renderer().SetScaleMovingText(false);
    DrawWith(m_Offscreen->Renderer(), m_Offscreen->Size());
    return true;
}

void Pictures::SetViewport(glm::ivec2 pixels) {
    if (m_Render) m_Render->SetViewport(pixels);
}

bool Pictures::Screenshot(const std::filesystem::path& path) {
    std::string error;
    if (!m_Render && !DrawOffscreen(error)) {
        engine::Log::Error("screenshot {}: cannot draw here: {}", path.string(), error);
        return false;
    }
    // Headless runs draw only the frames they keep.
    if (m_Options.headless) {
        m_Render->DrawFrame(m_World);
        // A kept frame is drawn alone: texts a full atlas left out would be missing from the
        // picture, where a window shows them a frame later. The atlas is emptied for the next.
        if (m_Renderer->LastFrameStats().textDropped > 0) m_Render->DrawFrame(m_World);
    }
    if (!engine::SaveScreenshot(*m_Renderer, path, error)) {
        engine::Log::Error("{}", error);
        return false;
    }
    engine::Log::Info("screenshot written: {} ({} particles)", path.string(),
                      m_Render->LastStats().particles);
    return true;
}

void Pictures::BotShot(std::string_view screenName) {
    if (m_Options.shotsDir.empty()) return;
    const auto name =
        fmt::format("{:02}-{}-{}.png", ++m_ShotCount, m_World.GetScene().Name(), screenName);
    Screenshot(std::filesystem::path(m_Options.shotsDir) / name);
}

void Pictures::Detach() {
    if (m_Render) m_Render->Detach();
}

}  // namespace app
