/*
 * Draws a fixed sample level with a track, runners, a hoop, particles and an interface, using a
 * Renderer the caller supplies. MakeDemoScene prepares the camera and ages the particles;
 * DrawDemoScene wraps RecordDemoScene in a frame, and a caller that opens its own frame can use
 * RecordDemoScene directly. Nothing is random or timed in the code here: positions come from the
 * segment index and constants. DemoMeshCount states by hand how many meshes the recording submits,
 * so it has to change together with the draw functions.
 */
#include "demo_scene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace demo {
namespace {

using engine::render::Color;
using engine::render::DrawFlags;
using engine::render::MeshKind;
using engine::render::Rect;
using engine::render::Renderer;
using engine::render::TextAlign;
using engine::render::TextStyle;

// Scale applies first, then rotation, then translation. GLM builds the quaternion so that the turn
// about x comes first, then y, then z, and the coins rely on that order.
glm::mat4 Trs(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = m * glm::mat4_cast(glm::quat(glm::radians(eulerDegrees)));
    return glm::scale(m, scale);
}

const Color kPlatformColors[] = {Color::Hex(0x8E7CFF), Color::Hex(0x5CC8FF), Color::Hex(0xFF8FB8),
                                 Color::Hex(0x6FE3B4)};
const Color kSea = Color::Hex(0x2FA4E0);
const Color kCoin = Color::Hex(0xFFC93C);
const Color kSkin = Color::Hex(0xFFD2A8);

// The base track covers segment centres from z = 0 to 42, which puts ground under the hoop at 14
// and the finish arch at 28. Extra segments extend the far end and move nothing else.
constexpr int kBaseSegments = 7;
constexpr float kSegmentLength = 7.0f;
// DemoMeshCount multiplies by this, so adding or removing a mesh in DrawSegment means changing it
// too.
constexpr int kMeshesPerSegment = 5;  // platform, skirt, two coins (none on the first), a post

void DrawSegment(Renderer& r, int i) {
    const float z = static_cast<float>(i) * kSegmentLength;
    // The four colours repeat along the track, so the index must not be negative.
    const Color color = kPlatformColors[i % 4];
    r.DrawMesh(MeshKind::RoundedBox, Trs({0, -0.3f, z}, {}, {4.2f, 0.6f, 5.6f}), color,
               DrawFlags::ReceiveShadow);
    // A darker skirt under each platform gives it body from the low camera angle.
    const Color skirt{color.r * 0.75f, color.g * 0.75f, color.b * 0.8f, 1.0f};
    r.DrawMesh(MeshKind::RoundedBox, Trs({0, -0.9f, z}, {}, {3.8f, 0.8f, 5.2f}), skirt);
    // The i > 0 test sits in the loop condition, so the first segment skips its coins.
    // DemoMeshCount takes off 2 for this.
    for (int c = 0; c < 2 && i > 0; ++c) {
        // The coins swap sides within a segment and from one segment to the next. Segment 1 has
        // its first coin at x = 1.1, z = 9.0 and its second at x = -1.1, z = 10.2.
        const float x = (i + c) % 2 == 0 ? -1.1f : 1.1f;
        const float spin = static_cast<float>(i * 37 + c * 90);
        // The 90 degree turn about x tips the flat cylinder onto its edge, and the spin then turns
        // it about the vertical. For segment 1 the spins are 37 and 127 degrees, so the two coins
        // show different faces.
        r.DrawMesh(MeshKind::Cylinder,
                   Trs({x, 0.9f, z + 2.0f + 1.2f * static_cast<float>(c)}, {90, spin, 0},
                       {0.7f, 0.12f, 0.7f}),
                   kCoin, DrawFlags::CastShadow);
    }
    // A bumper cone on alternate corners.
    r.DrawMesh(MeshKind::Cone,
               Trs({i % 2 == 0 ? 1.75f : -1.75f, 0.3f, z + 2.4f}, {}, {0.45f, 0.6f, 0.45f}),
               Color::Hex(0xFF8A3D), DrawFlags::CastShadow);
}

void DrawRunner(Renderer& r, glm::vec3 feet, Color shirt, float lean, bool withBall) {
    // The lean turns about the feet, not the body's middle, so the runner tips without sliding off
    // its spot. A positive angle tips the head toward +z, the way the track runs.
    const glm::mat4 root = Trs(feet, {lean, 0, 0}, {1, 1, 1});
    auto part = [&](MeshKind kind, glm::vec3 p, glm::vec3 euler, glm::vec3 s, Color c,
                    DrawFlags flags = DrawFlags::None) {
        // Part positions are relative to the feet; multiplying by the root carries the lean and
        // the runner's place to the whole figure, including the ball.
        r.DrawMesh(kind, root * Trs(p, euler, s), c, flags);
    };
    // The body casts the shadow for the figure; the head, limbs and face are drawn without the
    // flag. The ball has its own.
    part(MeshKind::Capsule, {0, 1.05f, 0}, {}, {0.62f, 0.42f, 0.5f}, shirt, DrawFlags::CastShadow);
    part(MeshKind::Sphere, {0, 1.75f, 0}, {}, {0.55f, 0.55f, 0.55f}, kSkin);
    part(MeshKind::Capsule, {-0.17f, 0.35f, 0}, {}, {0.2f, 0.2f, 0.2f}, Color::Hex(0x2F3A5C));
    part(MeshKind::Capsule, {0.17f, 0.35f, 0}, {}, {0.2f, 0.2f, 0.2f}, Color::Hex(0x2F3A5C));
    part(MeshKind::Capsule, {-0.42f, 1.25f, 0.1f}, {-60, 0, 20}, {0.16f, 0.22f, 0.16f}, kSkin);
    part(MeshKind::Capsule, {0.42f, 1.25f, 0.1f}, {-60, 0, -20}, {0.16f, 0.22f, 0.16f}, kSkin);
    // Eyes and a cap, so the runner reads as a character and shows which way it faces.
    part(MeshKind::Sphere, {-0.1f, 1.8f, 0.25f}, {}, {0.08f, 0.1f, 0.05f}, Color::Hex(0x1B2A4A));
    part(MeshKind::Sphere, {0.1f, 1.8f, 0.25f}, {}, {0.08f, 0.1f, 0.05f}, Color::Hex(0x1B2A4A));
    part(MeshKind::Sphere, {0, 1.93f, 0.02f}, {-10, 0, 0}, {0.58f, 0.3f, 0.58f}, shirt);
    // A runner is 9 meshes, and the ball makes 10. DemoMeshCount counts 10 for each of the two
    // runners, so drawing one without a ball would put it off by one.
    if (withBall) {
        part(MeshKind::Sphere, {0.55f, 1.3f, 0.25f}, {}, {0.5f, 0.5f, 0.5f}, Color::Hex(0xFF7A1A),
             DrawFlags::CastShadow);
    }
}

void DrawHoop(Renderer& r, glm::vec3 base) {
    // A ring standing across the track for the carried ball to pass through, on a post.
    r.DrawMesh(MeshKind::Cylinder, Trs(base + glm::vec3(0, 1.0f, 0.0f), {}, {0.22f, 2.0f, 0.22f}),
               Color::Hex(0xFFFFFF), DrawFlags::CastShadow);
    r.DrawMesh(MeshKind::Cylinder, Trs(base + glm::vec3(0, 0.06f, 0.0f), {}, {0.9f, 0.12f, 0.9f}),
               Color::Hex(0xFFFFFF));
    // The quarter turn about x stands the flat ring upright across the track. Its centre, 3 above
    // the base, is where the throw preview arc ends, so moving one means moving the other.
    r.DrawMesh(MeshKind::Ring,
               Trs(base + glm::vec3(0, 3.0f, 0.0f), {-90, 0, 0}, {1.8f, 1.1f, 1.8f}),
               Color::Hex(0xFF5A3C), DrawFlags::CastShadow);
    // The narrower torus shares the ring's centre and turn, giving the hoop a second colour. It
    // does not cast, as the ring already does.
    r.DrawMesh(MeshKind::Torus,
               Trs(base + glm::vec3(0, 3.0f, 0.0f), {-90, 0, 0}, {1.42f, 0.6f, 1.42f}),
               Color::Hex(0xFFD23C));
}

void DrawUi(Renderer& r, glm::vec2 size) {
    // Sizes scale with the height alone, so a 1600 pixel high screen gives s = 2. Horizontal
    // places come from size.x, by centring or by measuring in from the right edge, and y grows
    // upward, so items at the top are measured down from size.y.
    const float s = size.y / 800.0f;  // laid out for a 450 x 800 point screen
    const Color navy = Color::Hex(0x1B2A4A);
    // The outline is a whole number and the cast drops the fraction: at s = 0.9 the value 2.7
    // becomes 2, and below a third of the design height the outline is 0.
    const TextStyle title{.color = Color::Hex(0xFFFFFF),
                          .outline = static_cast<int>(3 * s),
                          .shadowOffset = {0, -3 * s}};
    // Level label and progress bar across the top.
    r.DrawText("LEVEL 3", {size.x * 0.5f, size.y - 60 * s}, 40 * s, title);
    const Rect bar = Rect::Centered({size.x * 0.5f, size.y - 110 * s}, {260 * s, 22 * s});
    // Drawn before the bar and 3 units lower, so the bar covers it and just the lower edge and the
    // soft rim show.
    r.DrawRect({bar.x, bar.y - 3 * s, bar.width, bar.height}, navy.WithAlpha(0.25f), 11 * s, 6 * s);
    r.DrawRect(bar, Color::Hex(0xFFFFFF, 0.9f), 11 * s);
    // The fill is inset by 4 on each side and its share is taken of the inner width: (260 - 8) x
    // 0.62 is about 156 units at s = 1. Taking it of the full width would let a complete bar run
    // over the right edge.
    r.DrawRect({bar.x + 4 * s, bar.y + 4 * s, (bar.width - 8 * s) * 0.62f, bar.height - 8 * s},
               Color::Hex(0x3CCF91), 7 * s);
    // The two runner markers are placed by fractions of the bar's full width, 143 and 171.6 units
    // from its left edge at s = 1.
    r.DrawCircle({bar.x + bar.width * 0.55f, bar.Center().y}, 15 * s, Color::Hex(0xFF8A3D));
    r.DrawCircle({bar.x + bar.width * 0.66f, bar.Center().y}, 15 * s, Color::Hex(0x3DA5FF));
    // Coin counter, top right.
    const Rect pill{size.x - 150 * s, size.y - 185 * s, 132 * s, 46 * s};
    r.DrawSprite(r.FindSprite("Pill"), pill, navy.WithAlpha(0.45f));
    // The coin is 52 high on a 46 high pill, so it sticks out by 3 above and below on purpose.
    r.DrawSprite(r.FindSprite("Coin"),
                 Rect::Centered({pill.x + 23 * s, pill.Center().y}, {52 * s, 52 * s}));
    // Left alignment fixes the start of the number beside the coin, so more digits grow to the
    // right and do not run into it.
    r.DrawText("125", {pill.x + 56 * s, pill.Center().y}, 30 * s,
               {.color = Color::Hex(0xFFFFFF), .align = TextAlign::Left});
    // Vibration toggle, top left.
    const glm::vec2 vib{48 * s, size.y - 162 * s};
    r.DrawCircle(vib - glm::vec2(0, 3 * s), 30 * s, navy.WithAlpha(0.3f));
    r.DrawCircle(vib, 30 * s, Color::Hex(0xFFFFFF));
    r.DrawSprite(r.FindSprite("VibrationOn"), Rect::Centered(vib, {44 * s, 44 * s}), navy);
    // The play button.
    const Rect button = Rect::Centered({size.x * 0.5f, 150 * s}, {250 * s, 86 * s});
    // The button is three layers whose order matters: a soft shadow 10 units down, a dark green
    // base 7 units down, then the face on top. The strip of base left showing below the face reads
    // as its thickness.
    r.DrawRect({button.x, button.y - 10 * s, button.width, button.height}, navy.WithAlpha(0.28f),
               30 * s, 14 * s);
    r.DrawRect({button.x, button.y - 7 * s, button.width, button.height}, Color::Hex(0x1E9E63),
               30 * s);
    r.DrawSprite(r.FindSprite("RoundedButton"), button, Color::Hex(0x3CCF91));
    r.DrawSprite(r.FindSprite("Play"),
                 Rect::Centered({button.x + 60 * s, button.Center().y}, {40 * s, 40 * s}));
    // The word is shifted 22 units right of the button's middle to make room for the play icon at
    // its left.
    r.DrawText("PLAY", {button.Center().x + 22 * s, button.Center().y}, 40 * s, title);
    r.DrawText("Swipe to lean, bounce to the hoop!", {size.x * 0.5f, 60 * s}, 20 * s,
               {.color = Color::Hex(0xFFFFFF),
                .shadowOffset = {0, -2 * s},
                .shadowColor = navy.WithAlpha(0.45f)});
}

}  // namespace

// With no extra segments this is 1 + 7 x 5 - 2 + 10 + 10 + 4 + 3 = 61. The line, the particles and
// the interface are not counted.
int DemoMeshCount(int extraSegments) {
    // Sea, track segments, two runners with balls (10 meshes each), the hoop (4), the finish
    // arch (3).
    return 1 + (kBaseSegments + extraSegments) * kMeshesPerSegment - 2 + 10 + 10 + 4 + 3;
}

namespace {

/// The three bursts the demo shows: paper falling after a win, a bright flash, a small twinkle.
engine::render::BurstSettings PaperBurst(const glm::vec3& origin) {
    engine::render::BurstSettings b;
    b.origin = origin;
    b.count = 80;
    b.spreadDegrees = 35.0f;
    b.speedMin = 7.0f;
    b.speedMax = 12.0f;
    b.gravity = {0.0f, -9.0f, 0.0f};
    b.drag = 1.6f;
    b.lifetimeMin = 2.0f;
    b.lifetimeMax = 3.0f;
    // Equal start and end sizes keep the paper from shrinking over its 2 to 3 second life, unlike
    // the other two bursts.
    b.startSize = b.endSize = 0.22f;
    b.spinMax = 540.0f;
    b.colors = {Color::Hex(0xFF4D6D), Color::Hex(0xFFC93C), Color::Hex(0x3CCF91),
                Color::Hex(0x3DA5FF), Color::Hex(0xB26BFF), Color::Hex(0xFF8A3D)};
    b.shape = engine::render::ParticleShape::Paper;
    return b;
}

engine::render::BurstSettings FlashBurst(const glm::vec3& origin) {
    engine::render::BurstSettings b;
    b.origin = origin;
    b.count = 40;
    b.spreadDegrees = 180.0f;
    b.speedMin = 2.0f;
    b.speedMax = 7.0f;
    b.gravity = {0.0f, -4.0f, 0.0f};
    b.drag = 2.5f;
    b.lifetimeMin = 0.35f;
    b.lifetimeMax = 0.7f;
    // Sparks shrink from 0.45 to 0.05 within 0.7 seconds at most, and the higher drag slows them
    // sooner than the paper.
    b.startSize = 0.45f;
    b.endSize = 0.05f;
    b.colors = {Color::Hex(0xFFF3B0), Color::Hex(0xFFB347), Color::Hex(0xFF7A3D)};
    b.shape = engine::render::ParticleShape::Glow;
    return b;
}

engine::render::BurstSettings TwinkleBurst(const glm::vec3& origin) {
    engine::render::BurstSettings b;
    b.origin = origin;
    b.count = 14;
    b.spreadDegrees = 180.0f;
    b.speedMin = 1.0f;
    b.speedMax = 2.5f;
    // The upward pull makes the twinkle drift up instead of falling like the other bursts.
    b.gravity = {0.0f, 1.0f, 0.0f};
    b.drag = 2.0f;
    b.lifetimeMin = 0.3f;
    b.lifetimeMax = 0.55f;
    b.startSize = 0.3f;
    b.endSize = 0.0f;
    b.colors = {Color::Hex(0xFFE27A), Color::Hex(0xFFFFFF)};
    b.shape = engine::render::ParticleShape::Glow;
    return b;
}

}  // namespace

// Returns a scene whose particles are already in flight, so a single frame shows them spread out.
// The paper and flash end up secondsOfConfetti + 0.1 seconds old. Flash sparks live 0.7 seconds at
// most, so a value much above 0.6 leaves none to see, while paper lasts at least 2 seconds.
DemoScene MakeDemoScene(int extraSegments, float secondsOfConfetti) {
    DemoScene scene;
    scene.extraSegments = extraSegments;
    scene.camera.SetPerspective(55.0f, 0.3f, 300.0f);
    scene.camera.SetPosition({0.0f, 6.5f, -7.5f});
    scene.camera.LookAt({0.0f, 1.2f, 7.0f});
    scene.particles.Emit(PaperBurst({-1.8f, 3.5f, 24.0f}));
    scene.particles.Emit(FlashBurst({0.0f, 3.0f, 14.0f}));
    // The time is split into six equal steps rather than one jump, so drag and gravity act on the
    // path along the way; 0.6 seconds becomes six steps of 0.1.
    for (int i = 0; i < 6; ++i)
        scene.particles.Update(secondsOfConfetti / 6.0f);
    // Emitted after the long advance because it lives as little as 0.3 seconds. It gets just the
    // final 0.1 second step and is still bright when drawn.
    scene.particles.Emit(TwinkleBurst({1.0f, 1.0f, 8.5f}));
    scene.particles.Update(0.1f);
    return scene;
}

void DrawDemoScene(Renderer& r, DemoScene& scene, glm::ivec2 viewport) {
    r.BeginFrame(scene.camera, viewport);
    RecordDemoScene(r, scene, viewport);
    r.EndFrame();
}

// Issues the draw calls without beginning or ending a frame, so it must run between BeginFrame and
// EndFrame.
void RecordDemoScene(Renderer& r, DemoScene& scene, glm::ivec2 viewport) {
    r.DrawMesh(MeshKind::Plane, Trs({0, -4.0f, 60.0f}, {}, {400, 1, 400}), kSea,
               DrawFlags::ReceiveShadow);
    // Mesh totals match DemoMeshCount when both receive the same number of extra segments.
    const int segments = kBaseSegments + scene.extraSegments;
    for (int i = 0; i < segments; ++i)
        DrawSegment(r, i);
    DrawRunner(r, {-0.9f, 0.0f, 2.0f}, Color::Hex(0xFF8A3D), 8.0f, true);
    // This runner's feet are 1.4 above the platform tops and it leans back, so the scene also
    // shows a figure in mid-air with its shadow apart from it.
    DrawRunner(r, {1.1f, 1.4f, 5.0f}, Color::Hex(0x3DA5FF), -12.0f, true);
    DrawHoop(r, {0.0f, 0.0f, 14.0f});
    // Finish arch: two posts and a checker-coloured bar.
    r.DrawMesh(MeshKind::Cylinder, Trs({-2.2f, 1.5f, 28.0f}, {}, {0.3f, 3.0f, 0.3f}),
               Color::Hex(0xFFFFFF), DrawFlags::CastShadow);
    r.DrawMesh(MeshKind::Cylinder, Trs({2.2f, 1.5f, 28.0f}, {}, {0.3f, 3.0f, 0.3f}),
               Color::Hex(0xFFFFFF), DrawFlags::CastShadow);
    r.DrawMesh(MeshKind::RoundedBox, Trs({0.0f, 3.1f, 28.0f}, {}, {4.9f, 0.7f, 0.4f}),
               Color::Hex(0xFF4D6D));

    // The throw preview arc from the player's ball toward the hoop.
    std::vector<glm::vec3> arc;
    // The loop includes both ends, giving 25 points for 24 pieces.
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        // The arc starts at (-0.9, 1.35, 2.6). At t = 1 the height is 1.35 + 5 - 3.35 = 3 and the
        // point is (0, 3, 14), the centre of the hoop. It peaks at about 3.2 near t = 0.75, so the
        // ball comes down into the ring.
        arc.push_back({-0.9f + 0.9f * t, 1.35f + 5.0f * t - 3.35f * t * t, 2.6f + 11.4f * t});
    }
    r.DrawLine(arc, 0.12f, Color::Hex(0xFFFFFF, 0.85f));
    r.DrawParticles(scene.particles);
    // The interface works in pixels, so it needs the viewport size as floats.
    DrawUi(r, glm::vec2(viewport));
}

}  // namespace demo
