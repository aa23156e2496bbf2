/*
 * Checks that NearestName picks the known name closest to a mistyped one, and gives an empty
 * result when nothing is close enough or nothing is known. Each case is a row of data run through
 * the same single comparison.
 */
#include "engine/scenefile/nearest_name.h"

#include <gtest/gtest.h>

namespace {

using engine::scenefile::NearestName;

struct NearestCase {
    const char* name;
    const char* typed;
    std::vector<std::string_view> known;
    const char* expected;  // "" when no suggestion should be made
};

class NearestNameTest : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestNameTest, SuggestsOnlyASlipOfAKnownName) {
    const NearestCase& c = GetParam();
    EXPECT_EQ(NearestName(c.typed, c.known), c.expected);
}

// The views point at string literals, which last as long as the program, so the copies of this
// list held by the cases stay valid.
const std::vector<std::string_view> kComponents = {"Light", "MeshRenderer", "Rigidbody",
                                                   "BoxCollider", "SphereCollider"};

// "Lihgt" has one pair of neighbours swapped and is still recognised, while "Lgith" has two. "m_B"
// is one letter away from both known names, so their order decides.
INSTANTIATE_TEST_SUITE_P(
    Slips, NearestNameTest,
    testing::Values(NearestCase{"LetterDropped", "Rigidbdy", kComponents, "Rigidbody"},
                    NearestCase{"LetterAdded", "MeshRenderrer", kComponents, "MeshRenderer"},
                    NearestCase{"NeighboursSwapped", "Lihgt", kComponents, "Light"},
                    NearestCase{"LetterCaseAside", "boxcollider", kComponents, "BoxCollider"},
                    NearestCase{"ClosestOfTwoNear", "SphereColider", kComponents, "SphereCollider"},
                    NearestCase{"TooFarFromAny", "Camera", kComponents, ""},
                    // Two slips in a five-letter name is a third of it and more: another word.
                    NearestCase{"TwoSlipsInAShortName", "Lgith", kComponents, ""},
                    NearestCase{"NothingKnown", "Light", {}, ""},
                    NearestCase{"TieGoesToTheFirstListed", "m_B", {"m_A", "m_C"}, "m_A"}),
    [](const testing::TestParamInfo<NearestCase>& param) { return param.param.name; });

}  // namespace
