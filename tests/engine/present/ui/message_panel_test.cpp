// The panel that shows a scene's reload errors: wrapping long lines to the screen, and drawing
// over the top of the picture only while it has something to say.

#include "engine/present/ui/message_panel.h"

#include <gmock/gmock.h>

#include "engine/present/offscreen_view.h"
#include "engine/present/render_system.h"
#include "engine/world/world.h"

namespace ui_test {
namespace {

using engine::MessagePanel;
using testing::ElementsAre;
using testing::ElementsAreArray;

// One unit per character, so widths read as character counts.
float Characters(std::string_view s) {
    // Skips UTF-8 continuation bytes, those of the form 10xxxxxx. The two-byte letter C3 A9 counts
    // once: C3 is counted and A9 is not.
    float n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

TEST(MessagePanelWrap, BreaksAtSpacesAndInsideWordsOnlyWhenTheyAreTooLong) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> pieces;
    };
    // With a width of 16, "scenes/L.json:5:" fits exactly, and "Player: tag:" takes 12 but would
    // need 20 with the next word. Spaces at a break are dropped. A piece holds at least one
    // character even when that is too wide, so wrapping still ends, and empty text gives no
    // pieces.
    const Case cases[] = {
        {"fits", "a short line", 20, {"a short line"}},
        {"exactly fits", "abc def", 7, {"abc def"}},
        {"at spaces",
         "scenes/L.json:5: Player: tag: unknown",
         16,
         {"scenes/L.json:5:", "Player: tag:", "unknown"}},
        {"runs of spaces", "one   two", 3, {"one", "two"}},
        {"long word",
         "prefabs/FinishLine.prefab.json:12:",
         10,
         {"prefabs/Fi", "nishLine.p", "refab.json", ":12:"}},
        {"long word after a short one", "at abcdefgh", 4, {"at", "abcd", "efgh"}},
        {"whole characters", "\xc3\xa9\xc3\xa9\xc3\xa9", 2, {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
        {"narrower than a character", "ab", 0.5f, {"a", "b"}},
        {"empty", "", 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The measuring function is passed in, so wrapping is tested without a font or a GL
        // context.
        EXPECT_THAT(MessagePanel::Wrap(c.text, c.width, Characters), ElementsAreArray(c.pieces));
    }
}

TEST(MessagePanelDrawing, CoversTheTopOfThePictureOnlyWhileShowing) {
    std::string error;
    auto view = engine::OffscreenView::Create({180, 320}, error);
    if (!view) GTEST_SKIP() << "no GL context can be created here: " << error;
    engine::World world;
    // The scene holds nothing, so the frames differ only by what the panel draws.
    world.LoadSceneNow("Empty", [](engine::Scene&) {});
    engine::RenderSystem render(view->Renderer(), view->Size());
    MessagePanel panel;
    render.AddOverlay(&panel);
    auto draw = [&] {
        render.DrawFrame(world);
        return view->Renderer().ReadFrame();
    };
    // Drawn with the panel attached but not yet shown, so this is also the baseline for a silent
    // panel.
    const engine::render::Image sky = draw();

    std::vector<std::string> lines(3, "scenes/Level1.scene.json:12: Player: tag: unknown tag");
    panel.Show("Level1 not reloaded: 3 errors", lines);
    const engine::render::Image shown = draw();
    // Samples the middle column at one row. The summed channel difference must pass 0.2, so small
    // rounding does not count as a change.
    auto differs = [&](int y) {
        const auto a = sky.At(90, y), b = shown.At(90, y);
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.2f;
    };
    // Row 0 is the top of the image and 319 its last row.
    EXPECT_TRUE(differs(4)) << "the panel starts at the top";
    EXPECT_FALSE(differs(319)) << "the bottom of the picture stays the game's";

    panel.Hide();
    const engine::render::Image hidden = draw();
    // Exact equality, with no tolerance: the same renderer draws the same empty scene, so a hidden
    // panel must leave no trace.
    EXPECT_EQ(hidden.pixels, sky.pixels);
}

}  // namespace
}  // namespace ui_test
