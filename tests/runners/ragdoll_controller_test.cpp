/*
 * Checks that a model switches between animated and limp as one unit. The fixture builds a capsule
 * runner whose model carries an animator, two limbs with bodies and a body-less prop collider,
 * then runs a frame. ExpectLimp compares the whole set against one flag, so a test flips
 * EnableRagdoll and checks both directions. Later cases destroy a limb or leave the whole-body
 * collider unset.
 */
#include "runners/ragdoll_controller.h"

#include "runner_fixture.h"

namespace runners_test {
namespace {

class RagdollTest : public RunnerFixture {
protected:
    RagdollTest() {
        MakeManager(GameState::PreStart);
        Floor();
        runner = &Runner({0, 1.2f, 0});
        whole = runner->GetComponent<engine::CapsuleCollider>();
        model = &Make("Model", runner);
        animator =
            &testing_support::AddAnimator(*model, testing_support::AddRunnerStatesRig(*model));
        for (const char* name : {"Arm", "Leg"}) {
            engine::GameObject& limb = Make(name, model);
            limb.GetTransform().SetPosition({0.3f, 1.0f, 0});
            Add<engine::SphereCollider>(limb).m_Radius = 0.15f;
            limbs.push_back(&Add<engine::Rigidbody>(limb));
        }
        // Not a limb: a prop of another kind placed inside the model.
        engine::GameObject& prop = Make("Prop", model);
        // The prop gets a collider but no Rigidbody, which is why the test counts two rigid bodies
        // and three colliders.
        propCollider = &Add<engine::BoxCollider>(prop);
        ragdoll = &Add<game::RagdollController>(*model);
        ragdoll->m_ParentCollider = whole;
        Frames(1);
    }

    // The animator and the runner's capsule are on exactly when the limb and prop colliders are
    // off, and limbs are kinematic while animated.
    void ExpectLimp(bool limp) {
        EXPECT_EQ(animator->IsEnabled(), !limp);
        EXPECT_EQ(whole->IsEnabled(), !limp);
        for (engine::Rigidbody* limb : limbs) {
            EXPECT_EQ(limb->IsKinematic(), !limp) << limb->GetGameObject().Name();
            EXPECT_EQ(limb->GetComponent<engine::SphereCollider>()->IsEnabled(), limp);
        }
        EXPECT_EQ(propCollider->IsEnabled(), limp);
    }

    engine::GameObject* runner = nullptr;
    engine::GameObject* model = nullptr;
    engine::CapsuleCollider* whole = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<engine::Rigidbody*> limbs;
    engine::BoxCollider* propCollider = nullptr;
    game::RagdollController* ragdoll = nullptr;
};

TEST_F(RagdollTest, StartsAnimatedAndSwitchesEveryColliderOfTheModelBothWays) {
    EXPECT_EQ(ragdoll->m_RagRigids.size(), 2u);
    EXPECT_EQ(ragdoll->m_Colliders.size(), 3u);
    ExpectLimp(false);
    // The limb centre starts at y = 1.0 with radius 0.15 above a floor at 0, so it can drop about
    // 0.85 before resting; the 0.5 asked for stays below that.
    const float held = limbs[0]->GetTransform().Position().y;
    ragdoll->EnableRagdoll(true);
    ExpectLimp(true);
    Seconds(0.5);  // limp limbs fall on their own
    EXPECT_LT(limbs[0]->GetTransform().Position().y, held - 0.5f);
    ragdoll->EnableRagdoll(false);
    ExpectLimp(false);
}

TEST_F(RagdollTest, LimbsDestroyedMeanwhileAreSkipped) {
    // limbs[1] dangles from here on, so the checks below touch only limbs[0].
    scene().Destroy(limbs[1]->GetGameObject());
    Frames(1);
    ragdoll->EnableRagdoll(true);
    EXPECT_FALSE(limbs[0]->IsKinematic());
    EXPECT_FALSE(animator->IsEnabled());
}

TEST_F(RunnerFixture, WithoutAWholeBodyColliderTheModelStillSwitches) {
    engine::GameObject& model = Make("Model");
    auto& animator =
        testing_support::AddAnimator(model, testing_support::AddRunnerStatesRig(model));
    auto& ragdoll = Add<game::RagdollController>(model);
    Frames(1);
    ragdoll.EnableRagdoll(true);
    EXPECT_FALSE(animator.IsEnabled());
}

}  // namespace
}  // namespace runners_test
