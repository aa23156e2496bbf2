/*
 * Checks easing curves on their own and then tweens running in a world, frame by frame. A test
 * creates a tween through the world's tween manager, advances 0.02 s frames past or just short of
 * its duration, and compares the target with the expected value. The shake tests compare against a
 * resting position or an unshaken twin, because a shake must leave no trace on the motion below
 * it. The rest cover completion, killing, delays and unscaled time.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "support/scene_fixture.h"

namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number from 0, so OutBounce has to remain the last enumerator; one added
    // after it would go untested.
    for (int e = 0; e <= static_cast<int>(engine::Ease::OutBounce); ++e) {
        const auto ease = static_cast<engine::Ease>(e);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        EXPECT_EQ(engine::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::Evaluate(ease, 1.0f), 1.0f);
        // Progress outside 0 to 1 is clamped, so a frame that runs past the end cannot push a
        // value beyond its target.
        EXPECT_EQ(engine::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(engine::Evaluate(ease, 1.5f), 1.0f);
        EXPECT_EQ(engine::ParseEase(engine::EaseName(ease)), ease);
    }
    // Shapes that matter to the game: back-out overshoots, sine in-out is symmetric.
    EXPECT_GT(engine::Evaluate(engine::Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(engine::Evaluate(engine::Ease::InBack, 0.2f), 0.0f);
    EXPECT_NEAR(engine::Evaluate(engine::Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    // Names are matched with their case, and an unknown one gives an empty result.
    EXPECT_FALSE(engine::ParseEase("outback").has_value());
}

using TweenTest = testing_support::SceneFixture;

TEST_F(TweenTest, MovesLandExactlyOnTheirTargetAndCompleteOnce) {
    auto& o = Make("O");
    o.GetTransform().SetPosition({1, 2, 3});
    int completed = 0;
    world.GetTweens()
        .Move(o.GetTransform(), {10, 20, 30}, 0.5f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([&] { ++completed; });
    auto& s = Make("S");
    world.GetTweens().Scale(s.GetTransform(), {0, 0, 0}, 0.3f).SetEase(engine::Ease::InBack);
    auto& x = Make("X");
    x.GetTransform().SetPosition({0, 5, 7});
    // Only x is driven, so y and z must still be 5 and 7 at the end.
    world.GetTweens().MoveX(x.GetTransform(), -3.0f, 0.2f);
    // Ten frames are 0.2 s, short of the 0.5 s move. Twenty more bring the total to 0.6 s, past
    // all three tweens.
    Frames(10);
    EXPECT_EQ(completed, 0);
    Frames(20);
    // Compared exactly: OutBack overshoots on its way, yet the final position must be the target
    // with no rounding left over.
    EXPECT_EQ(o.GetTransform().Position(), glm::vec3(10, 20, 30));
    EXPECT_EQ(s.GetTransform().LocalScale(), glm::vec3(0, 0, 0));
    EXPECT_EQ(x.GetTransform().Position(), glm::vec3(-3, 5, 7));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world.GetTweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, RotationTakesTheShortWayToTheEulerTarget) {
    auto& o = Make("O");
    o.GetTransform().SetEulerAngles({0, 350, 0});
    world.GetTweens().Rotate(o.GetTransform(), {0, 10, 0}, 1.0f).SetEase(engine::Ease::Linear);
    Frames(10);
    // A fifth of the way along the 20-degree short arc, not of the 340-degree long one.
    EXPECT_NEAR(o.GetTransform().EulerAngles().y, 354.0f, 0.05f);
    // Fifty frames in all make up the full second. The angle crosses from 360 to 0 on the way and
    // is read back as 10.
    Frames(40);
    EXPECT_NEAR(o.GetTransform().EulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenTest, ShakeReturnsHomeStaysWithinStrengthAndIsSeeded) {
    auto run = [this](std::uint64_t seed) {
        // Seeded again for each run, because the generator belongs to the world and would
        // otherwise carry on from where the first run left it.
        world.GetRandom().Seed(seed);
        auto& o = Make("Cam");
        o.GetTransform().SetLocalPosition({0, 10, -5});
        world.GetTweens().ShakePosition(o.GetTransform(), 0.5f, glm::vec3(0.5f), 10, 90.0f, false,
                                        true);
        std::vector<glm::vec3> path;
        float maxOffset = 0;
        // 25 frames of 0.02 s cover the 0.5 s duration exactly, so the last entry in the path is
        // the return home.
        for (int i = 0; i < 25; ++i) {
            Frames(1);
            path.push_back(o.GetTransform().LocalPosition());
            maxOffset = std::max(maxOffset, glm::length(path.back() - glm::vec3(0, 10, -5)));
        }
        EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(0, 10, -5));
        EXPECT_GT(maxOffset, 0.05f);
        // A strength of 0.5 on each of three axes allows a diagonal of 0.5 times the root of 3,
        // about 0.866. The small extra is for rounding.
        EXPECT_LE(maxOffset, 0.5f * std::sqrt(3.0f) + 1e-4f);
        return path;
    };
    // Compares the positions of every frame exactly, so two shakes with the same seed must match
    // all the way and not just in where they end.
    EXPECT_EQ(run(7), run(7));
}

// What else moves a transform while it shakes.
enum class Mover { MoveMadeFirst, MoveMadeAfterTheShake, GameWritesEachFrame };

class ShakeOverAMoveTest : public testing_support::SceneFixture,
                           public ::testing::WithParamInterface<Mover> {};

TEST_P(ShakeOverAMoveTest, TheShakeRidesOnTheMoveAndEndsWhereTheMoveIs) {
    const Mover mover = GetParam();
    engine::TweenManager& tweens = world.GetTweens();
    // The same move without a shake shows where the shaken one would be.
    auto& plain = Make("Plain");
    auto& shaken = Make("Shaken");
    const glm::vec3 from{0, 10, -5};
    const glm::vec3 to{0, 4, 20};
    for (engine::GameObject* o : {&plain, &shaken})
        o->GetTransform().SetPosition(from);
    auto move = [&](engine::GameObject& o) {
        // When the game writes the position itself no tween is made, and the loop below moves both
        // objects instead.
        if (mover != Mover::GameWritesEachFrame)
            tweens.Move(o.GetTransform(), to, 1.5f).SetEase(engine::Ease::InOutSine);
    };
    move(plain);
    // The move is created either before or after the shake, since the result must not depend on
    // which of the two tweens the manager got first.
    if (mover == Mover::MoveMadeFirst) move(shaken);
    tweens.ShakePosition(shaken.GetTransform(), 0.5f, glm::vec3(0.5f), 10, 90.0f, false, true);
    if (mover == Mover::MoveMadeAfterTheShake) move(shaken);

    float widest = 0.0f;
    for (int frame = 1; frame <= 100; ++frame) {
        if (mover == Mover::GameWritesEachFrame) {
            // A straight line over the 100 frames: frame 50 puts both objects at (0, 7, 7.5).
            const glm::vec3 at = from + (to - from) * (static_cast<float>(frame) / 100.0f);
            // Both objects get the same position before the frame runs, so whatever differs
            // afterwards was added by the shake.
            plain.GetTransform().SetPosition(at);
            shaken.GetTransform().SetPosition(at);
        }
        Frames(1);
        const glm::vec3 off = shaken.GetTransform().Position() - plain.GetTransform().Position();
        // The 0.5 s shake ends at frame 25, while the 1.5 s move goes on to frame 75. The offset
        // must therefore be exactly zero during the rest of the move as well as after it.
        if (frame < 25) {
            // The move keeps x at 0 from start to end, so sideways distance can come only from the
            // shake.
            widest = std::max(widest, std::abs(off.x));
            EXPECT_LE(glm::length(off), 0.5f * std::sqrt(3.0f) + 1e-4f) << "frame " << frame;
        } else {
            EXPECT_EQ(off, glm::vec3(0.0f)) << "frame " << frame << ", after the shake";
        }
    }
    EXPECT_GT(widest, 0.1f) << "the shake shows sideways while the rig moves";
    if (mover != Mover::GameWritesEachFrame) {
        EXPECT_EQ(shaken.GetTransform().Position(), to);
    }
}

// Supplies the suffix of each test's name. The return after the switch is reached only by a value
// outside the enum.
std::string MoverName(const ::testing::TestParamInfo<Mover>& info) {
    switch (info.param) {
        case Mover::MoveMadeFirst:
            return "MoveMadeFirst";
        case Mover::MoveMadeAfterTheShake:
            return "MoveMadeAfterTheShake";
        case Mover::GameWritesEachFrame:
            return "GameWritesEachFrame";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Movers, ShakeOverAMoveTest,
                         ::testing::Values(Mover::MoveMadeFirst, Mover::MoveMadeAfterTheShake,
                                           Mover::GameWritesEachFrame),
                         MoverName);

TEST_F(TweenTest, AShakeBegunDuringAnotherReplacesItAndBothReturnHome) {
    auto& o = Make("Cam");
    o.GetTransform().SetLocalPosition({0, 10, -5});
    int completed = 0;
    world.GetTweens().ShakePosition(o.GetTransform(), 0.5f, glm::vec3(0.5f)).OnComplete([&] {
        ++completed;
    });
    // At 0.2 s the first shake is under way and the object is off its resting place, which the
    // next line confirms.
    Frames(10);
    ASSERT_NE(o.GetTransform().LocalPosition(), glm::vec3(0, 10, -5));
    // Must take over the first shake's resting place. Using the displaced position as home would
    // leave the object off by that offset for good.
    world.GetTweens().ShakePosition(o.GetTransform(), 0.5f, glm::vec3(0.5f));
    EXPECT_EQ(world.GetTweens().ActiveCount(), 1u);
    Frames(40);
    EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(0, 10, -5));
    EXPECT_EQ(completed, 0) << "the replaced shake never completes";
}

TEST_F(TweenTest, TweenDiesSilentlyWithItsTargetAndKillCanComplete) {
    auto& o = Make("O");
    bool called = false;
    world.GetTweens().Move(o.GetTransform(), {1, 1, 1}, 1.0f).OnComplete([&] { called = true; });
    scene().Destroy(o);
    // 60 frames are 1.2 s, longer than the move, so a tween that had survived its target would
    // have completed by now.
    Frames(60);
    EXPECT_FALSE(called);
    EXPECT_EQ(world.GetTweens().ActiveCount(), 0u);

    auto& p = Make("P");
    // Axis 1 is y, as the position check below shows.
    auto h = world.GetTweens().MoveLocalAxis(p.GetTransform(), 1, 4.0f, 1.0f).OnComplete([&] {
        called = true;
    });
    // Passing true jumps to the end value and runs the completion callback at once, with no frame
    // in between.
    h.Kill(true);
    EXPECT_TRUE(called);
    EXPECT_EQ(p.GetTransform().LocalPosition().y, 4.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, InterfaceElementsMoveAndZeroDurationFinishesOnTheNextUpdate) {
    auto& o = Make("Button");
    auto& rect = Add<engine::RectTransform>(o);
    rect.m_AnchoredPosition = {100, 0};
    world.GetTweens().MoveAnchored(rect, {-50, 20}, 0.0f).SetDelay(0.1f);
    // Four frames are 0.08 s, still inside the 0.1 s delay. Six are 0.12 s, and with no duration
    // to cover the element goes straight to its target.
    Frames(4);
    EXPECT_EQ(rect.m_AnchoredPosition, glm::vec2(100, 0));
    Frames(2);
    EXPECT_EQ(rect.m_AnchoredPosition, glm::vec2(-50, 20));
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    auto& o = Make("O");
    float value = 0;
    // At scale 0 game time stands still, so a tween on scaled time would never leave its start
    // value.
    world.GetClock().SetTimeScale(0.0f);
    world.GetTweens()
        .Value(o.GetTransform(), 0.0f, 1.0f, 0.2f, [&](float v) { value = v; })
        .SetUnscaled();
    // Ten frames give 0.2 s of unscaled time, the whole duration.
    Frames(10);
    EXPECT_EQ(value, 1.0f);
}

}  // namespace
