// Draws small scenes offscreen (SDL's offscreen driver under ctest) and checks the pictures.
// Checks look at broad regions and colour families, so driver rounding and anti-aliasing
// differences do not matter.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "demo_scene.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine::render {
namespace {

// In points, not pixels. A dense display can give a larger drawable, so the tests take their
// coordinates from Viewport().
constexpr glm::ivec2 kSize{180, 320};

class RenderedFrame : public ::testing::Test {
protected:
    // A failure here leaves its reason in s_Skip instead of failing the suite, and SetUp then
    // skips each test with that text. This lets the suite run on machines that cannot create a GL
    // context.
    static void SetUpTestSuite() {
        WindowOptions options;
        options.widthPoints = kSize.x;
        options.heightPoints = kSize.y;
        options.hidden = true;
        options.targetFps = 0;
        std::string error;
        s_Window = Window::Create(options, error);
        if (!s_Window) {
            s_Skip = "no GL context can be created here: " + error;
            return;
        }
        s_Renderer = Renderer::Create(s_Window->Dialect(), {}, error);
        if (!s_Renderer) s_Skip = "renderer: " + error;
    }
    static void TearDownTestSuite() {
        // The renderer goes first, because its GL objects belong to the window's context and must
        // be released while that still exists.
        s_Renderer.reset();
        s_Window.reset();
    }
    void SetUp() override {
        if (!s_Skip.empty()) GTEST_SKIP() << s_Skip;
        ASSERT_TRUE(s_Renderer) << s_Skip;
        // Starts from the defaults again, so a light direction or shadow setting from an earlier
        // test does not leak into this one.
        m_Lighting = Lighting{};
        // Distinct sky colours make the sky easy to tell from anything drawn.
        m_Lighting.skyTop = m_Lighting.skyHorizon = m_Lighting.skyBottom = Color::Hex(0x20C040);
        m_Lighting.fogEnd = 0.0f;
        s_Renderer->SetLighting(m_Lighting);
    }

    Renderer& R() { return *s_Renderer; }
    glm::ivec2 Viewport() const { return s_Window->DrawableSize(); }

    /// The pixel at screen point `p` (pixels, lower-left origin) of a frame read top row first.
    static Color At(const Image& frame, glm::vec2 p) {
        return frame.At(static_cast<int>(p.x), frame.height - 1 - static_cast<int>(p.y));
    }
    static float Brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }
    /// Pixels of two frames of one size whose colours differ by more than `over` of 255 in a
    /// channel.
    static int PixelsDiffering(const Image& a, const Image& b, int over) {
        int differing = 0;
        for (size_t i = 0; i < a.pixels.size(); i += 4) {
            int worst = 0;
            for (size_t c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int{a.pixels[i + c]} - int{b.pixels[i + c]}));
            differing += worst > over;
        }
        return differing;
    }

    // Looks along +z from ten units away, so the side of a mesh at the origin that it sees is the
    // one facing -z.
    Camera FrontCamera() const {
        Camera camera;
        camera.SetPerspective(50.0f, 0.3f, 100.0f);
        camera.SetPosition({0, 0, -10});
        camera.LookAt({0, 0, 0});
        return camera;
    }

    Lighting m_Lighting;
    static inline std::unique_ptr<Window> s_Window;
    static inline std::unique_ptr<Renderer> s_Renderer;
    // Empty means that both the window and the renderer were created.
    static inline std::string s_Skip;
};

TEST_F(RenderedFrame, ShowsTheSkyALitMeshAndTextWhereTheyBelong) {
    const glm::vec2 size(Viewport());
    R().BeginFrame(FrontCamera(), Viewport());
    // The front face is 3 units wide and 8.5 units away, so in a 320-pixel-high view it reaches
    // about 60 pixels from the centre. The sample points below lie well inside it, while the
    // label, centred about 38 pixels from the bottom, is clear of it.
    R().DrawMesh(MeshKind::Box, glm::scale(glm::mat4(1.0f), glm::vec3(3.0f)), Color::Hex(0xE02020));
    const glm::vec2 label{size.x * 0.5f, size.y * 0.12f};
    R().DrawText("HOOP", label, 40.0f, {.color = Color::Hex(0xFFFFFF)});
    R().EndFrame();
    const Image frame = R().ReadFrame();
    ASSERT_EQ(frame.width, Viewport().x);
    ASSERT_EQ(frame.height, Viewport().y);

    for (glm::vec2 p : {glm::vec2(3, size.y - 3), glm::vec2(size.x - 3, size.y - 3)}) {
        const Color sky = At(frame, p);
        EXPECT_NEAR(sky.r, 0x20 / 255.0f, 0.06f);
        EXPECT_NEAR(sky.g, 0xC0 / 255.0f, 0.06f);
        EXPECT_NEAR(sky.b, 0x40 / 255.0f, 0.06f);
    }
    // The box fills the middle in a lit red: clearly red, neither black nor washed out.
    for (glm::vec2 offset : {glm::vec2(0, 0), glm::vec2(-15, 10), glm::vec2(12, -12)}) {
        const Color box = At(frame, size * 0.5f + offset);
        EXPECT_GT(box.r, 0.45f);
        EXPECT_GT(box.r, box.g * 2.0f);
        EXPECT_GT(box.r, box.b * 2.0f);
    }
    // The label's box holds white glyph pixels; the same-sized box above it holds none.
    const glm::vec2 textSize = R().MeasureText("HOOP", 40.0f);
    // Stops the test before the pixel counts if the measured box is too narrow for them to mean
    // anything.
    ASSERT_GT(textSize.x, 40.0f);
    // Counts near-white pixels in a box of the measured text size around a centre. Requiring all
    // three channels to be high rules out both the green sky and the red box.
    auto whiteIn = [&](glm::vec2 centre) {
        int white = 0;
        for (int y = static_cast<int>(centre.y - textSize.y / 2); y < centre.y + textSize.y / 2;
             ++y) {
            for (int x = static_cast<int>(centre.x - textSize.x / 2); x < centre.x + textSize.x / 2;
                 ++x) {
                const Color c = At(frame, {x, y});
                if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++white;
            }
        }
        return white;
    };
    // Glyph strokes fill only part of their box, so 8 percent of its area is enough to show that
    // the text is there.
    EXPECT_GT(whiteIn(label), static_cast<int>(textSize.x * textSize.y * 0.08f));
    // Moving up by one and a half heights leaves a gap of half a height between the two boxes, so
    // no glyph edge is counted in the upper one.
    EXPECT_EQ(whiteIn(label + glm::vec2(0, textSize.y * 1.5f)), 0);
}

/// A flat red square turned 20 degrees on the green sky, and a white interface bar across the
/// bottom, drawn by a renderer of its own that smooths edges as `drawing` says.
struct SmoothedFrame {
    Image frame;
    FrameStats stats;
    /// Pixels of the square's slanted edges blended between red and green.
    int blended = 0;
};

SmoothedFrame DrawSmoothed(GlslDialect dialect, const DrawingChoice& drawing, const Camera& camera,
                           glm::ivec2 view, const Lighting& lighting) {
    RendererOptions options;
    options.drawing = drawing;
    std::string error;
    auto renderer = Renderer::Create(dialect, options, error);
    SmoothedFrame out;
    if (!renderer) {
        ADD_FAILURE() << error;
        return out;
    }
    renderer->SetLighting(lighting);
    renderer->BeginFrame(camera, view);
    const glm::mat4 model = glm::rotate(glm::mat4(1.0f), glm::radians(20.0f), glm::vec3(0, 0, 1)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(4.0f, 4.0f, 0.2f));
    renderer->DrawMesh(MeshKind::Box, model, Color::Hex(0xE02020), DrawFlags::Unlit);
    renderer->DrawRect({0.0f, 0.0f, static_cast<float>(view.x), 20.0f}, Color::Hex(0xFFFFFF));
    renderer->EndFrame();
    out.frame = renderer->ReadFrame();
    out.stats = renderer->LastFrameStats();
    for (int y = 0; y < out.frame.height - 20; ++y) {
        for (int x = 0; x < out.frame.width; ++x) {
            const Color c = out.frame.At(x, y);
            // Between the two: less red than the square, more than the sky, and likewise green.
            if (c.r > 0.2f && c.r < 0.8f && c.g > 0.2f && c.g < 0.65f) ++out.blended;
        }
    }
    return out;
}

TEST_F(RenderedFrame, EachSmoothingBlendsSlantedEdgesAndLeavesTheInterfaceSharp) {
    struct Case {
        const char* name;
        DrawingChoice drawing;
        bool blends;
    };
    const Case cases[] = {
        {"none", DrawingChoice::Samples(0), false},
        {"edge filter", {.antiAliasing = AntiAliasing::EdgeFilter}, true},
        {"4 samples", DrawingChoice::Samples(4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SmoothedFrame f =
            DrawSmoothed(s_Window->Dialect(), c.drawing, FrontCamera(), Viewport(), m_Lighting);
        ASSERT_FALSE(f.frame.Empty());
        if (c.blends) {
            EXPECT_GT(f.blended, 150) << "the square's edges run about 4 x 130 pixels";
        } else {
            EXPECT_EQ(f.blended, 0);
        }
        EXPECT_EQ(f.stats.drawing.sceneSize, Viewport());
        // The bar's top edge is a whole pixel row: white below it, sky or square above.
        const Color bar = At(f.frame, {5.0f, 19.0f});
        const Color above = At(f.frame, {5.0f, 20.0f});
        EXPECT_GT(Brightness(bar), 0.98f);
        EXPECT_LT(Brightness(above), 0.6f);
    }
}

TEST_F(RenderedFrame, ALargeViewOnASoftwareRendererDrawsItsSceneSmallerAndTheInterfaceSharp) {
    DrawingChoice drawing{.antiAliasing = AntiAliasing::EdgeFilter};
    drawing.softwareScenePixels = kSize.x * kSize.y / 4;
    const SmoothedFrame small =
        DrawSmoothed(s_Window->Dialect(), drawing, FrontCamera(), Viewport(), m_Lighting);
    if (small.stats.drawing.sceneSize == Viewport()) GTEST_SKIP() << "not a software renderer";
    EXPECT_EQ(small.stats.drawing.sceneSize, Viewport() / 2);
    const SmoothedFrame full =
        DrawSmoothed(s_Window->Dialect(), {.antiAliasing = AntiAliasing::EdgeFilter}, FrontCamera(),
                     Viewport(), m_Lighting);
    // The same picture, softer: the square covers the same pixels but for its edges.
    int differ = 0;
    for (int y = 20; y < small.frame.height; ++y)
        for (int x = 0; x < small.frame.width; ++x)
            if (std::abs(small.frame.At(x, y).r - full.frame.At(x, y).r) > 0.5f) ++differ;
    EXPECT_LT(differ, small.frame.width * small.frame.height / 100);
    EXPECT_GT(Brightness(At(small.frame, {5.0f, 19.0f})), 0.98f);
    EXPECT_LT(Brightness(At(small.frame, {5.0f, 20.0f})), 0.6f);
}

TEST_F(RenderedFrame, FacesTowardTheLightAreBrighterThanFacesAway) {
    const glm::vec2 centre = glm::vec2(Viewport()) * 0.5f;
    // Draws the same grey box under the given light and returns the brightness at its middle, so
    // the light is the only thing that differs between two calls. The direction is the way the
    // light travels, not the way towards its source.
    auto centreWithLight = [&](glm::vec3 direction) {
        m_Lighting.lightDirection = direction;
        R().SetLighting(m_Lighting);
        R().BeginFrame(FrontCamera(), Viewport());
        R().DrawMesh(MeshKind::Box, glm::scale(glm::mat4(1.0f), glm::vec3(3.0f)),
                     Color::Hex(0xC0C0C0));
        R().EndFrame();
        return Brightness(At(R().ReadFrame(), centre));
    };
    // The face the camera sees points to -z: lit by light travelling +z, not by light from +z.
    const float front = centreWithLight({0, 0, 1});
    const float back = centreWithLight({0, 0, -1});
    EXPECT_GT(front, back + 0.15f);
}

TEST_F(RenderedFrame, ShadowCastersDarkenTheGroundBelowThem) {
    Camera camera;
    camera.SetPerspective(50.0f, 0.3f, 100.0f);
    camera.SetPosition({0, 8, -8});
    camera.LookAt({0, 0, 0});
    const glm::vec2 viewport(Viewport());
    const glm::vec2 under = glm::vec2(camera.WorldToScreen({0, 0, 0}, viewport));
    // The sphere's radius is 0.75, so a point 2.5 units to the side is outside its shadow yet
    // still on the ground box, which reaches 5 units from the middle.
    const glm::vec2 aside = glm::vec2(camera.WorldToScreen({2.5f, 0, 0}, viewport));
    // Renders the same scene with only the sphere's flags changed, so a difference between two
    // frames at the same pixel comes from the shadow.
    auto frameWith = [&](DrawFlags casterFlags) {
        R().BeginFrame(camera, Viewport());
        // A centre at -0.5 and a height of 1 put the top face at y = 0, the plane in which the two
        // sampled points lie.
        R().DrawMesh(MeshKind::Box,
                     glm::scale(glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}), {10, 1, 10}),
                     Color::Hex(0xF0F0F0), DrawFlags::ReceiveShadow);
        // At height 3 the sphere is about 2.1 units from the line between the camera and the
        // origin, well over its radius, so it does not hide the ground point being sampled.
        R().DrawMesh(MeshKind::Sphere,
                     glm::scale(glm::translate(glm::mat4(1.0f), {0, 3, 0}), glm::vec3(1.5f)),
                     Color::Hex(0x3060FF), casterFlags);
        R().EndFrame();
        return R().ReadFrame();
    };
    const Image shadowed = frameWith(DrawFlags::CastShadow);
    // The statistics describe the latest frame, so they are read before the next one is drawn.
    EXPECT_EQ(R().LastFrameStats().shadowBlobs, 1);
    const Image plain = frameWith(DrawFlags::None);
    EXPECT_EQ(R().LastFrameStats().shadowBlobs, 0);
    EXPECT_LT(Brightness(At(shadowed, under)), Brightness(At(plain, under)) - 0.1f);
    // Guards against the caster flag darkening the whole ground instead of a patch of it.
    EXPECT_NEAR(Brightness(At(shadowed, aside)), Brightness(At(plain, aside)), 0.02f);
}

TEST_F(RenderedFrame, MeshesWhollyOutOfViewAreLeftOutYetTheirShadowsStay) {
    // Low over the ground, looking at its middle: the caster high above it is out of the top
    // of the view, a box behind the camera out of all of it.
    Camera camera;
    camera.SetPerspective(50.0f, 0.3f, 100.0f);
    camera.SetPosition({0, 2, -8});
    // The view tilts down by about 14 degrees and spans 25 either way, so its top edge is about 11
    // degrees above level. The sphere's centre, 4 units above the camera and 8 ahead, is at about
    // 27 degrees, and its lower edge at about 22.
    camera.LookAt({0, 0, 0});
    m_Lighting.shadowFadeHeight = 0.0f;  // a shadow as dark from any height
    R().SetLighting(m_Lighting);
    const glm::vec2 under = glm::vec2(camera.WorldToScreen({0, 0, 0}, glm::vec2(Viewport())));
    auto frameWith = [&](DrawFlags casterFlags) {
        R().BeginFrame(camera, Viewport());
        R().DrawMesh(MeshKind::Box,
                     glm::scale(glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}), {10, 1, 10}),
                     Color::Hex(0xF0F0F0), DrawFlags::ReceiveShadow);
        R().DrawMesh(MeshKind::Sphere,
                     glm::scale(glm::translate(glm::mat4(1.0f), {0, 6, 0}), glm::vec3(1.5f)),
                     Color::Hex(0x3060FF), casterFlags);
        R().DrawMesh(MeshKind::Box, glm::translate(glm::mat4(1.0f), {0, 2, -20}),
                     Color::Hex(0xFF2020));
        R().EndFrame();
        return R().ReadFrame();
    };
    const Image shadowed = frameWith(DrawFlags::CastShadow);
    const FrameStats stats = R().LastFrameStats();
    // Meshes left out of the view still count as instances: three are submitted, and the sphere
    // and the rear box are the two reported out of view.
    EXPECT_EQ(stats.meshInstances, 3);
    EXPECT_EQ(stats.meshesOutOfView, 2);
    EXPECT_EQ(stats.shadowBlobs, 1);
    const Image plain = frameWith(DrawFlags::None);
    EXPECT_LT(Brightness(At(shadowed, under)), Brightness(At(plain, under)) - 0.1f);
}

TEST_F(RenderedFrame, MeshesTheCameraComesNearFadeAndThenGoYetTheirShadowsStay) {
    // A red block over the ground between the camera and a blue wall, its near face `distance`
    // from the eye; the camera fades what comes nearer than 4 and hides what comes nearer than 2.
    Camera camera = FrontCamera();
    camera.SetNearFade(4.0f, 2.0f);
    const glm::vec2 centre = glm::vec2(Viewport()) * 0.5f;
    auto redness = [&](float distance) {
        R().BeginFrame(camera, Viewport());
        R().DrawMesh(MeshKind::Box, glm::scale(glm::mat4(1.0f), {20, 20, 1}), Color::Hex(0x2040FF));
        R().DrawMesh(MeshKind::Box,
                     glm::scale(glm::translate(glm::mat4(1.0f), {0, -3, -5.5f}), {20, 1, 9}),
                     Color::Hex(0xF0F0F0), DrawFlags::ReceiveShadow);
        R().DrawMesh(MeshKind::Box,
                     glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, -10 + distance + 0.5f}),
                                glm::vec3(1.0f)),
                     Color::Hex(0xFF2020), DrawFlags::CastShadow);
        R().EndFrame();
        const Color c = At(R().ReadFrame(), centre);
        return c.r - c.b;
    };
    const float far = redness(6.0f);
    EXPECT_EQ(R().LastFrameStats().meshesOutOfView, 0);
    const float fading = redness(3.0f);
    const float gone = redness(1.0f);
    EXPECT_EQ(R().LastFrameStats().meshesOutOfView, 1) << "the block within the fade's end";
    EXPECT_EQ(R().LastFrameStats().shadowBlobs, 1) << "its shadow";
    EXPECT_GT(far, 0.4f);
    EXPECT_LT(gone, -0.4f);
    EXPECT_GT(fading, gone + 0.3f);
    EXPECT_LT(fading, far - 0.3f);

    camera.SetNearFade(0.0f, 0.0f);
    EXPECT_NEAR(redness(1.0f), far, 0.1f) << "no fade: drawn at any distance";
}

TEST_F(RenderedFrame, UiUsesTheLowerLeftOriginAndTheScreenshotIsUpright) {
    R().BeginFrame(FrontCamera(), Viewport());
    R().DrawRect({0, 0, 24, 24}, Color::Hex(0x0000FF));
    // Placed from the upper right corner, so a picture flipped either way would show the wrong
    // colour at one of the two sampled points.
    R().DrawCircle({Viewport().x - 20.0f, Viewport().y - 20.0f}, 12, Color::Hex(0xFF00FF));
    R().EndFrame();
    const auto path = std::filesystem::temp_directory_path() / "hoop_render_test_shot.png";
    std::string error;
    ASSERT_TRUE(R().SaveScreenshot(path, error)) << error;
    const auto shot = LoadPng(path, error);
    ASSERT_TRUE(shot) << error;
    std::filesystem::remove(path);
    // PNG rows run top first: the lower-left rectangle is in the last rows.
    const Color lowerLeft = shot->At(8, shot->height - 8);
    // Eight pixels in from the left and bottom edges is inside the 24-pixel square.
    EXPECT_GT(lowerLeft.b, 0.9f);
    EXPECT_LT(lowerLeft.r + lowerLeft.g, 0.2f);
    const Color upperRight = shot->At(shot->width - 20, 20);
    EXPECT_GT(upperRight.r, 0.9f);
    EXPECT_GT(upperRight.b, 0.9f);
    EXPECT_LT(upperRight.g, 0.1f);
}

TEST_F(RenderedFrame, TextDrawnAgainIsNotRasterisedAgain) {
    TextStyle outlined;
    outlined.outline = 2;
    // Returns how many text pictures the frame had to rasterise. The renderer is shared, so these
    // strings should not be drawn at the same sizes by another test: a picture already cached
    // would lower the first count.
    auto frame = [&](const char* text) {
        R().BeginFrame(FrontCamera(), Viewport());
        R().DrawText(text, {90, 100}, 30.0f, outlined);
        R().DrawText("125", {90, 60}, 24.0f);
        R().EndFrame();
        return R().LastFrameStats().textRenders;
    };
    EXPECT_EQ(frame("LEVEL 12"), 3) << "fill and outline of the label, and the count";
    // Zero shows that the cache holds across frames for the fill as well as the outline.
    EXPECT_EQ(frame("LEVEL 12"), 0);
    EXPECT_EQ(frame("LEVEL 13"), 2) << "only the changed label";
}

TEST_F(RenderedFrame, TextChangingSizeIsScaledUntilItHoldsASizeThenDrawnSharp) {
    // The outline grows with the size, as the interface's does.
    auto frame = [&](float size) {
        TextStyle outlined;
        // Integer division gives an outline of 4 at size 60 and 2 at size 30, so both the size and
        // the outline change during the shrink, and reuse must tolerate both.
        outlined.outline = static_cast<int>(size) / 15;
        R().BeginFrame(FrontCamera(), Viewport());
        R().DrawText("PLAY", {90, 100}, size, outlined);
        R().DrawText("7", {40, 60}, 20.0f);
        R().DrawText("7", {140, 60}, 30.0f);  // the same words at two sizes stay exact
        R().EndFrame();
        return R().LastFrameStats().textRenders;
    };
    EXPECT_EQ(frame(60.0f), 4) << "fill and outline of the label, and both counts";
    // A shrink over twenty frames, each size held for two of them, draws from the first picture.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(frame(60.0f - 1.5f * static_cast<float>(i / 2 * 2)), 0) << "frame " << i;
    // Where it stops it is drawn sharp again, once, a few frames later.
    int renders = 0;
    // The shrink ended at 60 - 1.5 x 20 = 30, so these twelve frames hold its last size. Adding up
    // the renders checks that the sharp version is made once, without fixing the frame in which
    // that happens.
    for (int i = 0; i < 12; ++i)
        renders += frame(30.0f);
    EXPECT_EQ(renders, 2);

    R().SetScaleMovingText(false);
    // Only the label's fill and outline are new; both counts are still cached at their own sizes.
    EXPECT_EQ(frame(31.0f), 2) << "frames far apart in time draw every size sharp";
    // Put back for the tests that follow, which use the same renderer.
    R().SetScaleMovingText(true);
}

TEST_F(RenderedFrame, TextDrawnScaledCoversTheBoxItWouldSharp) {
    // The box of the bright pixels of a white label drawn at 44 px, after a frame at 30.
    auto box = [&](bool scaled) {
        R().SetScaleMovingText(scaled);
        TextStyle style;
        style.color = Color::Hex(0xFFFFFF);
        style.outline = 2;
        Image frame;
        // The first size gives the moving-text path something to change from; only the picture of
        // the second is kept and measured.
        for (float size : {30.0f, 44.0f}) {
            R().BeginFrame(FrontCamera(), Viewport());
            R().DrawText("38", {90, 160}, size, style);
            R().EndFrame();
            frame = R().ReadFrame();
        }
        R().SetScaleMovingText(true);
        // Starts inside out, with minimum edges at the frame size and maximum edges at -1, so the
        // first bright pixel sets all four. With no bright pixel the box stays inverted, which the
        // assertion on its width catches.
        glm::ivec4 b(frame.width, frame.height, -1, -1);
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                // The sky's brightness is about 0.38, so the 0.8 limit leaves it out and keeps the
                // white fill.
                if (Brightness(frame.At(x, y)) < 0.8f) continue;
                b = glm::ivec4(std::min(b.x, x), std::min(b.y, y), std::max(b.z, x),
                               std::max(b.w, y));
            }
        }
        return b;
    };
    const glm::ivec4 sharp = box(false);
    const glm::ivec4 scaled = box(true);
    ASSERT_GT(sharp.z, sharp.x);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(scaled[i], sharp[i], 2) << "edge " << i;
}

TEST_F(RenderedFrame, TextGrowingFromNothingLooksLikeItsSharpSelfForAFewPictures) {
    // An entrance: a light label with a dark rim springs up from a few pixels, overshoots and
    // settles, as the interface's buttons do. Every frame of it should look like the label drawn
    // sharp at that frame's size, not like a blown-up thumbnail.
    auto draw = [&](float size) {
        TextStyle style;
        style.color = Color::Hex(0xFFFFFF);
        style.outline = std::max(1, static_cast<int>(std::lround(size / 16.0f)));
        style.outlineColor = Color::Hex(0x1B2A4A);
        R().BeginFrame(FrontCamera(), Viewport());
        R().DrawText("Level 8", {90, 160}, size, style);
        R().EndFrame();
        return R().ReadFrame();
    };
    const float sizes[] = {4.0f, 9.0f, 17.0f, 27.0f, 36.0f, 41.0f, 43.0f, 42.0f, 40.0f};
    std::vector<Image> moving;
    int renders = 0;
    for (float size : sizes) {
        moving.push_back(draw(size));
        renders += R().LastFrameStats().textRenders;
    }
    R().SetScaleMovingText(false);
    // The rim's pixels and the letters' pixels, counted: a thumbnail blown up shows as much
    // more rim (a dark box round each letter) and blurred, dimmer letters.
    auto count = [](const Image& frame) {
        glm::ivec2 n(0);
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const float b = Brightness(frame.At(x, y));
                n.x += b < 0.3f;
                n.y += b > 0.85f;
            }
        }
        return n;
    };
    for (size_t i = 0; i < moving.size(); ++i) {
        const glm::ivec2 sharp = count(draw(sizes[i]));
        const glm::ivec2 scaled = count(moving[i]);
        ASSERT_GT(sharp.x * sharp.y, 0) << sizes[i] << " px";
        // A picture made ahead of the size has its rim rounded to that size's whole pixels.
        EXPECT_LT(scaled.x, sharp.x * 8 / 5 + 8) << "rim at " << sizes[i] << " px";
        EXPECT_NEAR(scaled.y, sharp.y, sharp.y / 4 + 4) << "letters at " << sizes[i] << " px";
    }
    R().SetScaleMovingText(true);
    EXPECT_LE(renders, 10) << "an entrance rasterises a few pictures, not one each frame";
}

TEST_F(RenderedFrame, AFullTextAtlasIsEmptiedAtTheNextFrame) {
    RendererOptions options;
    options.uiAtlasSize = 768;  // the sprites take the top half, text gets the rest
    std::string error;
    auto renderer = Renderer::Create(s_Window->Dialect(), options, error);
    ASSERT_TRUE(renderer) << error;
    renderer->BeginFrame(FrontCamera(), Viewport());
    for (int i = 0; i < 40; ++i)
        renderer->DrawText("Label " + std::to_string(i), {90, 160}, 60.0f);
    renderer->EndFrame();
    const int firstFrame = renderer->LastFrameStats().textRenders;
    EXPECT_GT(firstFrame, 0);
    EXPECT_LT(firstFrame, 40) << "the atlas cannot hold forty large labels";
    EXPECT_EQ(renderer->LastFrameStats().textDropped, 40 - firstFrame)
        << "a picture taker must hear that the frame is missing text";

    // The next frame starts with an empty text area: the label is rasterised again and shows.
    renderer->BeginFrame(FrontCamera(), Viewport());
    renderer->DrawText("Label 0", {90, 160}, 60.0f);
    renderer->EndFrame();
    EXPECT_EQ(renderer->LastFrameStats().textRenders, 1);
    EXPECT_EQ(renderer->LastFrameStats().textDropped, 0);
    const Image frame = renderer->ReadFrame();
    int white = 0;
    for (int y = 130; y < 190; ++y) {
        for (int x = 10; x < 170; ++x)
            white += At(frame, {x, y}).r > 0.9f && At(frame, {x, y}).b > 0.9f;
    }
    EXPECT_GT(white, 100);
}

TEST_F(RenderedFrame, TheDefaultAtlasHoldsEveryTextOfAPhoneSizedInterfaceAtOnce) {
    // A 1080-pixel-wide interface at the throw, paused: some twenty labels of 40 to 100 pixels,
    // each with its rim. Had they overflowed the atlas, every frame would empty it and drop one.
    std::string error;
    auto renderer = Renderer::Create(s_Window->Dialect(), {}, error);
    ASSERT_TRUE(renderer) << error;
    auto frame = [&] {
        renderer->BeginFrame(FrontCamera(), Viewport());
        for (int i = 0; i < 20; ++i) {
            TextStyle style;
            const float size = 40.0f + 3.0f * static_cast<float>(i);
            style.outline = static_cast<int>(std::lround(size / 16.0f));
            renderer->DrawText(fmt::format("+{}0-{}0 PAUSED", i, i + 2), {90, 160}, size, style);
        }
        renderer->EndFrame();
        return renderer->LastFrameStats().textRenders;
    };
    EXPECT_EQ(frame(), 40);
    EXPECT_EQ(frame(), 0) << "the labels of the frame before were lost";
}

TEST_F(RenderedFrame, AGamesOwnPicturesAreFoundByNameAndDrawnAsTheBuiltInShapesAre) {
    RendererOptions options;
    options.sprites.push_back({"Mine", Image::Filled(16, 16, Color{1, 0, 0, 1}), 0});
    std::string error;
    auto renderer = Renderer::Create(s_Window->Dialect(), options, error);
    ASSERT_TRUE(renderer) << error;
    const SpriteId mine = renderer->FindSprite("Mine");
    ASSERT_TRUE(mine);
    EXPECT_TRUE(renderer->FindSprite("Circle")) << "the built-in shapes are there too";
    EXPECT_EQ(renderer->SpriteSize(mine), glm::ivec2(16, 16));
    renderer->BeginFrame(FrontCamera(), Viewport());
    renderer->DrawSprite(mine, {40, 40, 60, 60});
    renderer->EndFrame();
    const Color drawn = At(renderer->ReadFrame(), {70, 70});
    EXPECT_GT(drawn.r, 0.9f);
    EXPECT_LT(drawn.g + drawn.b, 0.1f);
}

TEST_F(RenderedFrame, AnAtlasTooSmallForTheSpritesIsAnError) {
    RendererOptions options;
    options.uiAtlasSize = 256;
    std::string error;
    // The size is rejected when the renderer is created, not at the first draw that needs a
    // sprite.
    EXPECT_FALSE(Renderer::Create(s_Window->Dialect(), options, error));
    EXPECT_NE(error.find("atlas"), std::string::npos) << error;
}

TEST_F(RenderedFrame, A500ObjectLevelTakesWellUnderAHundredDrawCalls) {
    int segments = 0;
    // Finds the smallest scene that reaches the target. A segment adds five meshes, so the count
    // ends between 500 and 504.
    while (demo::DemoMeshCount(segments) < 500)
        ++segments;
    demo::DemoScene scene = demo::MakeDemoScene(segments);
    demo::DrawDemoScene(R(), scene, Viewport());
    const FrameStats& stats = R().LastFrameStats();
    EXPECT_EQ(stats.meshInstances, demo::DemoMeshCount(segments));
    // Fewer calls than a fifth of the meshes is possible only if many meshes share a call.
    EXPECT_LT(stats.drawCalls, 100);
    EXPECT_GT(stats.shadowBlobs, 0);
    EXPECT_GT(stats.particles, 0);
    EXPECT_GT(stats.uiQuads, 10);
}

TEST_F(RenderedFrame, FarMeshesDrawnCoarserLookTheSameForFarFewerTriangles) {
    // Rows of every curved kind running from the camera far into the distance.
    const auto draw = [&](Renderer& renderer) {
        Camera camera;
        camera.SetPerspective(60.0f, 0.3f, 300.0f);
        camera.SetPosition({0, 3, -4});
        camera.LookAt({0, 0, 30});
        renderer.SetLighting(m_Lighting);
        renderer.BeginFrame(camera, Viewport());
        const MeshKind kinds[] = {MeshKind::Sphere,  MeshKind::Ring,     MeshKind::RoundedBox,
                                  MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Torus};
        for (int row = 0; row < 40; ++row) {
            for (int k = 0; k < 6; ++k) {
                const glm::vec3 at(static_cast<float>(k) * 1.6f - 4.0f, 0.0f,
                                   static_cast<float>(row) * 3.0f);
                glm::mat4 model = glm::translate(glm::mat4(1.0f), at);
                model = glm::rotate(model, 0.6f, glm::vec3(1, 0, 0));
                renderer.DrawMesh(kinds[k], model, Color::Hex(0xE06030 + 0x101010 * k));
            }
        }
        renderer.EndFrame();
        return renderer.ReadFrame();
    };
    std::string error;
    RendererOptions finest;
    finest.lodPixelError = 0.0f;
    const std::unique_ptr<Renderer> reference =
        Renderer::Create(s_Window->Dialect(), finest, error);
    ASSERT_TRUE(reference) << error;
    const Image coarse = draw(R());
    const int coarseTriangles = R().LastFrameStats().meshTriangles;
    const Image fine = draw(*reference);
    const int fineTriangles = reference->LastFrameStats().meshTriangles;

    EXPECT_LT(coarseTriangles, fineTriangles / 2);
    ASSERT_EQ(coarse.pixels.size(), fine.pixels.size());
    const int differing = PixelsDiffering(fine, coarse, 32);
    // Half a pixel of stray shows only as an edge pixel here and there: about 1 in 200 here,
    // where the far end is nothing but edges. A budget of a quarter pixel changes 1 in 400, one
    // pixel 1 in 115 and eight pixels 1 in 42.
    EXPECT_LT(differing, static_cast<int>(fine.pixels.size() / 4 / 160))
        << differing << " pixels differ by more than an eighth";
}

TEST_F(RenderedFrame, LightAtTheVerticesLooksLikeLightPerPixelEvenOnAHugeFoggedFace) {
    // A sea-sized plane seen from low over it, every vertex far in the fog: only fog worked out
    // per pixel keeps its near part clear. An unlit ball takes neither fog nor rim.
    m_Lighting.fogStart = 5.0f;
    m_Lighting.fogEnd = 60.0f;
    Camera camera;
    camera.SetPerspective(60.0f, 0.3f, 500.0f);
    camera.SetPosition({0, 3, -4});
    camera.LookAt({0, 0, 20});
    const glm::vec3 unlitAt(-2.0f, 1.0f, 40.0f);
    const auto draw = [&](Shading shading) {
        RendererOptions options;
        options.drawing.shading = shading;
        std::string error;
        const auto renderer = Renderer::Create(s_Window->Dialect(), options, error);
        if (!renderer) {
            ADD_FAILURE() << error;
            return Image{};
        }
        renderer->SetLighting(m_Lighting);
        renderer->BeginFrame(camera, Viewport());
        renderer->DrawMesh(MeshKind::Plane,
                           glm::scale(glm::mat4(1.0f), glm::vec3(600.0f, 1.0f, 900.0f)),
                           Color::Hex(0x3070E0));
        renderer->DrawMesh(MeshKind::Sphere, glm::translate(glm::mat4(1.0f), {2, 1, 6}),
                           Color::Hex(0xE0A030));
        renderer->DrawMesh(MeshKind::Sphere, glm::translate(glm::mat4(1.0f), unlitAt),
                           Color::Hex(0xFF2060), DrawFlags::Unlit);
        renderer->EndFrame();
        return renderer->ReadFrame();
    };
    const Image pixel = draw(Shading::PerPixel);
    const Image vertex = draw(Shading::PerVertex);
    ASSERT_FALSE(pixel.Empty());
    ASSERT_EQ(pixel.pixels.size(), vertex.pixels.size());
    const int differing = PixelsDiffering(pixel, vertex, 8);
    // The lit ball's highlight, interpolated, is most of what differs.
    EXPECT_LT(differing, static_cast<int>(pixel.pixels.size() / 4 / 50))
        << differing << " pixels differ by more than 8 of 255";
    const glm::vec2 ball = glm::vec2(camera.WorldToScreen(unlitAt, glm::vec2(Viewport())));
    for (const Image* frame : {&pixel, &vertex}) {
        const Color c = At(*frame, ball);
        EXPECT_NEAR(c.r, 1.0f, 0.01f);
        EXPECT_NEAR(c.g, 0x20 / 255.0f, 0.01f);
        EXPECT_NEAR(c.b, 0x60 / 255.0f, 0.01f);
    }
}

TEST_F(RenderedFrame, UnknownSpritesAreReportedOnceAndDrawNothing) {
    LogCapture capture;
    EXPECT_FALSE(R().FindSprite("NoSuchSprite"));
    EXPECT_FALSE(R().FindSprite("NoSuchSprite"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "NoSuchSprite"));
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(R().FindSprite("Circle"));
    EXPECT_EQ(R().SpriteSize(R().FindSprite("Circle")), glm::ivec2(128, 128));

    std::string error;
    EXPECT_FALSE(R().LoadSprite("Logo", "/nonexistent/logo.png", 0, error));
    EXPECT_NE(error.find("/nonexistent/logo.png"), std::string::npos) << error;
}

TEST_F(RenderedFrame, MissingFontsAreNamedAndTheRestStillDraws) {
    LogCapture capture;
    std::string error;
    RendererOptions options;
    options.fontDirectory = "/nonexistent/fonts";
    auto renderer = Renderer::Create(s_Window->Dialect(), options, error);
    // Missing fonts are not fatal: creation succeeds, and the problem shows in the log and in
    // HasFonts().
    ASSERT_TRUE(renderer) << error;
    EXPECT_FALSE(renderer->HasFonts());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "/nonexistent/fonts/DejaVuSans.ttf"));
    renderer->BeginFrame(FrontCamera(), Viewport());
    renderer->DrawText("ignored", {10, 10}, 20.0f);
    renderer->DrawMesh(MeshKind::Sphere, glm::mat4(1.0f), Color{});
    renderer->EndFrame();
    EXPECT_EQ(renderer->LastFrameStats().meshInstances, 1);
    // The text call is accepted but adds no quads, while the mesh in the same frame is still
    // counted.
    EXPECT_EQ(renderer->LastFrameStats().uiQuads, 0);
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

TEST(WindowWithoutDisplay, TheOffscreenDriverIsNotADisplay) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The null test comes first, because building a std::string from a null pointer is undefined.
    if (driver == nullptr || std::string(driver) != "offscreen") {
        GTEST_SKIP() << "run under SDL_VIDEODRIVER=offscreen (as ctest does)";
    }
    EXPECT_FALSE(IsDisplayAvailable());
}

TEST(WindowPacing, WithoutVsyncPresentWaitsForEachFramesSlot) {
    WindowOptions options;
    options.widthPoints = 32;
    options.heightPoints = 32;
    options.hidden = true;
    options.vsync = false;
    // Twenty frames a second makes each slot 50 ms long.
    options.targetFps = 20;
    std::string error;
    auto window = Window::Create(options, error);
    if (!window) GTEST_SKIP() << "no GL context can be created here: " << error;
    EXPECT_FALSE(window->HasVsync());
    // Taken after the window exists, so the time spent creating it does not count as waiting.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i)
        window->Present();
    // The first present opens the first 50 ms slot; the next two each wait for theirs.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(95));
}

// The same shader sources must build and draw on an ES 3.0 context and on a desktop 3.3 one.
class ContextKind : public ::testing::TestWithParam<GlApi> {};

TEST_P(ContextKind, DrawsTheSameLitPicture) {
    WindowOptions options;
    options.widthPoints = 64;
    options.heightPoints = 96;
    options.hidden = true;
    options.targetFps = 0;
    options.api = GetParam();
    std::string error;
    auto window = Window::Create(options, error);
    // A driver may offer only one of the two APIs, so a missing context skips that case instead of
    // failing it.
    if (!window) GTEST_SKIP() << "this driver has no such context: " << error;
    // The dialect has to match the context, since it is passed on to Renderer::Create, whose
    // shaders must compile there.
    EXPECT_EQ(window->Dialect(),
              GetParam() == GlApi::Es ? GlslDialect::Es300 : GlslDialect::Core330);
    EXPECT_EQ(window->DrawableSize(),
              glm::ivec2(64, 96) * static_cast<int>(window->PixelsPerPoint()));
    auto renderer = Renderer::Create(window->Dialect(), {}, error);
    ASSERT_TRUE(renderer) << error;
    Camera camera;
    camera.SetPosition({0, 0, -5});
    renderer->BeginFrame(camera, window->DrawableSize());
    // Scaled to radius 1 and seen from 5 units away, the sphere covers the middle of the picture
    // but not the lower left corner, where the rectangle is drawn.
    renderer->DrawMesh(MeshKind::Sphere, glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)),
                       Color::Hex(0x2040E0));
    renderer->DrawRect({0, 0, 10, 10}, Color::Hex(0xFF0000));
    renderer->EndFrame();
    const Image frame = renderer->ReadFrame();
    const Color centre = frame.At(frame.width / 2, frame.height / 2);
    EXPECT_GT(centre.b, centre.r * 1.5f);
    EXPECT_GT(centre.b, 0.4f);
    // Image rows run from the top, so height - 3 is near the bottom and inside the 10-pixel
    // rectangle.
    EXPECT_GT(frame.At(3, frame.height - 3).r, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(EsAndDesktop, ContextKind, ::testing::Values(GlApi::Es, GlApi::Desktop),
                         [](const auto& paramInfo) {
                             // Test names may hold only letters, digits and underscores, so the
                             // names are spelled out without dots or spaces.
                             return paramInfo.param == GlApi::Es ? std::string("Es30")
                                                                 : std::string("Desktop33");
                         });

}  // namespace
}  // namespace engine::render
