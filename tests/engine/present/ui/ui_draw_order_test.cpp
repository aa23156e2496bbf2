// The drawing order kept between frames must always equal one built afresh: each change below
// is one a stale cache would miss.

#include "engine/present/ui/ui_draw_order.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/scene_fixture.h"
#include "ui_scene.h"

namespace ui_test {
namespace {

/// "Canvas:Element+image+text" per element, canvases in drawing order.
std::vector<std::string> Describe(const engine::UiDrawOrder& order) {
    // Flattens the order to text, so two orders compare by content and sequence, not by addresses.
    // An element with neither image nor text still gets a line.
    std::vector<std::string> out;
    for (const auto& layer : order.Canvases()) {
        for (const auto& e : order.ElementsOf(layer)) {
            std::string line =
                layer.canvas->GetGameObject().Name() + ":" + e.rect->GetGameObject().Name();
            if (e.image) line += "+image";
            if (e.text) line += "+text";
            out.push_back(line);
        }
    }
    return out;
}

// The name also becomes the test's name, so it must be unique and made of letters and digits.
struct Change {
    const char* name;
    std::function<void(engine::Scene&)> apply;
};

// Found by GoogleTest through the argument's namespace; without it a failure would print the
// struct's raw bytes.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

// The path must lead to an existing object, since the result is dereferenced unchecked.
engine::GameObject& Get(engine::Scene& scene, const char* path) {
    return *scene.FindObject(path);
}

/// Two canvases of equal sort order, each with two panels; Front's second has a label.
void Build(engine::Scene& scene) {
    // Back is made first, so with equal sort orders Front is drawn over it until a change says
    // otherwise.
    for (const char* name : {"Back", "Front"}) {
        engine::GameObject& root = MakeCanvas(scene, name).GetGameObject();
        MakePanel(root, "P1", At({0.0f, 0.0f}));
        MakePanel(root, "P2", At({0.0f, 200.0f}));
    }
    AddLabel(*Get(scene, "Front/P2").GetComponent<engine::RectTransform>(), "HI");
}

class UiDrawOrderTest : public testing_support::SceneFixture,
                        public testing::WithParamInterface<Change> {};

TEST_P(UiDrawOrderTest, AKeptOrderFollowsEveryChange) {
    Build(scene());
    engine::UiDrawOrder kept;
    // Fills the cache before the change, so the later Refresh has something stale to detect.
    kept.Refresh(scene());
    Frames(1);
    // Copied out as text, because the second Refresh rewrites the kept order.
    const std::vector<std::string> before = Describe(kept);
    GetParam().apply(scene());
    // Destruction waits for the end of a frame, so the order is refreshed only after one has run.
    Frames(1);
    kept.Refresh(scene());
    engine::UiDrawOrder fresh;
    fresh.Refresh(scene());
    // The fresh order has no earlier state to reuse, which makes it the reference.
    EXPECT_EQ(Describe(kept), Describe(fresh));
    // Guards the test itself: a change with no visible effect would pass the comparison above even
    // with a stale cache.
    EXPECT_NE(Describe(kept), before) << "the change should show in the drawing order";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UiDrawOrderTest,
    testing::Values(
        Change{"SortOrderRaised",
               [](engine::Scene& s) {
                   // Lifts Back above Front, whose sort order is unchanged, so the canvases swap
                   // places.
                   Get(s, "Back").GetComponent<engine::Canvas>()->m_SortOrder = 5;
               }},
        Change{"ElementDeactivated", [](engine::Scene& s) { Get(s, "Back/P1").SetActive(false); }},
        Change{"ElementAdded",
               [](engine::Scene& s) {
                   MakePanel(Get(s, "Back"), "P3", At({0.0f, 400.0f}));
               }},
        Change{
            "ImageDestroyed",
            [](engine::Scene& s) { s.Destroy(*Get(s, "Front/P1").GetComponent<engine::Image>()); }},
        Change{"LabelAdded",
               [](engine::Scene& s) {
                   AddLabel(*Get(s, "Back/P2").GetComponent<engine::RectTransform>(), "NEW");
               }},
        Change{"CanvasDisabled",
               [](engine::Scene& s) {
                   // The canvas object and its panels stay active; only the component's enabled
                   // state changes.
                   Get(s, "Front").GetComponent<engine::Canvas>()->SetEnabled(false);
               }},
        Change{"ElementMovedToTheOtherCanvas",
               [](engine::Scene& s) {
                   // The element leaves one canvas's list and joins the end of the other's, so
                   // both lists must be rebuilt.
                   Get(s, "Back/P1").GetTransform().SetParent(&Get(s, "Front").GetTransform());
               }},
        Change{"CanvasMovedToTheEnd",
               [](engine::Scene& s) {
                   // Equal sort orders draw in hierarchy order: Back, now last, goes on top.
                   engine::Transform& back = Get(s, "Back").GetTransform();
                   // Going under Front and back out to the root puts Back after Front among the
                   // roots. Its parent ends as it began, so only the sibling order tells of the
                   // change.
                   back.SetParent(&Get(s, "Front").GetTransform());
                   back.SetParent(nullptr);
               }},
        Change{"ElementDestroyed", [](engine::Scene& s) { s.Destroy(Get(s, "Front/P2")); }}),
    [](const testing::TestParamInfo<Change>& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace ui_test
