// The interface drawn offscreen (SDL's offscreen driver under ctest). Checks look at broad
// regions and colour families, so driver rounding and anti-aliasing do not matter.

#include "engine/present/ui/canvas_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/ads_log.h"
#include "engine/platform/services.h"
#include "engine/present/ui/ad_overlay.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "support/recording_haptics.h"
#include "support/recording_services.h"
#include "support/scene_fixture.h"
#include "ui_scene.h"

namespace ui_test {
namespace {

using engine::render::Color;
using engine::render::Image;

constexpr glm::ivec2 kWindow{180, 320};
constexpr Color kSky = Color::Hex(0x20C040);

bool Near(Color a, Color b, float tolerance = 0.08f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}
bool IsWhite(Color c) {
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

TEST_F(CanvasDrawing, DrawsPanelsAndALabelWhereTheyBelong) {
    engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
    Placement top;
    top.anchorMin = {0.0f, 1.0f};
    top.anchorMax = {1.0f, 1.0f};
    top.pivot = {0.5f, 1.0f};
    top.size = {0.0f, 300.0f};
    MakePanel(root, "Banner", top, {0.9f, 0.1f, 0.1f, 1.0f});
    engine::RectTransform& button =
        MakePanel(root, "Play", At({0.0f, -400.0f}, {800.0f, 300.0f}), {0.1f, 0.2f, 0.8f, 1.0f});
    AddLabel(button, "PLAY", 160.0f);
    const Image frame = Draw();
    ASSERT_EQ(frame.width, s_Window->DrawableSize().x);

    EXPECT_TRUE(Near(AtCanvas(frame, {540, 1800}), Color::Hex(0xE61A1A)));
    EXPECT_TRUE(Near(AtCanvas(frame, {540, 1000}), kSky));
    // The button's face keeps its blue where the label is not (its left end).
    EXPECT_TRUE(Near(AtCanvas(frame, {180, 560}), Color{0.1f, 0.2f, 0.8f, 1.0f}));
    // The label's white glyphs sit inside the button; the sky above it has none.
    const engine::Rect label{{290.0f, 480.0f}, {500.0f, 160.0f}};
    EXPECT_GT(WhiteIn(frame, label), 40);
    EXPECT_EQ(WhiteIn(frame, {{290.0f, 900.0f}, {500.0f, 160.0f}}), 0);
}

// A long number in a box sized for a short one: only a label that shrinks to fit keeps its
// glyphs inside the box.
TEST_F(CanvasDrawing, ALabelThatShrinksToFitStaysInItsBox) {
    for (const bool shrink : {false, true}) {
        SCOPED_TRACE(shrink ? "shrinks" : "keeps its size");
        world.LoadSceneNow("Fresh", [](engine::Scene&) {});
        engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
        engine::RectTransform& box = MakeElement(root, "Pill", At({0.0f, 0.0f}, {400.0f, 150.0f}));
        AddLabel(box, "Level 2147483647", 92.0f).m_ShrinkToFit = shrink;
        const Image frame = Draw();
        // The box spans x 340 to 740 and y 885 to 1035 of the canvas.
        const int inside = WhiteIn(frame, {{340.0f, 885.0f}, {400.0f, 150.0f}});
        const int beside = WhiteIn(frame, {{0.0f, 885.0f}, {340.0f, 150.0f}}) +
                           WhiteIn(frame, {{740.0f, 885.0f}, {340.0f, 150.0f}});
        EXPECT_GT(inside, 40);
        if (shrink)
            EXPECT_EQ(beside, 0);
        else
            EXPECT_GT(beside, 40) << "the label does not overflow: the case shows nothing";
    }
}

TEST_F(CanvasDrawing, HiddenAndShrunkElementsDrawNothing) {
    engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
    MakePanel(root, "Shrunk", At({0.0f, 0.0f}, {600.0f, 600.0f}), {1, 0, 0, 1})
        .GetTransform()
        .SetLocalScale(glm::vec3(0.0f));
    MakePanel(root, "Off", At({0.0f, 0.0f}, {600.0f, 600.0f}), {0, 0, 1, 1})
        .GetGameObject()
        .SetActive(false);
    const Image frame = Draw();
    EXPECT_TRUE(Near(AtCanvas(frame, {540, 960}), kSky));
}

TEST_F(CanvasDrawing, HalfScaleDrawsHalfTheSizeAroundThePivot) {
    engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
    MakePanel(root, "Popping", At({0.0f, 0.0f}, {800.0f, 800.0f}), {1, 1, 0, 1})
        .GetTransform()
        .SetLocalScale({0.5f, 0.5f, 1.0f});
    const Image frame = Draw();
    EXPECT_TRUE(Near(AtCanvas(frame, {540 + 150, 960}), Color::Hex(0xFFFF00)));
    EXPECT_TRUE(Near(AtCanvas(frame, {540 + 250, 960}), kSky));
}

TEST_F(CanvasDrawing, AHigherSortedCanvasDrawsOverALowerOne) {
    MakePanel(MakeCanvas(scene(), "Top", 3).GetGameObject(), "Red", At({0, 0}, {600, 600}),
              {1, 0, 0, 1});
    MakePanel(MakeCanvas(scene(), "Low", 0).GetGameObject(), "Blue", At({0, 0}, {600, 600}),
              {0, 0, 1, 1});
    const Image frame = Draw();
    EXPECT_TRUE(Near(AtCanvas(frame, {540, 960}), Color::Hex(0xFF0000)));
}

TEST_F(CanvasDrawing, TheInterstitialCoversTheInterface) {
    engine::platform::ServiceCalls calls;
    engine::platform::Services::Parts parts;
    parts.haptics = std::make_unique<engine::platform::RecordingHaptics>();
    parts.appEvents = std::make_unique<engine::platform::RecordingAppEvents>(calls);
    parts.gameAnalytics = std::make_unique<engine::platform::RecordingGameAnalytics>(calls);
    parts.attribution = std::make_unique<engine::platform::RecordingAttribution>(calls);
    engine::platform::LocalAdOptions options;
    options.presentation = engine::platform::AdPresentation::Window;
    options.initializationSeconds = 0.0;
    options.firstLevelWithInterstitial = 1;
    auto ads = std::make_unique<engine::platform::LocalAdMediation>(options);
    ads->BeginInitialization(0.0);
    auto* local = ads.get();
    parts.ads = std::move(ads);
    parts.adsLog = std::make_unique<engine::platform::AdsLog>();
    engine::platform::Services services(std::move(parts));
    engine::platform::ServicesScope scope(services);

    MakePanel(MakeCanvas(scene(), "Canvas", 100).GetGameObject(), "Red", At({0, 0}, {1080, 1920}),
              {1, 0, 0, 1});
    const auto request = engine::platform::AdShowRequest::Create();
    local->ShowInterstitial(request, 3);
    const Image shown = Draw();
    // The card is white where the picture is not (just under the "Advertisement" line), the
    // margin around it is the interface dimmed, and the close button is dark on the card.
    const glm::vec2 k = glm::vec2(shown.width, shown.height);
    const auto at = [&](glm::vec2 p) {
        return shown.At(static_cast<int>(p.x), shown.height - 1 - static_cast<int>(p.y));
    };
    const auto layout = engine::AdOverlayLayout::For(k);
    const Color margin = at({2.0f, k.y * 0.5f});
    EXPECT_LT(margin.r, 0.5f);
    EXPECT_GT(margin.r, margin.g + 0.1f);
    EXPECT_TRUE(IsWhite(at({layout.card.x + 6.0f, layout.card.Center().y})));
    const Color close = at(layout.close.Center() + glm::vec2(layout.close.width * 0.3f, 0.0f));
    EXPECT_LT(close.r + close.g + close.b, 1.0f);

    // The app's picture is drawn into a frame on the card, and only there.
    engine::render::Rect frame;
    overlay.SetAdCard(
        {.headline = "Game",
         .tagline = "Play it",
         .picture = [&](engine::render::Renderer& r, const engine::render::Rect& f, float corner) {
             frame = f;
             r.DrawRect(f, Color::Hex(0x00FF00), corner);
         }});
    const Image pictured = Draw();
    ASSERT_GT(frame.width, 0.0f);
    EXPECT_GE(frame.x, layout.card.x);
    EXPECT_LE(frame.Max().x, layout.card.Max().x);
    EXPECT_GE(frame.y, layout.card.y);
    EXPECT_LE(frame.Max().y, layout.card.Max().y);
    const auto pixel = [&](glm::vec2 p) {
        return pictured.At(static_cast<int>(p.x), pictured.height - 1 - static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(pixel(frame.Center()), Color::Hex(0x00FF00)));
    EXPECT_TRUE(IsWhite(pixel({layout.card.x + 6.0f, layout.card.Center().y})));

    local->CloseInterstitial();
    EXPECT_TRUE(Near(AtCanvas(Draw(), {540, 960}), Color::Hex(0xFF0000)));
}

}  // namespace
}  // namespace ui_test
