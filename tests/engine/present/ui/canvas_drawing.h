#pragma once

// The interface drawn offscreen (SDL's offscreen driver under ctest), read back for checks that
// look at broad regions and colour families, so driver rounding and anti-aliasing do not matter.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/present/ui/canvas_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "support/scene_fixture.h"
#include "ui_scene.h"

namespace ui_test {

using engine::render::Color;
using engine::render::Image;

constexpr glm::ivec2 kWindow{180, 320};
constexpr Color kSky = Color::Hex(0x20C040);

inline bool Near(Color a, Color b, float tolerance = 0.08f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}
inline bool IsWhite(Color c) {
    return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

class CanvasDrawing : public testing_support::SceneFixture {
protected:
    static void SetUpTestSuite() {
        engine::render::WindowOptions options;
        options.widthPoints = kWindow.x;
        options.heightPoints = kWindow.y;
        options.hidden = true;
        options.targetFps = 0;
        options.samples = 0;
        std::string error;
        s_Window = engine::render::Window::Create(options, error);
        if (!s_Window) {
            s_Skip = "no GL context can be created here: " + error;
            return;
        }
        s_Renderer = engine::render::Renderer::Create(s_Window->Dialect(), {}, error);
        if (!s_Renderer) s_Skip = "renderer: " + error;
    }
    static void TearDownTestSuite() {
        s_Renderer.reset();
        s_Window.reset();
    }
    void SetUp() override {
        if (!s_Skip.empty()) GTEST_SKIP() << s_Skip;
        engine::render::Lighting lighting;
        lighting.skyTop = lighting.skyHorizon = lighting.skyBottom = kSky;
        lighting.fogEnd = 0.0f;
        s_Renderer->SetLighting(lighting);
        world.SetScreenSize(glm::vec2(s_Window->DrawableSize()));
    }

    /// Draws the scene's interface over an empty sky and reads the frame back.
    Image Draw() {
        engine::render::Camera camera;
        camera.SetPerspective(60.0f, 0.3f, 100.0f);
        const glm::ivec2 viewport = s_Window->DrawableSize();
        s_Renderer->BeginFrame(camera, viewport);
        overlay.DrawOverlay(world, *s_Renderer, viewport);
        s_Renderer->EndFrame();
        return s_Renderer->ReadFrame();
    }
    /// The pixel at canvas position `p` of a canvas designed at 1080 x 1920 (lower-left origin).
    Color AtCanvas(const Image& frame, glm::vec2 p) const {
        const glm::vec2 pixel = p * (glm::vec2(frame.width, frame.height) / glm::vec2(1080, 1920));
        return frame.At(static_cast<int>(pixel.x), frame.height - 1 - static_cast<int>(pixel.y));
    }
    /// White pixels inside a canvas rectangle.
    int WhiteIn(const Image& frame, const engine::Rect& r) const {
        const glm::vec2 k = glm::vec2(frame.width, frame.height) / glm::vec2(1080, 1920);
        int white = 0;
        for (int y = static_cast<int>(r.min.y * k.y); y < static_cast<int>(r.Max().y * k.y); ++y)
            for (int x = static_cast<int>(r.min.x * k.x); x < static_cast<int>(r.Max().x * k.x);
                 ++x)
                if (IsWhite(frame.At(x, frame.height - 1 - y))) ++white;
        return white;
    }

    engine::CanvasRenderer overlay;
    static inline std::unique_ptr<engine::render::Window> s_Window;
    static inline std::unique_ptr<engine::render::Renderer> s_Renderer;
    static inline std::string s_Skip;
};

}  // namespace ui_test
