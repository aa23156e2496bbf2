#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

namespace engine::render {

Bounds MeshData::ComputeBounds() const {
    if (vertices.empty()) return {};
    Bounds b{vertices.front().position, vertices.front().position};
    for (const Vertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

namespace {

/// A point of a profile revolved about the y axis: distance from the axis, height, and the
/// normal's components away from the axis and along y.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

using ProfileStrip = std::vector<ProfilePoint>;

/// Revolves each strip (listed from top to bottom on the outside of the shape) about y. Strips
/// are separate so sharp edges (a cylinder's rim) get one vertex per face.
MeshData Revolve(const std::vector<ProfileStrip>& strips, int slices) {
    MeshData mesh;
    for (const ProfileStrip& strip : strips) {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        const auto columns = static_cast<std::uint32_t>(slices + 1);
        for (const ProfilePoint& p : strip) {
            for (int j = 0; j <= slices; ++j) {
                const float theta =
                    glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(slices);
                const float c = std::cos(theta);
                const float s = std::sin(theta);
                Vertex v;
                v.position = {p.radius * c, p.y, p.radius * s};
                v.normal =
                    glm::normalize(glm::vec3(p.normalRadial * c, p.normalY, p.normalRadial * s));
                mesh.vertices.push_back(v);
            }
        }
        for (std::uint32_t i = 0; i + 1 < strip.size(); ++i) {
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(slices); ++j) {
                const std::uint32_t a = base + i * columns + j;
                const std::uint32_t b = a + columns;  // next point down the profile
                const std::uint32_t c = a + 1;        // next slice around
                const std::uint32_t d = b + 1;
                // Skip the zero-area half of quads that touch the axis (poles and cap centres).
                if (strip[i].radius > 0.0f) mesh.indices.insert(mesh.indices.end(), {a, c, b});
                if (strip[i + 1].radius > 0.0f) mesh.indices.insert(mesh.indices.end(), {c, d, b});
            }
        }
    }
    return mesh;
}

/// The upper or lower quarter circle of a sphere of `radius` centred at height `centerY`.
void AppendHemisphere(ProfileStrip& strip, float radius, float centerY, bool upper, int stacks) {
    for (int i = 0; i <= stacks; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stacks);
        const float phi = (upper ? t : 1.0f + t) * glm::half_pi<float>();
        const float nr = std::sin(phi);
        const float ny = std::cos(phi);
        strip.push_back({radius * nr, centerY + radius * ny, nr, ny});
    }
}

void AddFace(MeshData& mesh, glm::vec3 normal, glm::vec3 t1, glm::vec3 t2) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec3 c = normal * 0.5f;
    t1 *= 0.5f;
    t2 *= 0.5f;
    for (const glm::vec3& p : {c - t1 - t2, c + t1 - t2, c + t1 + t2, c - t1 + t2}) {
        mesh.vertices.push_back({p, normal});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Each face as its outward normal and two tangents with cross(t1, t2) == normal.
struct FaceFrame {
    glm::vec3 normal;
    glm::vec3 t1;
    glm::vec3 t2;
};
constexpr FaceFrame kCubeFaces[] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

}  // namespace

std::optional<MeshKind> MeshKindFromName(std::string_view name) {
    for (size_t i = 0; i < kMeshKindNames.size(); ++i) {
        if (kMeshKindNames[i] == name) return static_cast<MeshKind>(i);
    }
    return std::nullopt;
}

namespace {

/// How far a chord spanning `angle` of a circle of `radius` lies inside the arc, at its middle.
float Sagitta(float radius, float angle) {
    return radius * (1.0f - std::cos(angle * 0.5f));
}

float SliceError(float radius, int slices) {
    return Sagitta(radius, glm::two_pi<float>() / static_cast<float>(slices));
}

/// A rounded box's bevel: quarter circles of `bevelSegments` chords. Its corners are grids pushed
/// out onto the corner's sphere, whose cells stray no further than the edges' chords.
float BevelError(float radius, int bevelSegments) {
    return Sagitta(radius, glm::half_pi<float>() / static_cast<float>(bevelSegments));
}

constexpr float kRoundedBoxRadius = 0.08f;
constexpr int kRoundedBoxSegments = 3;
constexpr int kSlices = 32;
constexpr int kSphereStacks = 16;
constexpr int kCapsuleStacks = 8;
constexpr int kTorusRing = 40;
constexpr int kTorusTube = 12;
constexpr int kRingTube = 16;
constexpr float kTorusTubeRadius = 0.1f;
constexpr float kRingTubeRadius = 0.16f;

}  // namespace

std::vector<MeshLevel> BuildMeshLevels(MeshKind kind) {
    std::vector<MeshLevel> levels;
    // Each coarser level halves the segments, down to where the outline would turn visibly
    // polygonal even when small.
    switch (kind) {
        case MeshKind::RoundedBox:
            for (int k : {kRoundedBoxSegments, 2}) {
                levels.push_back(
                    {BuildRoundedBox(kRoundedBoxRadius, k), BevelError(kRoundedBoxRadius, k)});
            }
            // A sharp corner stands out of the rounded one by (sqrt 3 - 1) of the radius.
            levels.push_back({BuildBox(), kRoundedBoxRadius * (std::sqrt(3.0f) - 1.0f)});
            break;
        case MeshKind::Sphere:
            for (int d : {1, 2, 4}) {
                const int slices = kSlices / d;
                const int stacks = kSphereStacks / d;
                levels.push_back(
                    {BuildSphere(slices, stacks),
                     SliceError(0.5f, slices) +
                         Sagitta(0.5f, glm::pi<float>() / static_cast<float>(stacks))});
            }
            break;
        case MeshKind::Cylinder:
            for (int d : {1, 2, 4})
                levels.push_back({BuildCylinder(kSlices / d), SliceError(0.5f, kSlices / d)});
            break;
        case MeshKind::Capsule:
            for (int d : {1, 2, 4}) {
                const int slices = kSlices / d;
                const int stacks = kCapsuleStacks / d;
                levels.push_back(
                    {BuildCapsule(slices, stacks),
                     SliceError(0.5f, slices) +
                         Sagitta(0.5f, glm::half_pi<float>() / static_cast<float>(stacks))});
            }
            break;
        case MeshKind::Cone:
            for (int d : {1, 2, 4})
                levels.push_back({BuildCone(kSlices / d), SliceError(0.5f, kSlices / d)});
            break;
        case MeshKind::Torus:
        case MeshKind::Ring: {
            const bool ring = kind == MeshKind::Ring;
            const float tube = ring ? kRingTubeRadius : kTorusTubeRadius;
            const int tubeSegments = ring ? kRingTube : kTorusTube;
            for (int d : {1, 2, 4}) {
                const int around = kTorusRing / d;
                const int across = std::max(6, tubeSegments / d);
                levels.push_back({BuildTorus(0.5f, tube, around, across),
                                  SliceError(0.5f + tube, around) + SliceError(tube, across)});
            }
            break;
        }
        case MeshKind::Box:
        case MeshKind::Plane:
            levels.push_back({BuildMesh(kind), 0.0f});
            break;
        case MeshKind::Count:
            break;
    }
    return levels;
}

MeshData BuildMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return BuildBox();
        case MeshKind::RoundedBox:
            return BuildRoundedBox(kRoundedBoxRadius, kRoundedBoxSegments);
        case MeshKind::Sphere:
            return BuildSphere(kSlices, kSphereStacks);
        case MeshKind::Cylinder:
            return BuildCylinder(kSlices);
        case MeshKind::Capsule:
            return BuildCapsule(kSlices, kCapsuleStacks);
        case MeshKind::Cone:
            return BuildCone(kSlices);
        case MeshKind::Torus:
            return BuildTorus(0.5f, kTorusTubeRadius, kTorusRing, kTorusTube);
        case MeshKind::Ring:
            return BuildTorus(0.5f, kRingTubeRadius, kTorusRing, kRingTube);
        case MeshKind::Plane:
            return BuildPlane();
        case MeshKind::Count:
            break;
    }
    return {};
}

MeshData BuildBox() {
    MeshData mesh;
    for (const FaceFrame& f : kCubeFaces)
        AddFace(mesh, f.normal, f.t1, f.t2);
    return mesh;
}

MeshData BuildRoundedBox(float radius, int bevelSegments) {
    radius = std::clamp(radius, 0.001f, 0.499f);
    const float inner = 0.5f - radius;
    // Grid lines on each face: the bevel band is subdivided, the flat middle is one quad.
    std::vector<float> coords;
    for (int i = 0; i <= bevelSegments; ++i) {
        coords.push_back(-0.5f +
                         radius * static_cast<float>(i) / static_cast<float>(bevelSegments));
    }
    for (int i = 0; i <= bevelSegments; ++i) {
        coords.push_back(inner +
                         radius * static_cast<float>(i) / static_cast<float>(bevelSegments));
    }
    const auto n = static_cast<std::uint32_t>(coords.size());
    MeshData mesh;
    for (const FaceFrame& f : kCubeFaces) {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (std::uint32_t i = 0; i < n; ++i) {
            for (std::uint32_t j = 0; j < n; ++j) {
                const glm::vec3 p = f.normal * 0.5f + f.t1 * coords[i] + f.t2 * coords[j];
                const glm::vec3 core = glm::clamp(p, glm::vec3(-inner), glm::vec3(inner));
                const glm::vec3 normal = glm::normalize(p - core);
                mesh.vertices.push_back({core + normal * radius, normal});
            }
        }
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            for (std::uint32_t j = 0; j + 1 < n; ++j) {
                const std::uint32_t a = base + i * n + j;  // (t1 i, t2 j)
                const std::uint32_t b = a + n;             // one step along t1
                const std::uint32_t c = b + 1;             // and along t2
                const std::uint32_t d = a + 1;
                mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
            }
        }
    }
    return mesh;
}

MeshData BuildSphere(int slices, int stacks) {
    ProfileStrip strip;
    AppendHemisphere(strip, 0.5f, 0.0f, true, stacks / 2);
    strip.pop_back();  // the equator is the first point of the lower half
    AppendHemisphere(strip, 0.5f, 0.0f, false, stacks - stacks / 2);
    return Revolve({strip}, slices);
}

MeshData BuildCylinder(int slices) {
    return Revolve({{{0.0f, 0.5f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.0f, 1.0f}},
                    {{0.5f, 0.5f, 1.0f, 0.0f}, {0.5f, -0.5f, 1.0f, 0.0f}},
                    {{0.5f, -0.5f, 0.0f, -1.0f}, {0.0f, -0.5f, 0.0f, -1.0f}}},
                   slices);
}

MeshData BuildCapsule(int slices, int capStacks) {
    ProfileStrip strip;
    AppendHemisphere(strip, 0.5f, 0.5f, true, capStacks);
    AppendHemisphere(strip, 0.5f, -0.5f, false, capStacks);
    return Revolve({strip}, slices);
}

MeshData BuildCone(int slices) {
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const glm::vec2 side = glm::normalize(glm::vec2(1.0f, 0.5f));
    // The apex is split into a short ring so its shading has a normal to use.
    return Revolve({{{0.0f, 0.5f, side.x, side.y}, {0.5f, -0.5f, side.x, side.y}},
                    {{0.5f, -0.5f, 0.0f, -1.0f}, {0.0f, -0.5f, 0.0f, -1.0f}}},
                   slices);
}

MeshData BuildTorus(float majorRadius, float minorRadius, int ringSegments, int tubeSegments) {
    ProfileStrip strip;
    // Around the tube starting at its outer equator and heading down the outside.
    for (int i = 0; i <= tubeSegments; ++i) {
        const float a =
            glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(tubeSegments);
        const float c = std::cos(a);
        const float s = std::sin(a);
        strip.push_back({majorRadius + minorRadius * c, -minorRadius * s, c, -s});
    }
    return Revolve({strip}, ringSegments);
}

MeshData BuildPlane() {
    MeshData mesh;
    AddFace(mesh, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    for (Vertex& v : mesh.vertices)
        v.position.y = 0.0f;
    return mesh;
}

MeshData BuildQuad() {
    MeshData mesh;
    AddFace(mesh, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    for (Vertex& v : mesh.vertices)
        v.position.z = 0.0f;
    return mesh;
}

}  // namespace engine::render
