/*
 * Checks two functions that settle how a frame is drawn: IsSoftwareRenderer, which judges a
 * renderer by its name string, and PlanDrawing, which turns a requested choice, the software flag,
 * the driver's sample limit and the viewport into a plan. The plan tests are a table: each
 * PlanCase row holds the inputs and the expected plan, and one parameterised body compares them
 * field by field. The software flag is given directly in the rows, so they do not depend on the
 * name check.
 */
#include "engine/render/drawing_plan.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

TEST(DrawingPlan, SoftwareRenderersAreToldByTheirName) {
    EXPECT_TRUE(IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(IsSoftwareRenderer("Google SwiftShader"));
    EXPECT_TRUE(IsSoftwareRenderer("softpipe"));
    EXPECT_FALSE(IsSoftwareRenderer("Mali-G78"));
    // A hardware driver's name can mention LLVM too, so that word alone must not count as
    // software.
    EXPECT_FALSE(IsSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
    EXPECT_FALSE(IsSoftwareRenderer(""));
}

// The name becomes part of the generated test's name, so it must be unique in the table and use
// only letters and digits.
struct PlanCase {
    const char* name;
    DrawingChoice choice;
    bool software;
    int maxSamples;
    glm::ivec2 viewport;
    DrawingPlan expected;
};

// Leaves shading at its default. The default pixel budget is 540 * 960 = 518400, exactly kPhone's
// area, so a software view of that size is not shrunk; kLarge has four times as many pixels, so
// each side halves.
DrawingChoice Asked(AntiAliasing aa, int samples = 4, int pixels = 540 * 960) {
    return {aa, samples, pixels};
}

class PlanDrawingTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanDrawingTest, ChoosesSamplesFilterAndSize) {
    const PlanCase& c = GetParam();
    const DrawingPlan plan = PlanDrawing(c.choice, c.software, c.maxSamples, c.viewport);
    EXPECT_EQ(plan.samples, c.expected.samples);
    EXPECT_EQ(plan.edgeFilter, c.expected.edgeFilter);
    EXPECT_EQ(plan.sceneSize, c.expected.sceneSize);
    EXPECT_EQ(plan.vertexShading, c.expected.vertexShading);
}

constexpr glm::ivec2 kPhone{540, 960};
constexpr glm::ivec2 kLarge{1080, 1920};

// Rows with {} take the default choice, which differs from Asked's defaults: in software at
// kLarge, {} keeps the full size while Asked's budget gives 540 x 960. Asking for 8 samples with a
// limit of 4 yields 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanDrawingTest,
    ::testing::Values(
        PlanCase{"GpuGetsFourSamplesAtFullSize", {}, false, 8, kLarge, {4, false, kLarge}},
        PlanCase{"SoftwareDrawsWithoutSamplesLitAtTheVertices",
                 {},
                 true,
                 8,
                 kLarge,
                 {0, false, kLarge, true}},
        PlanCase{"TheFilterWhenAsked",
                 Asked(AntiAliasing::EdgeFilter),
                 true,
                 8,
                 kPhone,
                 {0, true, kPhone, true}},
        // A quarter of the pixels: half the width and half the height, the same shape.
        PlanCase{"ALargeSoftwareViewDrawsItsSceneSmaller",
                 Asked(AntiAliasing::ByRenderer, 4, 540 * 960),
                 true,
                 8,
                 kLarge,
                 {0, false, {540, 960}, true}},
        PlanCase{"AGpuViewIsNeverMadeSmaller",
                 Asked(AntiAliasing::ByRenderer, 4, 540 * 960),
                 false,
                 8,
                 kLarge,
                 {4, false, kLarge}},
        PlanCase{"AskedSamplesHoldEvenInSoftware",
                 Asked(AntiAliasing::Multisample, 2),
                 true,
                 8,
                 kPhone,
                 {2, false, kPhone, true}},
        PlanCase{"SamplesStopAtTheDriversLimit",
                 Asked(AntiAliasing::Multisample, 8),
                 false,
                 4,
                 kPhone,
                 {4, false, kPhone}},
        PlanCase{"ADriverWithoutSamplesDrawsWithout", {}, false, 0, kPhone, {0, false, kPhone}},
        PlanCase{
            "NoneIsHardEdges", Asked(AntiAliasing::None), false, 8, kPhone, {0, false, kPhone}},
        PlanCase{"AnEmptyViewIsOnePixel", {}, true, 8, {0, 0}, {0, false, {1, 1}, true}},
        PlanCase{"PerPixelLightWhenAskedInSoftware",
                 {.shading = Shading::PerPixel},
                 true,
                 8,
                 kPhone,
                 {0, false, kPhone, false}},
        PlanCase{"VertexLightWhenAskedOnAGpu",
                 {.shading = Shading::PerVertex},
                 false,
                 8,
                 kPhone,
                 {4, false, kPhone, true}}),
    [](const ::testing::TestParamInfo<PlanCase>& param) { return param.param.name; });

}  // namespace
}  // namespace engine::render
