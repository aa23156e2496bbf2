/*
 * Checks that camera components fit a camera's field of view, orthographic size and tilt to the
 * shape of the screen. Tests set the screen size on the shared world, put a camera and a fit on
 * one object, and read the projection or rotation back. HorizontalCamera writes to a camera
 * already present as soon as it is added; a later change of screen size, or a camera added after
 * it, takes effect in the next frame. Probe values written straight into the camera show whether a
 * fit ran again.
 */
#include <gtest/gtest.h>

#include <string>

#include "camera/camera_controller.h"
#include "camera/horizontal_camera.h"
#include "camera/wide_screen_fit.h"
#include "engine/present/camera.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "support/scene_fixture.h"

namespace camera_test {
namespace {

// Base of the plain tests and of both parameterized suites, so they share one world and one way to
// make a camera.
class ProjectionFitTest : public testing_support::SceneFixture {
protected:
    // The camera sits alone on a new object; tests reach that object through GetGameObject to put
    // the fit beside it.
    engine::Camera& MakeCamera() {
        engine::GameObject& object = Make("Camera");
        return Add<engine::Camera>(object);
    }
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct AspectCase {
    const char* name;
    glm::vec2 screen;
    float fieldOfView;
    float orthographicSize;
};

class HorizontalCameraTest : public ProjectionFitTest,
                             public ::testing::WithParamInterface<AspectCase> {};

// With the defaults, 60 degrees and 5 units across: fov = 2 atan(tan 30° / aspect).
const AspectCase kAspects[] = {
    {"PortraitHalf", {1000.0f, 2000.0f}, 98.2132f, 10.0f},
    {"Square", {1000.0f, 1000.0f}, 60.0f, 5.0f},
    {"LandscapeTwice", {2000.0f, 1000.0f}, 32.2042f, 2.5f},
};

TEST_P(HorizontalCameraTest, KeepsTheHorizontalOpening) {
    world.SetScreenSize(GetParam().screen);
    engine::Camera& camera = MakeCamera();
    auto& fit = Add<game::HorizontalCamera>(camera.GetGameObject());
    // No frame has run yet, so this is the fit made on adding. For PortraitHalf: tan 30° / 0.5 =
    // 1.1547, whose arctangent is 49.1066°, doubled 98.2132°.
    EXPECT_NEAR(camera.FieldOfView(), GetParam().fieldOfView, 1e-3f);
    // The half height is 5 / aspect: 5 / 0.5 = 10 and 5 / 2 = 2.5.
    EXPECT_NEAR(camera.OrthographicSize(), GetParam().orthographicSize, 1e-4f);
    EXPECT_FLOAT_EQ(fit.LastAspect(), GetParam().screen.x / GetParam().screen.y);
}

INSTANTIATE_TEST_SUITE_P(Aspects, HorizontalCameraTest, ::testing::ValuesIn(kAspects),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(ProjectionFitTest, RefitsOnlyInFramesWhereTheAspectChanged) {
    world.SetScreenSize({1000.0f, 2000.0f});
    engine::Camera& camera = MakeCamera();
    Add<game::HorizontalCamera>(camera.GetGameObject());
    // Lets the first frame pass before the probe value goes in, so that a fit made there cannot be
    // taken for a repeated one.
    Frames(1);
    // A value the fit would never write shows whether it ran again.
    camera.SetFieldOfView(1.0f);
    Frames(3);
    EXPECT_EQ(camera.FieldOfView(), 1.0f);

    // The aspect goes from 0.5 to 2, so the probe value must be gone after one frame.
    world.SetScreenSize({2000.0f, 1000.0f});
    Frames(1);
    EXPECT_NEAR(camera.FieldOfView(), 32.2042f, 1e-3f);
    EXPECT_NEAR(camera.OrthographicSize(), 2.5f, 1e-4f);
}

TEST_F(ProjectionFitTest, WritingTheHeldValueDoesNotRefit) {
    world.SetScreenSize({1000.0f, 2000.0f});
    engine::Camera& camera = MakeCamera();
    auto& fit = Add<game::HorizontalCamera>(camera.GetGameObject());
    camera.SetFieldOfView(1.0f);
    camera.SetOrthographicSize(1.0f);
    // 60 and 5 are the defaults the fit already holds, so both calls must leave the camera's probe
    // values of 1 alone.
    fit.SetFieldOfView(60.0f);
    fit.SetOrthographicSize(5.0f);
    EXPECT_EQ(camera.FieldOfView(), 1.0f);
    EXPECT_EQ(camera.OrthographicSize(), 1.0f);

    // A new value refits at once, without a frame: tan 45° / 0.5 = 2, so the result is 2 atan 2,
    // about 126.87°.
    fit.SetFieldOfView(90.0f);
    EXPECT_NEAR(camera.FieldOfView(), 2.0f * glm::degrees(std::atan(2.0f)), 1e-3f);
    fit.SetOrthographicSize(4.0f);
    EXPECT_NEAR(camera.OrthographicSize(), 8.0f, 1e-4f);
}

// The fit is added while the object has no camera, so it has to look for one again when the frame
// runs.
TEST_F(ProjectionFitTest, CameraAddedAfterTheFitIsFoundOnItsFirstFrame) {
    world.SetScreenSize({1000.0f, 2000.0f});
    engine::GameObject& object = Make("Camera");
    Add<game::HorizontalCamera>(object);
    engine::Camera& camera = Add<engine::Camera>(object);
    Frames(1);
    EXPECT_NEAR(camera.FieldOfView(), 98.2132f, 1e-3f);
}

struct EqualWidthCase {
    const char* name;
    bool equalWidth;
    float orthographicSize;
};

class CameraControllerTest : public ProjectionFitTest,
                             public ::testing::WithParamInterface<EqualWidthCase> {};

TEST_P(CameraControllerTest, FitsTheWidthOnceBeforeTheFirstFrame) {
    world.SetScreenSize({1000.0f, 2000.0f});
    engine::Camera& camera = MakeCamera();
    camera.m_Orthographic = true;
    // The switch is set after the component is added, which works because it is not acted on
    // before the first frame.
    Add<game::CameraController>(camera.GetGameObject()).m_EqualWidth = GetParam().equalWidth;
    EXPECT_EQ(camera.OrthographicSize(), 5.0f) << "nothing before the first frame";
    Frames(3);
    // With the switch on, 5 / 0.5 = 10; with it off, the camera keeps its 5.
    EXPECT_NEAR(camera.OrthographicSize(), GetParam().orthographicSize, 1e-5f);
    EXPECT_EQ(camera.FieldOfView(), 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Switch, CameraControllerTest,
                         ::testing::Values(EqualWidthCase{"EqualWidth", true, 10.0f},
                                           EqualWidthCase{"LeftAlone", false, 5.0f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The camera looks 30 degrees down; a wide view 62 tall reaches 31 below that, so it tilts 9 more
// to reach 40, and a phone's view, 89 tall, reaches 44 without a tilt.
TEST_F(ProjectionFitTest, AWideScreenTiltsTheCameraDownFromItsOwnRotationAndAPhoneDoesNot) {
    struct Case {
        glm::vec2 screen;
        float pitch;  ///< degrees down, as the camera ends up
    };
    world.SetScreenSize({540.0f, 960.0f});
    engine::Camera& camera = MakeCamera();
    engine::Transform& t = camera.GetTransform();
    t.SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
    // Taken before either fit is added, so the exact comparison below would show even a tiny
    // change of rotation.
    const glm::quat designed = t.LocalRotation();
    Add<game::HorizontalCamera>(camera.GetGameObject());
    auto& fit = Add<game::WideScreenFit>(camera.GetGameObject());
    // At 540 x 960 the aspect is 0.5625: tan 29° / 0.5625 = 0.985, so the view is 2 x 44.6 = 89
    // degrees tall.
    fit.m_PortraitFieldOfView = 58.0f;
    // At 1280 x 720 the same sum gives only about 35 degrees and at 2400 x 1080 less still, so
    // this minimum decides both and they share one pitch.
    fit.m_MinVerticalFieldOfView = 62.0f;
    fit.m_MinBelowAxis = 40.0f;
    Frames(1);
    EXPECT_EQ(t.LocalRotation(), designed) << "a phone moved the camera";
    // Back and forth, so a tilt that built on the last one would show.
    for (const Case& c : {Case{{1280.0f, 720.0f}, 39.0f}, Case{{2400.0f, 1080.0f}, 39.0f},
                          Case{{540.0f, 960.0f}, 30.0f}, Case{{1280.0f, 720.0f}, 39.0f}}) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        world.SetScreenSize(c.screen);
        Frames(1);
        EXPECT_NEAR(t.LocalEulerAngles().x, c.pitch, 0.05f);
        EXPECT_NEAR(t.LocalEulerAngles().y, 0.0f, 1e-3f);
        EXPECT_NEAR(t.LocalEulerAngles().z, 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace camera_test
