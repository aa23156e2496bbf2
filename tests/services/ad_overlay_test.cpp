// The ad stand-in's interstitial covers the interface: it takes every press, a tap on its close
// button closes it and a tap on the card clicks it; it is drawn as a card with the app's picture.

#include "services/ad_overlay.h"

#include <gmock/gmock.h>

#include "engine/present/ui/canvas_drawing.h"
#include "engine/present/ui/ui_fixture.h"
#include "services/services.h"
#include "support/world_services.h"

namespace ui_test {
namespace {

using services::AdShowRequest;
using testing::ElementsAre;
using testing::IsEmpty;

/// Parts whose ad stand-in presents as in a window, ready at once and with no cap.
services::Services::Parts WindowAdParts(services::ServiceCalls& calls) {
    services::LocalAdOptions options;
    options.presentation = services::AdPresentation::Window;
    options.initializationSeconds = 0.0;
    options.firstLevelWithInterstitial = 1;
    options.minSecondsBetweenInterstitials = 0.0;
    return testing_support::RecordingParts(calls, options);
}

class AdOverlay : public UiFixture {
protected:
    AdOverlay() {
        world.SetService<engine::ModalOverlay>(&overlay);

        request->clicked.Add([this](const std::string&) { log.push_back("ad:clicked"); });
        request->hidden.Add([this](const std::string&) { log.push_back("ad:hidden"); });
        // A full-screen button under the ad, as the win screen's next-level button might be.
        engine::GameObject& root = MakeCanvas(scene(), "Canvas").GetGameObject();
        MakeButton(root, "Next", At({0.0f, 0.0f}, {1080.0f, 1920.0f}), MakeTarget("Next"));
        Frames(1);
    }

    void ShowAd() {
        ads->ShowInterstitial(request, 4);
        ASSERT_TRUE(ads->IsInterstitialShowing());
    }
    services::AdOverlayLayout Layout() const { return services::AdOverlayLayout::For(Screen()); }

    services::AdOverlay overlay{world};

    services::ServiceCalls calls;
    testing_support::WorldServices services{world, WindowAdParts(calls)};
    services::LocalAdMediation* ads = services->LocalAds();
    AdShowRequest request = AdShowRequest::Create();
};

TEST_F(AdOverlay, SwallowsPressesAndClosesOnTheX) {
    ShowAd();
    const glm::vec2 card = Layout().card.Center();
    Tap(card);
    EXPECT_TRUE(ads->IsInterstitialShowing());
    EXPECT_TRUE(engine::IsPointerOverUi(world));
    Tap(Layout().close.Center());
    EXPECT_FALSE(ads->IsInterstitialShowing());
    // With the ad gone, the same tap reaches the button again.
    Tap(card);
    EXPECT_THAT(log, ElementsAre("ad:clicked", "ad:hidden", "Next:Down", "Next:Up", "Next:Click"));
}

TEST_F(AdOverlay, ATapMustStartAndEndOnTheSamePartOfTheAd) {
    ShowAd();
    Press(Layout().close.Center());
    MoveTo(Layout().card.Center());
    Release(Layout().card.Center());
    Press(Layout().card.Center());
    Release(Layout().close.Center());
    EXPECT_TRUE(ads->IsInterstitialShowing());
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(AdOverlay, TheDimmedBackdropTakesPressesButDoesNothing) {
    ShowAd();
    Tap({4.0f, 4.0f});
    EXPECT_TRUE(ads->IsInterstitialShowing());
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(AdOverlay, AnAdThatComesUpDuringAPressEndsItWithoutAClick) {
    Press(Layout().card.Center());
    ShowAd();
    Release(Layout().card.Center());
    EXPECT_TRUE(ads->IsInterstitialShowing());
    EXPECT_THAT(log, ElementsAre("Next:Down", "Next:Up"));
}

// A click leaves the ad up, as the stand-in has it, but the player sees it land: the install
// button presses in under the finger, then says the store is opening for a moment.
TEST_F(AdOverlay, AClickPressesTheInstallButtonInAndSaysTheStoreIsOpening) {
    ShowAd();
    const glm::vec2 install = Layout().install.Center();
    EXPECT_FALSE(overlay.State().pressed);
    Press(install);
    EXPECT_TRUE(overlay.State().pressed);
    EXPECT_FALSE(overlay.State().opening);
    Release(install);
    EXPECT_FALSE(overlay.State().pressed);
    EXPECT_TRUE(overlay.State().opening);
    EXPECT_TRUE(ads->IsInterstitialShowing());
    EXPECT_THAT(log, ElementsAre("ad:clicked"));

    const double clickedAt = ads->Now();
    ads->Update(clickedAt + services::AdOverlay::kOpeningSeconds * 0.5);
    EXPECT_TRUE(overlay.State().opening);
    ads->Update(clickedAt + services::AdOverlay::kOpeningSeconds + 0.1);
    EXPECT_FALSE(overlay.State().opening) << "the answer stayed on the button";

    // Neither the backdrop nor the close button presses the install button in.
    for (glm::vec2 p : {glm::vec2(4.0f, 4.0f), Layout().close.Center()}) {
        Press(p);
        EXPECT_FALSE(overlay.State().pressed);
        Release(p);
    }
    EXPECT_FALSE(ads->IsInterstitialShowing());
    EXPECT_FALSE(overlay.State().opening);
}

struct ScreenShape {
    const char* name;
    glm::vec2 pixels;
};

const ScreenShape kShapes[] = {
    {"Phone1080x1920", {1080, 1920}},   {"TallPhone1080x2520", {1080, 2520}},
    {"SmallPhone450x800", {450, 800}},  {"Square1000x1000", {1000, 1000}},
    {"Landscape1280x720", {1280, 720}}, {"Wide2400x1080", {2400, 1080}},
    {"Tablet2048x1536", {2048, 1536}},
};

void PrintTo(const ScreenShape& s, std::ostream* os) {
    *os << s.name;
}

class AdCardShapes : public ::testing::TestWithParam<ScreenShape> {};

bool Overlap(const engine::render::Rect& a, const engine::render::Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

bool Inside(const engine::render::Rect& inner, const engine::render::Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.Max().x <= outer.Max().x + 0.01f && inner.Max().y <= outer.Max().y + 0.01f;
}

TEST_P(AdCardShapes, TheCloseButtonSitsInsideTheCardInItsTopCorner) {
    const glm::vec2 screen = GetParam().pixels;
    const auto layout = services::AdOverlayLayout::For(screen);
    EXPECT_EQ(layout.At(layout.close.Center()), services::AdOverlayLayout::Region::Close);
    EXPECT_TRUE(Inside(layout.close, layout.card));
    EXPECT_GT(layout.close.Max().y, screen.y * 0.85f);
    EXPECT_GE(layout.close.width, std::min(screen.x, screen.y) * 0.1f);  // thumb-sized
}

// A landscape screen used to stretch the picture into a strip four times wider than tall.
TEST_P(AdCardShapes, ThePictureKeepsItsShapeAndNothingLiesOverIt) {
    const auto layout = services::AdOverlayLayout::For(GetParam().pixels);
    for (float aspect : {1.2f, 0.8f, 2.0f}) {
        SCOPED_TRACE(aspect);
        const engine::render::Rect picture = layout.Picture(aspect);
        EXPECT_NEAR(picture.width / picture.height, aspect, aspect * 0.005f);
        EXPECT_TRUE(Inside(picture, layout.pictureArea));
        // As large as the area lets it be: it fills the area one way.
        EXPECT_TRUE(std::abs(picture.width - layout.pictureArea.width) < 0.01f ||
                    std::abs(picture.height - layout.pictureArea.height) < 0.01f);
    }
    const engine::render::Rect picture = layout.Picture(1.2f);
    EXPECT_GT(picture.width * picture.height, layout.card.width * layout.card.height * 0.15f)
        << "a thumbnail, not a picture";
    EXPECT_TRUE(Inside(layout.pictureArea, layout.card));
    EXPECT_TRUE(Inside(layout.install, layout.card));
    EXPECT_FALSE(Overlap(layout.install, layout.pictureArea));
    EXPECT_FALSE(Overlap(layout.install, layout.close));
    EXPECT_FALSE(Overlap(layout.close, layout.pictureArea));
    for (glm::vec2 text : {layout.label, layout.headline, layout.tagline}) {
        EXPECT_FALSE(layout.pictureArea.Contains(text));
        EXPECT_TRUE(layout.card.Contains(text));
    }
    EXPECT_GT(layout.textWidth, layout.card.width * 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AdCardShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

using AdCardDrawing = CanvasDrawing;

TEST_F(AdCardDrawing, TheInterstitialCoversTheInterface) {
    services::ServiceCalls calls;
    const testing_support::WorldServices services(world, WindowAdParts(calls));
    services::LocalAdMediation* local = services->LocalAds();
    services::AdOverlay ad(world);
    world.SetService<engine::ModalOverlay>(&ad);

    MakePanel(MakeCanvas(scene(), "Canvas", 100).GetGameObject(), "Red", At({0, 0}, {1080, 1920}),
              {1, 0, 0, 1});
    const auto request = services::AdShowRequest::Create();
    local->ShowInterstitial(request, 3);
    const Image shown = Draw();
    // The card is white where the picture is not (just under the "Advertisement" line), the
    // margin around it is the interface dimmed, and the close button is dark on the card.
    const glm::vec2 k = glm::vec2(shown.width, shown.height);
    const auto at = [&](glm::vec2 p) {
        return shown.At(static_cast<int>(p.x), shown.height - 1 - static_cast<int>(p.y));
    };
    const auto layout = services::AdOverlayLayout::For(k);
    const Color margin = at({2.0f, k.y * 0.5f});
    EXPECT_LT(margin.r, 0.5f);
    EXPECT_GT(margin.r, margin.g + 0.1f);
    EXPECT_TRUE(IsWhite(at({layout.card.x + 6.0f, layout.card.Center().y})));
    const Color close = at(layout.close.Center() + glm::vec2(layout.close.width * 0.3f, 0.0f));
    EXPECT_LT(close.r + close.g + close.b, 1.0f);

    // The app's picture is drawn into a frame on the card, and only there.
    engine::render::Rect frame;
    ad = services::AdOverlay(world, {.headline = "Game",
                                     .tagline = "Play it",
                                     .picture = [&](engine::render::Renderer& r,
                                                    const engine::render::Rect& f, float corner) {
                                         frame = f;
                                         r.DrawRect(f, Color::Hex(0x00FF00), corner);
                                     }});
    const Image pictured = Draw();
    ASSERT_GT(frame.width, 0.0f);
    EXPECT_NEAR(frame.width / frame.height, 1.2f, 0.01f) << "the picture was stretched";
    EXPECT_GE(frame.x, layout.card.x);
    EXPECT_LE(frame.Max().x, layout.card.Max().x);
    EXPECT_GE(frame.y, layout.card.y);
    EXPECT_LE(frame.Max().y, layout.card.Max().y);
    const auto pixel = [&](glm::vec2 p) {
        return pictured.At(static_cast<int>(p.x), pictured.height - 1 - static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(pixel(frame.Center()), Color::Hex(0x00FF00)));
    EXPECT_TRUE(IsWhite(pixel({layout.card.x + 6.0f, layout.card.Center().y})));

    // Pressed in, the install button darkens under the finger.
    const glm::vec2 side{layout.install.x + layout.install.width * 0.1f, layout.install.Center().y};
    const Color up = pixel(side);
    ad.Press(layout.install.Center(), k);
    const Image pressed = Draw();
    const Color down =
        pressed.At(static_cast<int>(side.x), pressed.height - 1 - static_cast<int>(side.y));
    EXPECT_LT(down.g, up.g - 0.05f) << "the press did not show";

    local->CloseInterstitial();
    EXPECT_TRUE(Near(AtCanvas(Draw(), {540, 960}), Color::Hex(0xFF0000)));
}

}  // namespace
}  // namespace ui_test
