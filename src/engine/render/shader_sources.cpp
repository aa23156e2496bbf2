/*
 * Holds the GLSL texts of the renderer's programs, with the pieces that mesh programs share joined
 * at compile time. Each vertex text must declare the outputs its fragment text reads, with the
 * same names and types. The mesh, shadow, particle and line fragments write colour already
 * multiplied by alpha, so they suit blending that adds the source unscaled. The sky and stretch
 * programs take no attributes and build one oversized triangle from gl_VertexID.
 */
#include "engine/render/shader_sources.h"

#include <array>
#include <cstddef>

namespace engine::render::shader_sources {
namespace {

/// The texts one after the other with one terminating zero, joined at compile time.
template <std::size_t... N>
constexpr std::array<char, (N + ...) - sizeof...(N) + 1> Join(const char (&... parts)[N]) {
    // Each N counts its literal's own zero. Joining "ab" and "c" gives 3 + 2 - 2 + 1 = 4
    // characters: a, b, c and a zero that this initialiser supplies. The loop drops the inner
    // zeros, since one left between pieces would end the text early for a reader of C strings.
    std::array<char, (N + ...) - sizeof...(N) + 1> out{};
    std::size_t at = 0;
    for (std::string_view part : {std::string_view(parts, N - 1)...}) {
        for (char c : part)
            out[at++] = c;
    }
    return out;
}

template <std::size_t N>
constexpr std::string_view View(const std::array<char, N>& text) {
    // Leaves the terminating zero out of the view's length, though it still follows the text in
    // memory.
    return {text.data(), N - 1};
}

// Pieces more than one program shares.

// An instanced mesh's vertex: its place and normal, the instance's model matrix and colour.
constexpr char kMeshInputs[] = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
mat4 Model() {
    return mat4(aModel0, aModel1, aModel2, aModel3);
}
// The cofactor matrix turns normals correctly under non-uniform scale without an inverse.
vec3 WorldNormal() {
    vec3 c0 = aModel0.xyz;
    vec3 c1 = aModel1.xyz;
    vec3 c2 = aModel2.xyz;
    return mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal;
}
)";

// The light that follows the unit normal `n` and the unit way to the eye `v`: wrapped diffuse,
// the hemisphere's ambient and the highlight (the rim and the fog are the caller's).
constexpr char kLightModel[] = R"(
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uSpecular;
vec3 Light(vec3 base, vec3 n, vec3 v) {
    float ndl = dot(n, uToLight);
    // Wrapped diffuse keeps the shadow side soft and colourful, as toy-like scenes want.
    float diffuse = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);
    diffuse = diffuse * diffuse * (3.0 - 2.0 * diffuse);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uToLight + v);
    // Whole powers by multiplication: a software rasteriser pays for pow() on every pixel.
    float s1 = max(dot(n, h), 0.0);
    float s4 = s1 * s1;
    s4 *= s4;
    float s32 = s4 * s4;
    s32 *= s32;
    s32 *= s32;
    float highlight = s32 * s4 * uSpecular * step(0.0, ndl);
    return base * (ambient + uLightColor * diffuse) + uLightColor * highlight;
}
)";

// The shared piece comes first because GLSL needs Model and WorldNormal declared before main calls
// them. The normal is passed on at whatever length the cofactor matrix gives it; the fragment text
// normalises it.
constexpr auto kLitVertexText = Join(kMeshInputs, R"(
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = Model() * vec4(aPosition, 1.0);
    vNormal = WorldNormal();
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)");

// uFog holds the start and end distances. With 50 and 150, a point 100 away gets 0.5, squared to a
// fog share of 0.25. An end not beyond the start means no fog and also avoids dividing by zero.
// Unlit colours return before light, rim and fog.
constexpr auto kLitFragmentText = Join(kLightModel, R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uUnlit;
out vec4 fragColor;
void main() {
    vec3 base = vColor.rgb;
    if (uUnlit > 0.5) {
        fragColor = vec4(base * vColor.a, vColor.a);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    float r1 = 1.0 - max(dot(n, v), 0.0);
    float rim = r1 * r1 * r1 * 0.22;
    vec3 color = Light(base, n, v) + uAmbientSky * rim;
    if (uFog.y > uFog.x) {
        float fog = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        color = mix(color, uFogColor, fog * fog);
    }
    fragColor = vec4(color * vColor.a, vColor.a);
}
)");

// The vector to the eye is passed on unnormalised, because it varies linearly over a triangle and
// so interpolates to the right distance at each pixel. A uUnlit of 1 makes the mix return the
// plain instance colour.
constexpr auto kVertexLitVertexText = Join(kMeshInputs, kLightModel, R"(
uniform vec3 uEye;
uniform float uUnlit;
out vec3 vToEye;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = Model() * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec3 toEye = uEye - world.xyz;
    vToEye = toEye;
    vec3 n = normalize(WorldNormal());
    vNormal = n;
    vec3 lit = Light(aColor.rgb, n, toEye / max(length(toEye), 1e-4));
    vColor = vec4(mix(lit, aColor.rgb, uUnlit), aColor.a);
}
)");

}  // namespace

// These views point into the arrays above, which live as long as the program. The header's extern
// declarations give the constants external linkage.
const std::string_view kLitVertex = View(kLitVertexText);
const std::string_view kLitFragment = View(kLitFragmentText);
const std::string_view kVertexLitVertex = View(kVertexLitVertexText);

const std::string_view kVertexLitFragment = R"(
in vec3 vToEye;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uAmbientSky;
uniform vec3 uFogColor;
uniform vec2 uFogScale;
uniform float uRim;
out vec4 fragColor;
// No branches: a software rasteriser runs both sides of every one for each pixel.
void main() {
    float dist2 = dot(vToEye, vToEye);
    float inverse = inversesqrt(max(dist2, 1e-8));
    float r1 = 1.0 - max(dot(vNormal, vToEye) * inverse, 0.0);
    vec3 color = vColor.rgb + uAmbientSky * (r1 * r1 * r1 * uRim);
    float fog = clamp(dist2 * inverse * uFogScale.x + uFogScale.y, 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog);
    fragColor = vec4(color * vColor.a, vColor.a);
}
)";

// aBlob holds the centre and, in w, the radius: a corner's offset is vLocal * w, so the fade's end
// at length 1 lies w from the centre. The small lift keeps the blob from fighting with ground at
// the same height.
const std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aBlob;
layout(location = 3) in vec4 aParams;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vDarkness;
void main() {
    vLocal = aPosition.xz * 2.0;
    vDarkness = aParams.x;
    vec3 world = aBlob.xyz + vec3(aPosition.x, 0.0, aPosition.z) * (2.0 * aBlob.w);
    world.y += 0.02;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full darkness up to a quarter of the radius, half at 0.625 and none from 1 on, so the quad's
// corners never show.
const std::string_view kShadowFragment = R"(
in vec2 vLocal;
in float vDarkness;
out vec4 fragColor;
void main() {
    float d = length(vLocal);
    float a = vDarkness * (1.0 - smoothstep(0.25, 1.0, d));
    // A cool tint rather than black keeps shadows friendly on bright ground.
    fragColor = vec4(vec3(0.08, 0.1, 0.28) * a, a);
}
)";

// Adding 0.5 before the cast rounds the shape number, so 1.999 still means 2. Shape 0 is narrowed
// before the rotation, so it shrinks along its own axis whatever way it is turned. vLocal comes
// from the untouched corner, which leaves the fragment's round shapes independent of the spin.
const std::string_view kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aCenterSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vLocal;
out vec4 vColor;
flat out int vShape;
void main() {
    float angle = aParams.x;
    int shape = int(aParams.y + 0.5);
    vec2 corner = aPosition.xy;
    vec4 color = aColor;
    if (shape == 0) {
        // Paper turning over: narrow and darker when edge-on.
        float turn = abs(cos(angle * 1.7));
        corner.x *= 0.2 + 0.8 * turn;
        color.rgb *= 0.7 + 0.3 * turn;
    }
    float c = cos(angle);
    float s = sin(angle);
    corner = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
    vec3 world = aCenterSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * aCenterSize.w;
    vLocal = aPosition.xy * 2.0;
    vColor = color;
    vShape = shape;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Shape 2 is a disc whose edge fades over the outer eighth: opaque up to d = 0.875, half at
// 0.9375, gone at 1.
const std::string_view kParticleFragment = R"(
in vec2 vLocal;
in vec4 vColor;
flat in int vShape;
out vec4 fragColor;
void main() {
    float d = length(vLocal);
    if (vShape == 1) {
        // Glow adds light: premultiplied colour with zero alpha blends additively.
        float g = clamp(1.0 - d, 0.0, 1.0);
        g = g * g;
        fragColor = vec4(vColor.rgb * vColor.a * g, 0.0);
    } else if (vShape == 2) {
        float a = vColor.a * clamp((1.0 - d) * 8.0, 0.0, 1.0);
        fragColor = vec4(vColor.rgb * a, a);
    } else {
        fragColor = vec4(vColor.rgb * vColor.a, vColor.a);
    }
}
)";

const std::string_view kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const std::string_view kColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb * vColor.a, vColor.a); }
)";

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole
// screen. Depth 1 puts the sky on the far plane, so a depth test against a buffer cleared to 1
// must accept equal values.
const std::string_view kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec2 vNdc;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // The view ray from the near plane to the far one. Inverting a projection keeps w the same
    // across a plane of constant depth, so the ray is linear in the screen position and
    // interpolates exactly: the per-pixel work is then only its colour.
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// At y = 0.225 the smoothstep gives 0.5; at the screen's top edge the height share adds 0.6, and
// the sum clamps to 1, which is uTop.
const std::string_view kSkyFragment = R"(
in vec2 vNdc;
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float y = dir.y;
    // A game camera mostly looks down at the track, so the sky seen is near the horizon; a
    // share of screen height in the blend keeps the gradient visible at any pitch.
    float up = clamp(smoothstep(0.0, 0.45, y) + 0.6 * max(vNdc.y, 0.0) * step(0.0, y), 0.0, 1.0);
    vec3 color = y >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.8))
                          : mix(uHorizon, uBottom, smoothstep(0.0, -0.4, y));
    fragColor = vec4(color, 1.0);
}
)";

// vUv reaches 2 at the far corners, so the part on screen runs exactly from 0 to 1.
const std::string_view kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1 so that whatever the pass's blending left in the picture's alpha stays out
// of the view.
const std::string_view kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

// For bright upper corners (1) and dark lower ones (0), along is (-2, 0), parallel to the edge.
// soften is 0.0625, so it scales to -32 and is clamped to 2 texels; inner then reads a third of a
// texel to either side and outer a whole one. The 1/128 floor avoids division by zero. These reads
// fall between texels and need linear filtering. The uSameSize path takes gl_FragCoord as the
// picture's pixel, which needs a viewport starting at (0, 0), and clamps because texelFetch is
// undefined outside the picture.
const std::string_view kEdgeFilterFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
uniform float uSameSize;
// Unfiltered reads where the picture is the view's size: a software renderer pays for every
// filtered one, and most pixels need only these five.
vec3 At(vec2 offset) {
    if (uSameSize > 0.5) {
        ivec2 p = clamp(ivec2(gl_FragCoord.xy) + ivec2(offset), ivec2(0),
                        textureSize(uPicture, 0) - 1);
        return texelFetch(uPicture, p, 0).rgb;
    }
    return texture(uPicture, vUv + offset * uTexel).rgb;
}
void main() {
    vec3 centre = At(vec2(0.0));
    float lc = Luma(centre);
    float nw = Luma(At(vec2(-1.0, 1.0)));
    float ne = Luma(At(vec2(1.0, 1.0)));
    float sw = Luma(At(vec2(-1.0, -1.0)));
    float se = Luma(At(vec2(1.0, -1.0)));
    float lo = min(lc, min(min(nw, ne), min(sw, se)));
    float hi = max(lc, max(max(nw, ne), max(sw, se)));
    // Most of the picture is flat or softly shaded: those pixels stay as they are, and only
    // the corners were read for them.
    if (hi - lo < max(0.0625, hi * 0.25)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    // The brightness changes across an edge, so the direction it changes least in runs along
    // it; a few reads along that line blend the stair-steps of the edge as samples would.
    vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float soften = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    along *= 1.0 / (min(abs(along.x), abs(along.y)) + soften);
    along = clamp(along, vec2(-2.0), vec2(2.0)) * uTexel;
    vec3 inner = 0.5 * (texture(uPicture, vUv - along / 6.0).rgb +
                        texture(uPicture, vUv + along / 6.0).rgb);
    vec3 outer = 0.5 * inner + 0.25 * (texture(uPicture, vUv - along * 0.5).rgb +
                                       texture(uPicture, vUv + along * 0.5).rgb);
    // Reaching past the edge's own two sides (a thin line crossed) keeps the nearer blend.
    float reach = Luma(outer);
    fragColor = vec4(reach < lo || reach > hi ? inner : outer, 1.0);
}
)";

// Positions are in uViewport's units: x = 320 of 1280 becomes -0.5. Neither axis is flipped here.
const std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape holds the half size, the corner radius and the width of the soft edge, which must be
// above zero. d is the signed distance to the outline, negative inside. For half size (50, 20),
// radius 8 and width 1, the point (50, 0) gives q = (8, -12), d = 0 and half coverage; (49, 0)
// gives d = -1 and full coverage. All four channels are scaled, as premultiplied colour needs.
const std::string_view kUiShapeFragment = R"(
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
out vec4 fragColor;
void main() {
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    fragColor = vColor * clamp(0.5 - d / vShape.w, 0.0, 1.0);
}
)";

// Nothing multiplies colour by alpha here, so the result is premultiplied only when both the
// texture and the vertex colour are.
const std::string_view kUiImageFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace engine::render::shader_sources
