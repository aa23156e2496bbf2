#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

/// How far a point lies from the surface of a kind's true (curved) shape.
float DistanceToShape(MeshKind kind, glm::vec3 p) {
    const auto segment2 = [](glm::vec2 q, glm::vec2 a, glm::vec2 b) {
        const glm::vec2 ab = b - a;
        const float t = glm::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(q - (a + ab * t));
    };
    const glm::vec2 profile(glm::length(glm::vec2(p.x, p.z)), p.y);  // distance from y, height
    switch (kind) {
        case MeshKind::RoundedBox: {
            const float r = 0.08f;
            const glm::vec3 q = glm::abs(p) - glm::vec3(0.5f - r);
            const float outside = glm::length(glm::max(q, 0.0f));
            return std::abs(outside + std::min(std::max({q.x, q.y, q.z}), 0.0f) - r);
        }
        case MeshKind::Sphere:
            return std::abs(glm::length(p) - 0.5f);
        case MeshKind::Cylinder:
            return std::min({segment2(profile, {0.0f, 0.5f}, {0.5f, 0.5f}),
                             segment2(profile, {0.5f, 0.5f}, {0.5f, -0.5f}),
                             segment2(profile, {0.5f, -0.5f}, {0.0f, -0.5f})});
        case MeshKind::Capsule:
            return std::abs(glm::length(p - glm::vec3(0.0f, glm::clamp(p.y, -0.5f, 0.5f), 0.0f)) -
                            0.5f);
        case MeshKind::Cone:
            return std::min(segment2(profile, {0.0f, 0.5f}, {0.5f, -0.5f}),
                            segment2(profile, {0.5f, -0.5f}, {0.0f, -0.5f}));
        case MeshKind::Torus:
        case MeshKind::Ring: {
            const float tube = kind == MeshKind::Ring ? 0.16f : 0.1f;
            return std::abs(glm::length(profile - glm::vec2(0.5f, 0.0f)) - tube);
        }
        case MeshKind::Box: {
            const glm::vec3 q = glm::abs(p) - glm::vec3(0.5f);
            return std::abs(glm::length(glm::max(q, 0.0f)) +
                            std::min(std::max({q.x, q.y, q.z}), 0.0f));
        }
        case MeshKind::Plane:
        case MeshKind::Count:
            break;
    }
    return std::abs(p.y);
}

/// The farthest any point of the mesh's triangles (a grid over each) lies from the true shape.
float LargestStray(MeshKind kind, const MeshData& mesh) {
    constexpr int kSteps = 6;
    float largest = 0.0f;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3& c = mesh.vertices[mesh.indices[i + 2]].position;
        for (int u = 0; u <= kSteps; ++u) {
            for (int v = 0; u + v <= kSteps; ++v) {
                const float fu = static_cast<float>(u) / kSteps;
                const float fv = static_cast<float>(v) / kSteps;
                const glm::vec3 q = a + (b - a) * fu + (c - a) * fv;
                largest = std::max(largest, DistanceToShape(kind, q));
            }
        }
    }
    return largest;
}

int TriangleCount(const MeshData& mesh) {
    return static_cast<int>(mesh.indices.size() / 3);
}

TEST_P(BuiltInMesh, LevelsOfDetailStrayNoFurtherThanTheySayAndGetCheaper) {
    const MeshKind kind = GetParam().kind;
    const std::vector<MeshLevel> levels = BuildMeshLevels(kind);
    ASSERT_FALSE(levels.empty());
    // The finest is the mesh every other caller gets.
    const MeshData full = BuildMesh(kind);
    EXPECT_EQ(levels.front().data.indices, full.indices);
    EXPECT_EQ(levels.front().data.vertices.size(), full.vertices.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const MeshLevel& level = levels[i];
        const float stray = LargestStray(kind, level.data);
        // The stated error is what choosing a level relies on: it must bound the real stray, and
        // be near it, or far meshes keep detail nobody can see.
        EXPECT_LE(stray, level.error + 1e-5f);
        EXPECT_GE(stray, level.error * 0.4f - 1e-5f);
        if (i == 0) continue;
        EXPECT_GT(level.error, levels[i - 1].error);
        // Worth a level of its own: at most two thirds of the triangles of the one before.
        EXPECT_LE(TriangleCount(level.data) * 3, TriangleCount(levels[i - 1].data) * 2);
        // Closed shapes stay closed and outward at every level: a missing or flipped band would
        // take far more than coarse faceting does off the enclosed volume.
        if (GetParam().volume > 0.0f) {
            EXPECT_NEAR(SignedVolume(level.data), GetParam().volume, GetParam().volume * 0.3f);
        }
    }
}

TEST(RoundedBoxLevels, AreWatertightWhereFacesBandsAndCornersMeet) {
    // Its flat faces, edge bands and corners are built apart; a seam whose two sides differ by
    // a rounding error shows as a sparkle of background on screen. Welded by exact position,
    // every edge must be used once each way.
    for (const MeshLevel& level : BuildMeshLevels(MeshKind::RoundedBox)) {
        SCOPED_TRACE(std::to_string(level.data.indices.size() / 3) + " triangles");
        const auto key = [](glm::vec3 p) { return std::array<float, 3>{p.x, p.y, p.z}; };
        std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges;
        const auto& v = level.data.vertices;
        const auto& idx = level.data.indices;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            for (int e = 0; e < 3; ++e) {
                const glm::vec3 from = v[idx[i + e]].position;
                const glm::vec3 to = v[idx[i + (e + 1) % 3]].position;
                ++edges[{key(from), key(to)}];
            }
        }
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            const auto back = edges.find({edge.second, edge.first});
            if (count != 1 || back == edges.end() || back->second != 1) ++unmatched;
        }
        EXPECT_EQ(unmatched, 0);
    }
}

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
