#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/render/mesh_data.h"

namespace engine::render {

/// The meshes built in code, each centred on its origin in its own space, so a model matrix's
/// scale gives the world size directly.
enum class MeshKind {
    Box,         ///< 1 x 1 x 1 cube with sharp edges.
    RoundedBox,  ///< 1 x 1 x 1 cube with edges rounded by 0.08.
    Sphere,      ///< diameter 1.
    Cylinder,    ///< diameter 1, height 1 along y, capped.
    Capsule,     ///< diameter 1, height 2 along y.
    Cone,        ///< base diameter 1 at y = -0.5, apex at y = +0.5.
    Torus,       ///< ring of centre-line diameter 1 in the xz plane, tube radius 0.1.
    Ring,        ///< a plump torus: centre-line diameter 1 in the xz plane, tube radius 0.16.
    Plane,       ///< 1 x 1 square in the xz plane facing +y.
    Count
};

inline constexpr std::array<std::string_view, static_cast<size_t>(MeshKind::Count)> kMeshKindNames{
    "Box", "RoundedBox", "Sphere", "Cylinder", "Capsule", "Cone", "Torus", "Ring", "Plane"};

/// The mesh kind of that name ("Box", "Sphere", ...), if any.
std::optional<MeshKind> MeshKindFromName(std::string_view name);

/// Builds the mesh of a kind.
MeshData BuildMesh(MeshKind kind);

/// One tessellation of a mesh, with how far its surface strays from the true shape at most, in
/// the mesh's own units: the distance a silhouette or a facet can move against the true curve.
struct MeshLevel {
    MeshData data;
    float error = 0.0f;
};

/// A kind's tessellations, finest first (the mesh BuildMesh gives), each coarser than the last
/// and straying further. A level whose error comes to well under a pixel on screen looks the same
/// as the finest, at a fraction of its vertices: a far coin, hoop or tile needs few.
std::vector<MeshLevel> BuildMeshLevels(MeshKind kind);

MeshData BuildBox();
/// A cube whose edges and corners are rounded with `radius` (0 < radius < 0.5): flat faces, each
/// edge a quarter cylinder of `arcSegments` chords, each corner an eighth of a sphere whose rims
/// meet those chords.
MeshData BuildRoundedBox(float radius, int arcSegments);
/// How far BuildRoundedBox(radius, arcSegments) strays inside the true shape at most.
float RoundedBoxError(float radius, int arcSegments);
MeshData BuildSphere(int slices, int stacks);
MeshData BuildCylinder(int slices);
MeshData BuildCapsule(int slices, int capStacks);
MeshData BuildCone(int slices);
/// A ring in the xz plane: centre-line radius `majorRadius`, tube radius `minorRadius`.
MeshData BuildTorus(float majorRadius, float minorRadius, int ringSegments, int tubeSegments);
MeshData BuildPlane();
/// A 1 x 1 square in the xy plane facing -z (towards a camera looking down +z), for billboards.
MeshData BuildQuad();

}  // namespace engine::render
