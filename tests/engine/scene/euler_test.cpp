/*
 * Checks the conversion between Euler angles in degrees and quaternions, along with the angle
 * helpers. A table of cases goes through EulerToQuat and QuatToEuler and is compared both as
 * angles and as rotations, while separate tests pin the order of the axes and the wrapping of
 * angles.
 */
#include "engine/scene/euler.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

// The two triples differ only by whole turns: -10 reads back as 350, and 370 as 10.
struct EulerCase {
    glm::vec3 in;
    glm::vec3 readBack;
};

class EulerRoundTrip : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
    const auto& c = GetParam();
    const glm::vec3 out = engine::QuatToEuler(engine::EulerToQuat(c.in));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(out[i], 0.0f);
        EXPECT_LT(out[i], 360.0f);
    }
    // Compare as rotations too: different angle triples may name the same rotation.
    const glm::quat a = engine::EulerToQuat(c.in), b = engine::EulerToQuat(out);
    // A quaternion and its negative are the same rotation, so a dot product of -1 is as good a
    // match as 1; hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    EXPECT_NEAR(out.x, c.readBack.x, 1e-3f);
    EXPECT_NEAR(out.y, c.readBack.y, 1e-3f);
    EXPECT_NEAR(out.z, c.readBack.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTrip,
    testing::Values(EulerCase{{-10, 0, 0}, {350, 0, 0}}, EulerCase{{10, 0, 0}, {10, 0, 0}},
                    EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 45, 60}, {30, 45, 60}},
                    EulerCase{{-45, -90, 0}, {315, 270, 0}}, EulerCase{{0, 370, 0}, {0, 10, 0}},
                    EulerCase{{80, 200, 300}, {80, 200, 300}},
                    EulerCase{{0, 0, -30}, {0, 0, 330}}));

TEST(EulerOrder, ZIsAppliedFirstThenXThenY) {
    // z 90 turns +x to +y; x 90 then turns +y to +z; y 90 then turns +z to +x.
    const glm::vec3 v = engine::EulerToQuat({90, 90, 90}) * glm::vec3(1, 0, 0);
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
    // With no y turn the vector stops one step earlier: +x goes to +y, then to +z.
    const glm::vec3 w = engine::EulerToQuat({90, 0, 90}) * glm::vec3(1, 0, 0);
    EXPECT_NEAR(w.z, 1.0f, 1e-5f);
}

TEST(EulerWrap, WrapsAndSignedDelta) {
    EXPECT_FLOAT_EQ(engine::WrapDegrees360(-10.0f), 350.0f);
    EXPECT_FLOAT_EQ(engine::WrapDegrees360(720.0f), 0.0f);
    // Adding 360 to so small a negative rounds to exactly 360 in float, which lies outside the
    // half-open range, so the result has to be 0.
    EXPECT_FLOAT_EQ(engine::WrapDegrees360(-1e-7f), 0.0f);
    // The delta takes the short way across the wrap: 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(engine::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(engine::DeltaAngle(10.0f, 350.0f), -20.0f);
}

}  // namespace
