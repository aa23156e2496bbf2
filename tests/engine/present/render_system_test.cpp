// Draws scenes through the render system into an offscreen view and checks the counts and the
// picture. Picture checks look at broad regions and colour families, so driver rounding and
// anti-aliasing do not matter.

#include "engine/present/render_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/present/camera.h"
#include "engine/present/light.h"
#include "engine/present/line_renderer.h"
#include "engine/present/mesh_renderer.h"
#include "engine/present/offscreen_view.h"
#include "engine/present/particle_effect.h"
#include "engine/present/screenshot.h"
#include "present_scenes.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

// A small portrait frame, 9 by 16 like the 1080 x 1920 design, so reading it back stays cheap.
constexpr glm::ivec2 kSize{270, 480};

// One offscreen view serves the whole suite, while each test gets its own RenderSystem attached to
// its own world. State left in the shared renderer can therefore outlive a test, but state in the
// system cannot.
class RenderSystemFrames : public testing_support::SceneFixture {
protected:
    // A missing GL context is not a failure here: the reason is kept in s_Skip, and SetUp then
    // skips each test with it.
    static void SetUpTestSuite() {
        std::string error;
        s_View = OffscreenView::Create(kSize, error);
        if (!s_View) s_Skip = "no GL context can be made here: " + error;
    }
    static void TearDownTestSuite() { s_View.reset(); }

    // GTEST_SKIP returns from SetUp at once, so in a skipped test `system` stays null. TearDown
    // still runs then, and resetting a null pointer does nothing.
    void SetUp() override {
        if (!s_View) GTEST_SKIP() << s_Skip;
        world.SetScreenSize(glm::vec2(s_View->Size()));
        system = std::make_unique<RenderSystem>(s_View->Renderer(), s_View->Size());
        system->Attach(world);
    }
    // The base teardown comes first, so it runs while the system attached to the world still
    // exists.
    void TearDown() override {
        SceneFixture::TearDown();
        system.reset();
    }

    MeshRenderer& MeshAt(std::string name, glm::vec3 position, GameObject* parent = nullptr) {
        GameObject& o = Make(std::move(name), parent);
        o.GetTransform().SetPosition(position);
        return Add<MeshRenderer>(o);
    }
    Camera& CameraLookingDownZ() {
        GameObject& o = Make("Camera");
        o.GetTransform().SetPosition({0, 0, -10});
        return Add<Camera>(o);
    }
    /// The pixel at screen point `p` (lower-left origin) of the last frame.
    static render::Color At(const render::Image& frame, glm::vec2 p) {
        // Image rows count from the top and screen points from the bottom, hence the flip. In a
        // frame 480 high, y 477 reads row 480 - 1 - 477 = 2, the third row from the top.
        return frame.At(static_cast<int>(p.x), frame.height - 1 - static_cast<int>(p.y));
    }

    static inline std::unique_ptr<OffscreenView> s_View;
    static inline std::string s_Skip;
    std::unique_ptr<RenderSystem> system;
};

// Five mesh renderers exist but only the ground and one caster are live. The three hidden ones
// also cast shadows, so if any of them leaked into the frame, the blob count would show it as well
// as the mesh count.
TEST_F(RenderSystemFrames, DrawsOnlyLiveMeshRenderers) {
    CameraLookingDownZ();
    MeshRenderer& ground = MeshAt("Ground", {0, -1, 0});
    ground.m_ReceiveShadow = true;
    ground.m_Scale = {20, 1, 20};
    MeshAt("Caster", {1, 0, 0}).m_CastShadow = true;
    MeshRenderer& disabled = MeshAt("Disabled", {2, 0, 0});
    MeshRenderer& inactive = MeshAt("Inactive", {3, 0, 0});
    GameObject& hiddenParent = Make("HiddenParent");
    MeshRenderer& underInactive = MeshAt("UnderInactive", {4, 0, 0}, &hiddenParent);
    for (MeshRenderer* m : {&disabled, &inactive, &underInactive})
        m->m_CastShadow = true;
    // Three separate ways of not being live: the component is off, its own object is inactive, or
    // only its parent is inactive.
    disabled.SetEnabled(false);
    inactive.GetGameObject().SetActive(false);
    hiddenParent.SetActive(false);

    Frames(1);
    const RenderStats& stats = system->LastStats();
    EXPECT_TRUE(stats.hadCamera);
    EXPECT_EQ(stats.meshRenderers, 2);
    EXPECT_EQ(stats.renderer.meshInstances, 2);
    // Only the live caster puts a shadow on the ground.
    EXPECT_EQ(stats.renderer.shadowBlobs, 1);

    // Switching the parent back on is enough to revive the child, which raises the count from 2 to
    // 3.
    hiddenParent.SetActive(true);
    Frames(1);
    EXPECT_EQ(system->LastStats().meshRenderers, 3);
}

TEST_F(RenderSystemFrames, DrawsLinesWithTwoPointsOrMoreAndTheFieldsParticles) {
    CameraLookingDownZ();
    LineRenderer& arc = Add<LineRenderer>(Make("Arc"));
    arc.m_Positions = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // A single point makes no segment, so this renderer must not count as a line.
    Add<LineRenderer>(Make("Dot")).m_Positions = {{0, 0, 0}};
    GameObject& effect = Make("Sparkle");
    // The object is inactive while the effect is added, so m_Count is already 9 when activation
    // starts the burst.
    effect.SetActive(false);
    Add<ParticleEffect>(effect).m_Count = 9;
    effect.SetActive(true);

    Frames(1);
    const RenderStats& stats = system->LastStats();
    EXPECT_EQ(stats.lines, 1);
    EXPECT_GT(stats.renderer.lineVertices, 0);
    EXPECT_EQ(stats.particles, 9);
    EXPECT_EQ(stats.renderer.particles, 9);

    world.LoadSceneNow("Next", [](Scene&) {});
    Frames(1);
    EXPECT_EQ(system->LastStats().particles, 0) << "a new scene starts without the old bursts";
}

// The lights differ in sky colour, so the colour in use tells which one won: red would mean the
// disabled light was taken, blue that a later one replaced the first live one.
TEST_F(RenderSystemFrames, LightsTheFrameWithTheFirstLiveLight) {
    CameraLookingDownZ();
    Light& off = Add<Light>(Make("Off"));
    off.m_SkyTop = {1, 0, 0, 1};
    off.SetEnabled(false);
    Light& on = Add<Light>(Make("On"));
    on.m_SkyTop = {0, 1, 0, 1};
    // A pitch of 90 degrees turns the forward axis straight down, which is the -1 in y expected
    // below.
    on.GetTransform().SetEulerAngles({90, 0, 0});
    Add<Light>(Make("Later")).m_SkyTop = {0, 0, 1, 1};

    Frames(1);
    const render::Lighting& used = s_View->Renderer().GetLighting();
    EXPECT_EQ(used.skyTop, (render::Color{0, 1, 0, 1}));
    EXPECT_NEAR(used.lightDirection.y, -1.0f, 1e-5f) << "it shines along its forward axis";
}

// Notes each call with the viewport it was given and draws one rectangle, so the UI quad count
// equals the number of overlays drawn. The log is borrowed and must outlive the overlay.
struct Recording : RenderOverlay {
    std::vector<std::string>* log;
    std::string name;
    Recording(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void DrawOverlay(World&, render::Renderer& r, glm::ivec2 viewport) override {
        log->push_back(name + "@" + std::to_string(viewport.x) + "x" + std::to_string(viewport.y));
        r.DrawRect({0, 0, 10, 10}, render::Color::Hex(0xFFFFFF));
    }
};

TEST_F(RenderSystemFrames, OverlaysDrawInOrderEvenWithoutACamera) {
    std::vector<std::string> log;
    Recording canvas(&log, "canvas"), card(&log, "card");
    system->AddOverlay(&canvas);
    system->AddOverlay(&card);
    // Adding an overlay again neither draws it twice nor moves it behind the card: two frames give
    // canvas, card, canvas, card.
    system->AddOverlay(&canvas);
    Add<MeshRenderer>(Make("Unseen"));

    LogCapture capture;
    Frames(2);
    const std::string size = "@" + std::to_string(kSize.x) + "x" + std::to_string(kSize.y);
    EXPECT_EQ(log, (std::vector<std::string>{"canvas" + size, "card" + size, "canvas" + size,
                                             "card" + size}));
    EXPECT_FALSE(system->LastStats().hadCamera);
    EXPECT_EQ(system->LastStats().meshRenderers, 0);
    EXPECT_EQ(system->LastStats().renderer.uiQuads, 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no live camera"));

    system->RemoveOverlay(&canvas);
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"card" + size}));
}

TEST_F(RenderSystemFrames, TheDemoSceneShowsSkyAboveAndALitRunnerInTheMiddle) {
    auto source = present_scenes::SourceTreeScenes();
    world.SetSceneSource(source.get());
    ASSERT_TRUE(world.LoadSceneNow("Demo"))
        << (source->LastErrors().empty() ? std::string("?") : source->LastErrors()[0].ToString());
    Frames(15);
    EXPECT_GT(system->LastStats().meshRenderers, 60);
    EXPECT_GT(system->LastStats().particles, 0) << "the sparkle and the confetti play";

    const render::Image frame = s_View->Renderer().ReadFrame();
    std::string error;
    const auto png = std::filesystem::path(testing::TempDir()) / "demo_scene.png";
    EXPECT_TRUE(SaveScreenshot(s_View->Renderer(), png, error)) << error;

    // The sky along the top: bright and blue.
    for (float x : {0.1f, 0.5f, 0.9f}) {
        // Three pixels below the top edge, at columns 27, 135 and 243. Blue must lead red by a
        // margin, so a plain white or grey background does not pass.
        const render::Color sky = At(frame, {kSize.x * x, kSize.y - 3.0f});
        EXPECT_GT(sky.b, sky.r + 0.15f) << "x " << x;
        EXPECT_GT(sky.b, 0.6f) << "x " << x;
    }
    // The player's red cap where the camera sees it, lit (bright, not shadowed).
    const Camera* camera = Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    const Transform& head = scene().FindObject("Player/Hips/Torso/Head")->GetTransform();
    // The point is given in the head's own space, so it follows whatever pose the runner has after
    // 15 frames.
    const glm::vec3 cap = camera->WorldToScreenPoint(head.TransformPoint({0, 0.43f, 0}));
    // Together the two checks keep the cap in the middle half of the picture, between 120 and 360
    // of 480.
    EXPECT_GT(cap.y, kSize.y * 0.25f);
    EXPECT_LT(cap.y, kSize.y * 0.75f);
    int red = 0;
    // Offsets -4, -2, 0, 2 and 4 in both directions give 25 samples. Asking for 15 of them leaves
    // room for edges and shading.
    for (int dx = -4; dx <= 4; dx += 2)
        for (int dy = -4; dy <= 4; dy += 2) {
            const render::Color c = At(frame, {cap.x + dx, cap.y + dy});
            // Strong red marks the lit side, and blue above green separates the cap's red from
            // orange, where green is the larger of the two.
            if (c.r > 0.7f && c.g < 0.5f && c.b < 0.62f && c.b > c.g) ++red;
        }
    EXPECT_GE(red, 15) << "of 25 pixels around the cap at " << cap.x << "," << cap.y
                       << " (picture: " << png.string() << ")";
}

}  // namespace
}  // namespace engine
