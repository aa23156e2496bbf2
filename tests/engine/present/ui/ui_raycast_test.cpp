// Which element a press lands on when elements overlap: front to back, as they are drawn.

#include "engine/present/ui/ui_raycast.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/scene_fixture.h"
#include "ui_scene.h"

namespace ui_test {
namespace {

// The default 1080 x 1920 screen matches the design, so canvas units are pixels here and the
// screen's centre is (540, 960).
constexpr glm::vec2 kMiddle{540.0f, 960.0f};

// Needs a canvas named "Canvas" in the scene, as TwoSquares makes; the lookup is not checked.
engine::GameObject& Root(engine::Scene& scene) {
    return *scene.FindObject("Canvas");
}

/// Two 300 x 300 squares, B drawn after A and overlapping its right half.
void TwoSquares(engine::Scene& scene) {
    // A covers x from 390 to 690 and B from 540 to 840, both with y from 810 to 1110. They share x
    // from 540 to 690.
    engine::GameObject& root = MakeCanvas(scene, "Canvas").GetGameObject();
    MakePanel(root, "A", At({0.0f, 0.0f}, {300.0f, 300.0f}));
    MakePanel(root, "B", At({150.0f, 0.0f}, {300.0f, 300.0f}));
}

engine::GameObject& B(engine::Scene& scene) {
    return *scene.FindObject("Canvas/B");
}

// Each case builds its own scene and names the one element expected at a point given in screen
// pixels from the lower left.
struct HitCase {
    const char* name;
    std::function<void(engine::Scene&)> build;
    glm::vec2 point;
    /// The name of the element hit; empty for none.
    std::string hit;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<HitCase> HitCases() {
    // The point (640, 960) lies in both squares, so whatever takes B out of play should leave A as
    // the hit.
    const glm::vec2 overlap = kMiddle + glm::vec2(100.0f, 0.0f);
    // The first three cases probe x = 640, 420 and 340 on the middle row: in both squares, in A
    // alone, and left of A's edge at 390.
    return {
        {"LaterSiblingCoversEarlier", TwoSquares, overlap, "B"},
        {"EarlierSiblingWhereItAloneLies", TwoSquares, kMiddle - glm::vec2(120.0f, 0.0f), "A"},
        {"NothingBesideThem", TwoSquares, kMiddle - glm::vec2(200.0f, 0.0f), ""},
        {"InactiveElementIsNotHit",
         [](engine::Scene& s) {
             TwoSquares(s);
             B(s).SetActive(false);
         },
         overlap, "A"},
        {"InactiveParentHidesItsChildren",
         [](engine::Scene& s) {
             TwoSquares(s);
             // Inner is centred at x = 790, exactly where the press lands. A ends at 690, so with
             // B inactive nothing is left to hit.
             MakePanel(B(s), "Inner", At({100.0f, 0.0f}, {100.0f, 100.0f}));
             B(s).SetActive(false);
         },
         kMiddle + glm::vec2(250.0f, 0.0f), ""},
        {"ZeroScaleElementIsNotHit",  // hidden by the menu's shrink, still active
         [](engine::Scene& s) {
             TwoSquares(s);
             B(s).GetTransform().SetLocalScale(glm::vec3(0.0f));
         },
         overlap, "A"},
        {"ZeroScaleElementIsNotHitAtItsPivot",
         [](engine::Scene& s) {
             TwoSquares(s);
             // The point (690, 960) is where the shrunken B collapses to, and also A's right edge.
             // Expecting A shows that an edge counts as inside.
             B(s).GetTransform().SetLocalScale(glm::vec3(0.0f));
         },
         kMiddle + glm::vec2(150.0f, 0.0f), "A"},
        {"HalfScaleShrinksTheHitArea",
         [](engine::Scene& s) {
             TwoSquares(s);
             // Half size leaves B with x from 615 to 765, so the press at 550 reaches A. At full
             // size B would start at 540 and take it.
             B(s).GetTransform().SetLocalScale(glm::vec3(0.5f, 0.5f, 1.0f));
         },
         overlap - glm::vec2(90.0f, 0.0f), "A"},
        {"ImageThatIsNoRaycastTargetLetsThePressThrough",
         [](engine::Scene& s) {
             TwoSquares(s);
             // The image is still drawn here; only its part in hit testing is switched off.
             B(s).GetComponent<engine::Image>()->m_RaycastTarget = false;
         },
         overlap, "A"},
        {"DisabledImageLetsThePressThrough",
         [](engine::Scene& s) {
             TwoSquares(s);
             B(s).GetComponent<engine::Image>()->SetEnabled(false);
         },
         overlap, "A"},
        {"LabelWithoutImageLetsThePressThrough",
         [](engine::Scene& s) {
             TwoSquares(s);
             // The label is the last child and covers the point, with x from 440 to 840, but text
             // alone does not take a press, so B below it does.
             AddLabel(MakeElement(Root(s), "Label", At({100.0f, 0.0f}, {400.0f, 200.0f})), "Hi");
         },
         overlap, "B"},
        {"ChildCoversItsParent",
         [](engine::Scene& s) {
             engine::GameObject& root = MakeCanvas(s, "Canvas").GetGameObject();
             auto& parent = MakePanel(root, "Parent", At({0.0f, 0.0f}, {600.0f, 600.0f}));
             // The child lies wholly inside its parent and is drawn after it, so it wins where
             // both are hit.
             MakePanel(parent.GetGameObject(), "Child", At({0.0f, 0.0f}, {100.0f, 100.0f}));
         },
         kMiddle, "Child"},
        {"ChildOutsideItsParentIsStillHit",
         [](engine::Scene& s) {
             engine::GameObject& root = MakeCanvas(s, "Canvas").GetGameObject();
             auto& parent = MakePanel(root, "Parent", At({0.0f, 0.0f}, {100.0f, 100.0f}));
             // The parent ends at x = 590 while the child spans 790 to 890: a parent's rectangle
             // does not clip the hit area of its children.
             MakePanel(parent.GetGameObject(), "Child", At({300.0f, 0.0f}, {100.0f, 100.0f}));
         },
         kMiddle + glm::vec2(300.0f, 0.0f), "Child"},
        {"ChildMovesWithItsParent",
         [](engine::Scene& s) {
             engine::GameObject& root = MakeCanvas(s, "Canvas").GetGameObject();
             // The parent's centre is at (240, 1460), and the child's zero offset is measured from
             // there, not from the canvas.
             auto& parent = MakePanel(root, "Parent", At({-300.0f, 500.0f}, {300.0f, 300.0f}));
             MakePanel(parent.GetGameObject(), "Child", At({0.0f, 0.0f}, {100.0f, 100.0f}));
         },
         kMiddle + glm::vec2(-300.0f, 500.0f), "Child"},
        {"HigherSortedCanvasWinsThoughMadeFirst",
         [](engine::Scene& s) {
             // Made first, so hierarchy order alone would put it underneath; the sort order of 2
             // must outweigh that.
             MakePanel(MakeCanvas(s, "Top", 2).GetGameObject(), "OnTop", At({0.0f, 0.0f}));
             MakePanel(MakeCanvas(s, "Low", 0).GetGameObject(), "Below", At({0.0f, 0.0f}));
         },
         kMiddle, "OnTop"},
        {"EqualSortedCanvasesStackInHierarchyOrder",
         [](engine::Scene& s) {
             // With equal sort orders the canvas made later is in front, the same rule the drawing
             // follows.
             MakePanel(MakeCanvas(s, "First", 1).GetGameObject(), "Earlier", At({0.0f, 0.0f}));
             MakePanel(MakeCanvas(s, "Second", 1).GetGameObject(), "Later", At({0.0f, 0.0f}));
         },
         kMiddle, "Later"},
        {"DisabledCanvasIsNotHit",
         [](engine::Scene& s) {
             MakePanel(MakeCanvas(s, "Low", 0).GetGameObject(), "Below", At({0.0f, 0.0f}));
             engine::Canvas& top = MakeCanvas(s, "Top", 5);
             MakePanel(top.GetGameObject(), "OnTop", At({0.0f, 0.0f}));
             // Its sort order of 5 would win if the canvas were enabled, so the press must fall
             // through to the lower canvas.
             top.SetEnabled(false);
         },
         kMiddle, "Below"},
        {"RotatedBarIsHitAlongItsLength",
         [](engine::Scene& s) {
             engine::GameObject& root = MakeCanvas(s, "Canvas").GetGameObject();
             auto& bar = MakePanel(root, "Bar", At({0.0f, 0.0f}, {800.0f, 60.0f}));
             // The point is about 283 units from the centre along the turned bar, within its half
             // length of 400. An unturned bar reaches only 30 units up and would be missed.
             bar.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
         },
         kMiddle + glm::vec2(200.0f, 200.0f), "Bar"},
        {"RotatedBarIsNotHitInTheCornersOfItsBounds",
         [](engine::Scene& s) {
             engine::GameObject& root = MakeCanvas(s, "Canvas").GetGameObject();
             auto& bar = MakePanel(root, "Bar", At({0.0f, 0.0f}, {800.0f, 60.0f}));
             // This point is about 283 units off the bar's axis, far beyond its half thickness of
             // 30. The upright bounds of the turned bar reach about 304 units each way, so a test
             // against those alone would wrongly hit.
             bar.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
         },
         kMiddle + glm::vec2(200.0f, -200.0f), ""},
    };
}

class UiRaycast : public testing_support::SceneFixture,
                  public testing::WithParamInterface<HitCase> {};

TEST_P(UiRaycast, FindsTheTopmostElementThatTakesPresses) {
    // No frame is run between building and casting, so the raycaster has to see the scene as it
    // stands.
    GetParam().build(scene());
    engine::UiRaycaster raycaster;
    const engine::UiHit hit = raycaster.Raycast(scene(), GetParam().point);
    // A miss is turned into an empty name, which is how the cases spell "nothing hit".
    EXPECT_EQ(hit ? hit.element->GetGameObject().Name() : std::string(), GetParam().hit);
    if (hit) {
        // The reported canvas must be the one that holds the element, which matters when several
        // canvases overlap.
        EXPECT_EQ(hit.canvas, hit.element->GetGameObject().GetComponentInParent<engine::Canvas>());
    }
}

// The case names become test names, so each must be unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(Overlaps, UiRaycast, testing::ValuesIn(HitCases()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace ui_test
