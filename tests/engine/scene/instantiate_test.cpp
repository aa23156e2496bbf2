/*
 * Checks what Scene::Instantiate carries from a source object to its copy: placement, tag, layer,
 * children, component values and references. References into the copied hierarchy must move to the
 * copy's own objects, while those to outside objects stay. Recorder components show when the
 * copy's hooks run, both for an inactive source and for a copy given a world position.
 */
#include <gmock/gmock.h>

#include "support/recorder.h"
#include "support/scene_fixture.h"

namespace {

/// A component that points at a child of its own object and at an outside object.
class Linker : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Linker";
    // Only the three reference fields are described here. The first test still expects m_Value to
    // be 7 in the copy, so copying must also carry members that are not described.
    static void Describe(engine::TypeBuilder<Linker>& t) {
        t.Field("m_Inner", &Linker::m_Inner)
            .Field("m_Outer", &Linker::m_Outer)
            .Field("m_List", &Linker::m_List);
    }
    engine::Ref<engine::Transform> m_Inner;
    engine::Ref<engine::GameObject> m_Outer;
    std::vector<engine::Ref<engine::GameObject>> m_List;
    int m_Value = 0;
};

class InstantiateTest : public testing_support::SceneFixture {
protected:
    std::vector<std::string> log;
};

TEST_F(InstantiateTest, CopyKeepsLocalPlacementUnderTheNewParentAndRemapsInnerReferences) {
    auto& outside = Make("Outside");
    auto& source = scene().CreateTemplate("Hoop");
    source.GetTransform().SetLocalPosition({1, 2, 3});
    source.SetTag("Hoop");
    source.SetLayer(4);
    auto& ring = scene().CreateObject("Ring", &source.GetTransform());
    auto& link = *source.AddComponent<Linker>();
    link.m_Inner = &ring.GetTransform();
    link.m_Outer = &outside;
    link.m_List = {&ring, &outside};
    link.m_Value = 7;

    auto& parent = Make("Track");
    parent.GetTransform().SetPosition({0, 0, 100});
    auto& copy = scene().Instantiate(source, &parent.GetTransform());

    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_FALSE(source.ActiveInHierarchy());
    EXPECT_EQ(copy.Tag(), "Hoop");
    EXPECT_EQ(copy.Layer(), 4);
    EXPECT_EQ(copy.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // The local position is kept rather than the world one, so the parent's z of 100 is added to
    // the local 3, giving 103.
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(1, 2, 103));
    auto* copiedLink = copy.GetComponent<Linker>();
    ASSERT_NE(copiedLink, nullptr);
    EXPECT_EQ(copiedLink->m_Value, 7);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(copiedLink->m_Inner.Get(), copy.GetTransform().GetChild(0));
    EXPECT_EQ(copiedLink->m_Outer.Get(), &outside);
    // Each list element is judged by itself: the ring becomes the copy's own child, while the
    // outside object stays the same in the same list.
    EXPECT_EQ(copiedLink->m_List[0].Get(), &copy.GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(copiedLink->m_List[1].Get(), &outside);
}

TEST_F(InstantiateTest, CopyOfAnInactiveSourceStaysInactiveAndGetsNoHooks) {
    auto& source = Make("S");
    source.SetActive(false);
    testing_support::Recorder::s_NextLog = &log;
    Add<testing_support::Recorder>(source);
    // With the static cleared before the copy is made, the copy's recorder can write to this log
    // only through what it takes over from the source's recorder.
    testing_support::Recorder::s_NextLog = nullptr;
    auto& copy = scene().Instantiate(source);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(log.empty());
    copy.SetActive(true);
    EXPECT_THAT(log, testing::ElementsAre("r:OnCreate", "r:OnEnable"));
}

TEST_F(InstantiateTest, WorldPlacementIsSetBeforeTheCopysHooksRun) {
    // Starts at a value the expected position does not contain, so the test also fails if the hook
    // never runs.
    glm::vec3 seen{-1};
    auto& source = scene().CreateTemplate("T");
    testing_support::Recorder::s_NextLog = nullptr;
    auto& rec = *source.AddComponent<testing_support::Recorder>();
    rec.actionHook = "OnCreate";
    // The action is set on the template, whose own hooks do not run while it is inactive; it is
    // the copy that runs it, writing to the local through the captured reference.
    rec.action = [&](testing_support::Recorder& r) { seen = r.GetTransform().Position(); };
    scene().Instantiate(source, glm::vec3(4, 5, 6), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(seen, glm::vec3(4, 5, 6));
}

}  // namespace
