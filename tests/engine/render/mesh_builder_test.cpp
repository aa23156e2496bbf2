#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <ostream>
#include <string>

namespace engine::render {
namespace {

struct MeshCase {
    MeshKind kind;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
    /// Enclosed volume for closed meshes; 0 for open ones (the plane).
    float volume;
    /// Faceting makes a curved mesh's volume a little smaller than the true shape's.
    float volumeTolerance;
};

void PrintTo(const MeshCase& c, std::ostream* os) {
    *os << kMeshKindNames[static_cast<size_t>(c.kind)];
}

float SignedVolume(const MeshData& mesh) {
    double volume = 0.0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3& c = mesh.vertices[mesh.indices[i + 2]].position;
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

constexpr float kPi = glm::pi<float>();

float RoundedBoxVolume(float r) {
    const float a = 1.0f - 2.0f * r;
    return a * a * a + 6.0f * a * a * r + 3.0f * kPi * a * r * r + 4.0f / 3.0f * kPi * r * r * r;
}

class BuiltInMesh : public ::testing::TestWithParam<MeshCase> {};

TEST_P(BuiltInMesh, IsAWellFormedTriangleList) {
    const MeshData mesh = BuildMesh(GetParam().kind);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::uint32_t index : mesh.indices)
        ASSERT_LT(index, mesh.vertices.size());
    for (const Vertex& v : mesh.vertices)
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

TEST_P(BuiltInMesh, TrianglesWindCounterClockwiseSeenFromWhereTheirNormalsPoint) {
    const MeshData mesh = BuildMesh(GetParam().kind);
    int checked = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue;
        ++checked;
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
            << "triangle " << i / 3 << " faces against its normals";
    }
    EXPECT_GT(checked, 0);
}

TEST_P(BuiltInMesh, HasTheDocumentedSizeAndEnclosesItsVolume) {
    const MeshCase& c = GetParam();
    const MeshData mesh = BuildMesh(c.kind);
    const Bounds b = mesh.ComputeBounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.min[axis], c.boundsMin[axis], 1e-3f) << "axis " << axis;
        EXPECT_NEAR(b.max[axis], c.boundsMax[axis], 1e-3f) << "axis " << axis;
    }
    // A hole or a flipped patch changes the enclosed volume, so this checks the mesh is closed.
    EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.volumeTolerance + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, BuiltInMesh,
    ::testing::Values(
        MeshCase{MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f, 1e-4f},
        // Core cube, face slabs, quarter-cylinder edges and eighth-sphere corners of radius r.
        MeshCase{MeshKind::RoundedBox,
                 {-0.5f, -0.5f, -0.5f},
                 {0.5f, 0.5f, 0.5f},
                 RoundedBoxVolume(0.08f),
                 0.01f},
        MeshCase{MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi / 6.0f, 0.03f},
        MeshCase{MeshKind::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi / 4.0f, 0.01f},
        MeshCase{MeshKind::Capsule,
                 {-0.5f, -1.0f, -0.5f},
                 {0.5f, 1.0f, 0.5f},
                 kPi / 4.0f + kPi / 6.0f,
                 0.03f},
        MeshCase{MeshKind::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi / 12.0f, 0.01f},
        MeshCase{MeshKind::Torus,
                 {-0.6f, -0.1f, -0.6f},
                 {0.6f, 0.1f, 0.6f},
                 2.0f * kPi* kPi * 0.5f * 0.01f,
                 0.05f},
        MeshCase{MeshKind::Ring,
                 {-0.66f, -0.16f, -0.66f},
                 {0.66f, 0.16f, 0.66f},
                 2.0f * kPi* kPi * 0.5f * 0.0256f,
                 0.05f},
        MeshCase{MeshKind::Plane, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, 0.0f, 0.0f}),
    [](const auto& paramInfo) {
        return std::string(kMeshKindNames[static_cast<size_t>(paramInfo.param.kind)]);
    });

TEST(MeshKindNames, EveryKindIsFoundByItsNameAndNothingElse) {
    for (size_t i = 0; i < kMeshKindNames.size(); ++i) {
        EXPECT_EQ(MeshKindFromName(kMeshKindNames[i]), static_cast<MeshKind>(i));
    }
    EXPECT_FALSE(MeshKindFromName("box"));
    EXPECT_FALSE(MeshKindFromName(""));
}

TEST(QuadMesh, FacesACameraLookingDownPlusZ) {
    const MeshData quad = BuildQuad();
    const Bounds b = quad.ComputeBounds();
    EXPECT_FLOAT_EQ(b.max.x - b.min.x, 1.0f);
    EXPECT_FLOAT_EQ(b.max.y - b.min.y, 1.0f);
    for (const Vertex& v : quad.vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

}  // namespace
}  // namespace engine::render
