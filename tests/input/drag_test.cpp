#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/present/camera.h"
#include "engine/present/ui/collider_press_system.h"
#include "input/drag_and_drop.h"
#include "input/hold_and_drag.h"
#include "input/touch_fixture.h"

namespace input_test {
namespace {

using Script = engine::ScriptedInput;

/// A 100 x 200 screen and a perspective camera at z = -10 looking down the track: at depth d a
/// pixel covers 2 d tan(30 deg) / 200 world units.
class DragTest : public TouchFixture {
protected:
    DragTest() : presses(world) {
        input.SetScreen({100, 200}, {100, 200});
        world.SetScreenSize({100, 200});
        engine::GameObject& eye = Make("Main Camera");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0, 0, -10});
        camera = &Add<engine::Camera>(eye);
    }

    static float UnitsPerPixel(float depth) {
        return 2.0f * depth * std::tan(glm::radians(30.0f)) / 200.0f;
    }
    /// A one-unit box at `at`.
    engine::GameObject& Crate(glm::vec3 at) {
        engine::GameObject& o = Make("Crate");
        o.GetTransform().SetPosition(at);
        Add<engine::BoxCollider>(o).m_Size = glm::vec3(1.0f);
        return o;
    }
    /// Where `world` shows on the screen, normalised.
    glm::vec2 OnScreen(glm::vec3 worldPoint) const {
        const glm::vec3 s = camera->WorldToScreenPoint(worldPoint);
        return {s.x / 100.0f, s.y / 200.0f};
    }

    engine::ColliderPressSystem presses;
    engine::Camera* camera = nullptr;
};

TEST_F(DragTest, GrabbingOffCentreDoesNotJumpAndThenFollowsThePointer) {
    engine::GameObject& crate = Crate({1, 1, 0});
    auto& drag = Add<game::HoldAndDrag>(crate);
    // Grabbed 20 pixels right of and above the screen's centre, up and right of the crate's
    // centre; then 20 pixels right and 10 down. Pointer positions are whole pixels.
    Script script;
    script.PointerDown(0.105, {0.7f, 0.6f}).PointerMove(0.185, {0.9f, 0.55f});
    Play(std::move(script));

    Frames(8);  // pressed in frame 6, dragged in frames 7 and 8 with the pointer where it was
    const float pixel = UnitsPerPixel(10);
    EXPECT_NEAR(drag.ZCoord(), 10.0f, 1e-4f);
    EXPECT_NEAR(drag.Offset().x, 1.0f - 20 * pixel, 1e-4f);
    EXPECT_NEAR(drag.Offset().y, 1.0f - 20 * pixel, 1e-4f);
    const glm::vec3 held = crate.GetTransform().Position();
    EXPECT_NEAR(held.x, 1.0f, 1e-4f);
    EXPECT_NEAR(held.y, 1.0f, 1e-4f);

    Frames(3);
    const glm::vec3 p = crate.GetTransform().Position();
    EXPECT_NEAR(p.x, 1.0f + 20 * pixel, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f - 10 * pixel, 1e-4f);
    EXPECT_EQ(p.z, 0.0f);
}

struct DepthCase {
    const char* name;
    bool holdAndDrag;
    float expectedZ;
};

class DragDepthTest : public DragTest, public ::testing::WithParamInterface<DepthCase> {};

// The crate starts at z = 0 and is pushed to z = 2 after its first frame.
const DepthCase kDepths[] = {
    {"HoldAndDragReturnsToItsStartingZ", true, 0.0f},
    {"DragAndDropKeepsTheZItHas", false, 2.0f},
};

TEST_P(DragDepthTest, ThePointersDepthIsIgnored) {
    engine::GameObject& crate = Crate({0, 0, 0});
    if (GetParam().holdAndDrag)
        Add<game::HoldAndDrag>(crate);
    else
        Add<game::DragAndDrop>(crate);
    Frames(1);
    crate.GetTransform().SetPosition({0, 0, 2});

    const glm::vec2 grab = OnScreen({0, 0, 2});
    Script script;
    script.PointerDown(0.105, grab).PointerMove(0.145, grab + glm::vec2(0.1f, 0.0f));
    Play(std::move(script));
    Frames(10);
    // Pressed at depth 12: ten pixels there, whichever z the crate is put at.
    const glm::vec3 p = crate.GetTransform().Position();
    EXPECT_NEAR(p.x, 10 * UnitsPerPixel(12), 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_EQ(p.z, GetParam().expectedZ);
}

INSTANTIATE_TEST_SUITE_P(Depths, DragDepthTest, ::testing::ValuesIn(kDepths),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(DragTest, APressBesideTheColliderDoesNothing) {
    engine::GameObject& crate = Crate({1, 1, 0});
    Add<game::HoldAndDrag>(crate);
    Add<game::DragAndDrop>(crate);
    Script script;
    script.PointerDrag(0.105, OnScreen({-2, -2, 0}), OnScreen({1, 1, 0}), 0.2);
    Play(std::move(script));
    Frames(20);
    EXPECT_EQ(crate.GetTransform().Position(), glm::vec3(1, 1, 0));
}

struct GlideCase {
    const char* name;
    float lerp;
    /// Fraction of the way home after the release frame and after one more.
    float afterRelease, afterNext;
};

class ReturnGlideTest : public DragTest, public ::testing::WithParamInterface<GlideCase> {};

const GlideCase kGlides[] = {
    {"TenPercentOfWhatIsLeftEachFrame", 0.1f, 0.1f, 0.19f},
    {"OneSnapsBackAtOnce", 1.0f, 1.0f, 1.0f},
    {"MoreThanOneIsClampedToASnap", 3.0f, 1.0f, 1.0f},
    {"ZeroNeverReturns", 0.0f, 0.0f, 0.0f},
    {"NegativeIsClampedToNever", -0.5f, 0.0f, 0.0f},
};

TEST_P(ReturnGlideTest, GlidesBackOnlyOnceLetGoOf) {
    engine::GameObject& crate = Crate({1, 1, 0});
    auto& drag = Add<game::HoldAndDrag>(crate);
    drag.m_ReturnInitialPos = true;
    drag.m_ReturnLerpTime = GetParam().lerp;
    const glm::vec3 home{1, 1, 0};

    // Never released yet: pushed aside, it stays.
    Frames(1);
    crate.GetTransform().SetPosition({1, 2, 0});
    Frames(3);
    EXPECT_TRUE(drag.Holding());
    EXPECT_EQ(crate.GetTransform().Position(), glm::vec3(1, 2, 0));

    const glm::vec2 grab = OnScreen({1, 2, 0});
    Script script;
    script.PointerDown(0.105, grab)
        .PointerMove(0.145, grab + glm::vec2(-0.2f, 0.0f))
        .PointerUp(0.205);
    Play(std::move(script));
    Frames(6);  // up to the last held frame (10)
    const glm::vec3 dropped = crate.GetTransform().Position();
    ASSERT_GT(glm::distance(dropped, home), 1.0f);

    Frames(1);
    EXPECT_FALSE(drag.Holding());
    const glm::vec3 first = crate.GetTransform().Position();
    EXPECT_NEAR(glm::distance(first, dropped),
                GetParam().afterRelease * glm::distance(home, dropped), 1e-4f);
    Frames(1);
    const glm::vec3 second = crate.GetTransform().Position();
    EXPECT_NEAR(glm::distance(second, dropped), GetParam().afterNext * glm::distance(home, dropped),
                1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Glides, ReturnGlideTest, ::testing::ValuesIn(kGlides),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(DragTest, DragAndDropStaysWhereItIsDropped) {
    engine::GameObject& crate = Crate({0, 0, 0});
    Add<game::DragAndDrop>(crate);
    Script script;
    script.PointerDown(0.105, {0.5f, 0.5f}).PointerMove(0.145, {0.5f, 0.6f}).PointerUp(0.205);
    Play(std::move(script));
    Frames(12);
    const glm::vec3 dropped = crate.GetTransform().Position();
    EXPECT_NEAR(dropped.y, 20 * UnitsPerPixel(10), 1e-4f);
    Frames(10);
    EXPECT_EQ(crate.GetTransform().Position(), dropped);
}

}  // namespace
}  // namespace input_test
