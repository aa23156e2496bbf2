#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <initializer_list>
#include <map>
#include <utility>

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

constexpr float kRoundedBoxRadius = 0.08f;
constexpr int kRoundedBoxSegments = 6;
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
    // Each coarser level has at most two thirds of the triangles of the one before, so the level a
    // draw picks strays not far under its budget; the coarsest is where an outline would turn
    // visibly polygonal even when small.
    switch (kind) {
        case MeshKind::RoundedBox:
            for (int k : {kRoundedBoxSegments, 4, 3, 2, 1}) {
                levels.push_back(
                    {BuildRoundedBox(kRoundedBoxRadius, k), RoundedBoxError(kRoundedBoxRadius, k)});
            }
            // A sharp corner stands out of the rounded one by (sqrt 3 - 1) of the radius.
            levels.push_back({BuildBox(), kRoundedBoxRadius * (std::sqrt(3.0f) - 1.0f)});
            break;
        case MeshKind::Sphere:
            for (const auto& [slices, stacks] :
                 {std::pair{kSlices, kSphereStacks}, {24, 12}, {16, 8}, {12, 6}, {8, 4}}) {
                levels.push_back(
                    {BuildSphere(slices, stacks),
                     SliceError(0.5f, slices) +
                         Sagitta(0.5f, glm::pi<float>() / static_cast<float>(stacks))});
            }
            break;
        case MeshKind::Cylinder:
            for (const int slices : {kSlices, 20, 12, 8})
                levels.push_back({BuildCylinder(slices), SliceError(0.5f, slices)});
            break;
        case MeshKind::Capsule:
            for (const auto& [slices, stacks] :
                 {std::pair{kSlices, kCapsuleStacks}, {24, 6}, {16, 4}, {12, 3}, {8, 2}}) {
                levels.push_back(
                    {BuildCapsule(slices, stacks),
                     SliceError(0.5f, slices) +
                         Sagitta(0.5f, glm::half_pi<float>() / static_cast<float>(stacks))});
            }
            break;
        case MeshKind::Cone:
            for (const int slices : {kSlices, 20, 12, 8})
                levels.push_back({BuildCone(slices), SliceError(0.5f, slices)});
            break;
        case MeshKind::Torus:
        case MeshKind::Ring: {
            const bool ring = kind == MeshKind::Ring;
            const float tube = ring ? kRingTubeRadius : kTorusTubeRadius;
            // Segments around the ring and across the tube.
            const std::initializer_list<std::pair<int, int>> torus = {
                {kTorusRing, kTorusTube}, {30, 9}, {20, 6}, {12, 6}, {8, 6}};
            const std::initializer_list<std::pair<int, int>> plump = {
                {kTorusRing, kRingTube}, {30, 12}, {20, 8}, {14, 6}, {9, 6}};
            for (const auto& [around, across] : ring ? plump : torus) {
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

namespace {

/// Direction `step` of `steps` along a quarter circle from (1, 0) to (0, 1). The ends are exact,
/// so the pieces of a rounded box that meet there (face, edge band, corner) share their points
/// to the bit and leave no crack.
glm::vec2 QuarterArc(int step, int steps) {
    if (step <= 0) return {1.0f, 0.0f};
    if (step >= steps) return {0.0f, 1.0f};
    const float a = glm::half_pi<float>() * static_cast<float>(step) / static_cast<float>(steps);
    return {std::cos(a), std::sin(a)};
}

/// A rounded box's corner, an eighth of a sphere, as triangles of unit directions, laid in rows:
/// row i lies i / `arcSegments` of the way from the pole (+y) to the equator and holds i + 1
/// points from +x to +z. Its three rims are the quarter circles the edge bands end on. The mesh
/// and its stated error both come from this one list.
std::vector<std::array<glm::vec3, 3>> CornerTriangles(int arcSegments) {
    std::vector<std::vector<glm::vec3>> rows;
    for (int i = 0; i <= arcSegments; ++i) {
        const glm::vec2 latitude = QuarterArc(i, arcSegments);  // (towards the pole, away)
        std::vector<glm::vec3>& row = rows.emplace_back();
        for (int j = 0; j <= i; ++j) {
            const glm::vec2 longitude = QuarterArc(j, i);
            row.push_back({latitude.y * longitude.x, latitude.x, latitude.y * longitude.y});
        }
    }
    std::vector<std::array<glm::vec3, 3>> triangles;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const auto& upper = rows[i];
        const auto& lower = rows[i + 1];
        for (size_t j = 0; j < upper.size(); ++j) {
            triangles.push_back({upper[j], lower[j], lower[j + 1]});
            if (j + 1 < upper.size()) triangles.push_back({upper[j], lower[j + 1], upper[j + 1]});
        }
    }
    return triangles;
}

/// How far a flat triangle whose corners lie on a unit sphere dips inside it: the sphere's cap
/// over its circumcircle when the circle's centre lies inside the triangle, else over its longest
/// side's midpoint, which is then the nearest point to the sphere's centre.
float InscribedTriangleDip(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const float ab = glm::distance(a, b);
    const float bc = glm::distance(b, c);
    const float ca = glm::distance(c, a);
    const float longest = std::max({ab, bc, ca});
    const float others = ab * ab + bc * bc + ca * ca - longest * longest;
    float reach = longest * 0.5f;
    if (others > longest * longest) {  // acute
        const float area2 = glm::length(glm::cross(b - a, c - a));
        reach = ab * bc * ca / (2.0f * area2);
    }
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - reach * reach));
}

/// Builds a mesh triangle by triangle, each vertex stored once however many triangles share it
/// (the driver then shades it once).
class TriangleSoup {
public:
    /// Appends a triangle wound counter-clockwise seen from outside, `outward` being any
    /// direction out of the surface there.
    void AddOutward(const Vertex& a, const Vertex& b, const Vertex& c, glm::vec3 outward) {
        const bool counterClockwise =
            glm::dot(glm::cross(b.position - a.position, c.position - a.position), outward) >= 0.0f;
        const std::uint32_t ia = Index(a);
        const std::uint32_t ib = Index(b);
        const std::uint32_t ic = Index(c);
        if (counterClockwise) {
            m_Mesh.indices.insert(m_Mesh.indices.end(), {ia, ib, ic});
        } else {
            m_Mesh.indices.insert(m_Mesh.indices.end(), {ia, ic, ib});
        }
    }
    MeshData Take() { return std::move(m_Mesh); }

private:
    using Key = std::array<float, 6>;
    std::uint32_t Index(const Vertex& v) {
        const Key key{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z};
        const auto [it, added] =
            m_Seen.try_emplace(key, static_cast<std::uint32_t>(m_Mesh.vertices.size()));
        if (added) m_Mesh.vertices.push_back(v);
        return it->second;
    }
    MeshData m_Mesh;
    std::map<Key, std::uint32_t> m_Seen;
};

}  // namespace

float RoundedBoxError(float radius, int arcSegments) {
    radius = std::clamp(radius, 0.001f, 0.499f);
    arcSegments = std::max(1, arcSegments);
    // The edge bands' chords (the middle of the first one), then the corners' triangles.
    float dip =
        1.0f - glm::length((QuarterArc(0, arcSegments) + QuarterArc(1, arcSegments)) * 0.5f);
    for (const auto& [a, b, c] : CornerTriangles(arcSegments))
        dip = std::max(dip, InscribedTriangleDip(a, b, c));
    return dip * radius;
}

MeshData BuildRoundedBox(float radius, int arcSegments) {
    radius = std::clamp(radius, 0.001f, 0.499f);
    arcSegments = std::max(1, arcSegments);
    const float inner = 0.5f - radius;
    // Every point is a point of the inner box pushed out by the radius along its normal, worked
    // out the same way wherever two pieces meet.
    const auto at = [&](glm::vec3 core, glm::vec3 normal) {
        return Vertex{core + normal * radius, normal};
    };
    TriangleSoup mesh;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Faces: one flat quad each, inside the bands.
    for (const FaceFrame& f : kCubeFaces) {
        const glm::vec3 core = f.normal * inner;
        const glm::vec3 u = f.t1 * inner;
        const glm::vec3 v = f.t2 * inner;
        const Vertex a = at(core - u - v, f.normal);
        const Vertex b = at(core + u - v, f.normal);
        const Vertex c = at(core + u + v, f.normal);
        const Vertex d = at(core - u + v, f.normal);
        mesh.AddOutward(a, b, c, f.normal);
        mesh.AddOutward(a, c, d, f.normal);
    }
    // Edge bands: along each axis, four quarter cylinders. Their arcs run from the first of the
    // other two axes to the second in the order the corners' rims do: y to x, y to z, x to z.
    const int arcFrom[3] = {1, 0, 1};  // band along x: y to z; along y: x to z; along z: y to x
    const int arcTo[3] = {2, 2, 0};
    for (int along = 0; along < 3; ++along) {
        const glm::vec3 p = axes[arcFrom[along]];
        const glm::vec3 q = axes[arcTo[along]];
        const glm::vec3 l = axes[along] * inner;
        for (const float sp : {-1.0f, 1.0f}) {
            for (const float sq : {-1.0f, 1.0f}) {
                const glm::vec3 core = (p * sp + q * sq) * inner;
                for (int k = 0; k < arcSegments; ++k) {
                    const glm::vec2 d0 = QuarterArc(k, arcSegments);
                    const glm::vec2 d1 = QuarterArc(k + 1, arcSegments);
                    const glm::vec3 n0 = p * (sp * d0.x) + q * (sq * d0.y);
                    const glm::vec3 n1 = p * (sp * d1.x) + q * (sq * d1.y);
                    const Vertex a = at(core - l, n0);
                    const Vertex b = at(core + l, n0);
                    const Vertex c = at(core + l, n1);
                    const Vertex d = at(core - l, n1);
                    mesh.AddOutward(a, b, c, n0 + n1);
                    mesh.AddOutward(a, c, d, n0 + n1);
                }
            }
        }
    }
    // Corners: the one eighth mirrored into each octant.
    const auto triangles = CornerTriangles(arcSegments);
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            for (const float sz : {-1.0f, 1.0f}) {
                const glm::vec3 sign(sx, sy, sz);
                const glm::vec3 core = sign * inner;
                const auto corner = [&](glm::vec3 direction) { return at(core, direction * sign); };
                for (const auto& [a, b, c] : triangles)
                    mesh.AddOutward(corner(a), corner(b), corner(c), (a + b + c) * sign);
            }
        }
    }
    return mesh.Take();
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
