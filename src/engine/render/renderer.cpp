/*
 * Records one frame of mesh, particle, line and UI draws as plain data, then turns it into OpenGL
 * calls. BeginFrame clears the recording and fixes the camera and drawing plan, the Draw calls
 * append to the lists in Impl, and EndFrame culls, sorts, packs and issues the passes in a set
 * order. Meshes, shadow blobs and particles share one instance buffer, so the passes rely on the
 * offsets Prepare hands them. Each pass also relies on the GL state left by the one before it, so
 * reordering them changes the picture. A GL context must be current throughout.
 */
#include "engine/render/renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <glm/common.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/blob_shadows.h"
#include "engine/render/builtin_sprites.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/level_of_detail.h"
#include "engine/render/line_ribbon.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_target.h"
#include "engine/render/shader_sources.h"
#include "engine/render/shelf_packer.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_motion.h"
#include "engine/render/texture.h"
#include "engine/render/ui_batch.h"
#include "engine/render/view_frustum.h"

namespace engine::render {
namespace {

// These strides must match both what is packed into the instance buffer and the attribute widths
// given when drawing: a mesh instance is five groups of 4 floats, so 20 floats or 80 bytes.
constexpr int kLitFloatsPerInstance = 20;       // mat4 model + colour
constexpr int kShadowFloatsPerInstance = 8;     // centre + radius, darkness + padding
constexpr int kParticleFloatsPerInstance = 12;  // centre + size, colour, rotation + shape

glm::vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

/// What a mesh draw is sorted and batched by: see-through after opaque, then the mesh's level of
/// detail, material and mesh, so draws with equal keys share one instanced call.
struct SortKey {
    // The most significant part of the key, so a plain integer sort puts every opaque draw before
    // every see-through one.
    bool transparent = false;
    std::uint8_t level = 0;  ///< index into the mesh's levels, 0 the finest
    DrawFlags flags = DrawFlags::None;
    std::uint32_t mesh = 0;  ///< MeshId value, 1-based

    // Bits 0-31 hold the mesh, 32-39 the flags, 40-47 the level and 48 transparency. An opaque
    // draw of mesh 3 at level 1 with CastShadow gives 0x10100000003. Flags have eight bits here: a
    // flag at bit 8 or above would spill into the level.
    std::uint64_t Encode() const {
        return (static_cast<std::uint64_t>(transparent) << 48) |
               (static_cast<std::uint64_t>(level) << 40) |
               (static_cast<std::uint64_t>(flags) << 32) | mesh;
    }
    // The exact inverse of Encode, so the shifts and masks of the two must change together.
    static SortKey Decode(std::uint64_t key) {
        return {(key >> 48) != 0, static_cast<std::uint8_t>((key >> 40) & 0xff),
                static_cast<DrawFlags>((key >> 32) & 0xff),
                static_cast<std::uint32_t>(key & 0xffffffffu)};
    }
};

/// A mesh as uploaded: its levels of detail, finest first, with each one's error in mesh units
/// (see MeshLevel).
struct MeshEntry {
    // Runs parallel to `errors`: index i in both is the same level. At least one level must exist,
    // since LocalBounds and the level choice read the first.
    std::vector<std::unique_ptr<GpuMesh>> levels;
    std::vector<float> errors;

    // A mesh given as plain data has a single level, so it is drawn in full detail at any
    // distance.
    explicit MeshEntry(const MeshData& only) {
        levels.push_back(std::make_unique<GpuMesh>(only));
        errors.push_back(0.0f);
    }
    explicit MeshEntry(std::span<const MeshLevel> built) {
        for (const MeshLevel& level : built) {
            levels.push_back(std::make_unique<GpuMesh>(level.data));
            errors.push_back(level.error);
        }
    }
    // The finest level's box stands for every level, so culling and shadows do not shift when the
    // level changes.
    const Bounds& LocalBounds() const { return levels.front()->LocalBounds(); }
};

/// What every pass of a frame reads.
struct FrameView {
    // A copy, so the passes of a frame all see the same lighting.
    Lighting light;
    /// The view's size, which the projection's shape and the UI follow.
    glm::vec2 viewport{0.0f};
    /// The pixels the 3D passes fill: the view's, or the scene target's when that is smaller.
    glm::ivec2 scenePixels{0};
    // Built from the viewport's shape rather than from scenePixels, so a smaller scene target
    // lowers the resolution without changing what is in view.
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
};

/// A run of draws with one sort key, drawn as one instanced call.
struct Batch {
    // Shared by all items of the run. `first` and `count` index the culled items and equally the
    // mesh instances in the buffer, because both are written in the same order.
    std::uint64_t key;
    size_t first;
    size_t count;
    /// The depth of its nearest instance (opaque), by which opaque batches are ordered.
    float nearest;
};

/// Where the blobs and particles sit in the frame's instance buffer, after the meshes'.
struct PackedFrame {
    // The CPU copy is kept for its count, while the positions drawn come from the instance buffer.
    std::vector<ShadowBlob> blobs;
    // Both offsets count floats from the start of the buffer, not bytes; the passes multiply by
    // sizeof(float).
    size_t shadowOffset = 0;
    size_t particleOffset = 0;
    size_t particles = 0;
};

// One recorded DrawMesh call. Everything that depends on the camera is settled when it is
// recorded, so EndFrame has only to sort and cull.
struct DrawItem {
    /// SortKey::Encode.
    std::uint64_t key;
    glm::mat4 model;
    // The alpha already includes the fade near the camera and may be 0, in which case the item
    // lives on just to cast or receive a shadow.
    glm::vec4 color;
    Bounds world;
    /// Distance along the view from the eye, and the order drawn in: opaque instances of a batch
    /// go nearest first, so the depth test spares the pixels they hide; see-through ones keep
    /// the order they were drawn in.
    float depth;
    std::uint32_t order;
};

// What a SpriteId stands for. The texture is borrowed from the atlas or from ownTextures, both
// held through unique_ptr, so the pointer stays good when the vectors grow.
struct SpriteRecord {
    std::string name;
    const Texture* texture;
    glm::vec4 uv;
    glm::ivec2 size;
    int border;
};

/// Points instance attributes `first`.. at a run of floats in the bound ARRAY_BUFFER.
void PointInstanceAttributes(GLuint first, std::initializer_list<int> widths, int stride,
                             size_t byteOffset) {
    // Each width takes the next attribute location, and a divisor of 1 advances it once per
    // instance instead of once per vertex. The pointers are stored in the bound vertex array and
    // refer to the buffer bound at this moment, so both must be bound first. Moving the byte
    // offset is how a batch starts partway into the shared buffer: mesh instance 3 begins at 3 *
    // 20 * 4 = 240 bytes.
    GLuint location = first;
    size_t offset = byteOffset;
    for (int width : widths) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, width, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(location, 1);
        offset += static_cast<size_t>(width) * sizeof(float);
        ++location;
    }
}

}  // namespace

// Owns the GL objects and the frame's recording. Its lists are cleared rather than freed in
// BeginFrame, so their capacity carries over from frame to frame.
struct Renderer::Impl {
    GlslDialect dialect = GlslDialect::Es300;
    std::unique_ptr<ShaderProgram> pixelLit, vertexLit, shadow, particle, color, sky, plainStretch,
        edgeFilter, uiShape, uiImage;
    /// The lit program of this frame's plan.
    ShaderProgram* lit = nullptr;
    // MeshId value v sits at index v - 1. The built-in kinds come first in enum order, and added
    // meshes follow.
    std::vector<MeshEntry> meshes;
    std::unique_ptr<GpuMesh> quad;
    std::unique_ptr<GpuMesh> shadowPlane;
    // Holds mesh instances, then shadow blobs, then particles, filled once per frame by Upload.
    GlBuffer instances;
    GlBuffer lineVertices;
    GlVertexArray lineArray;
    GlBuffer uiVertices;
    GlVertexArray uiArray;
    // Has no attributes enabled, for draws whose vertex shader needs no buffers; core profiles
    // still require some vertex array to be bound.
    GlVertexArray emptyArray;

    // Shared by the sprites given at creation and all text, which lets neighbouring UI draws use
    // one texture.
    std::unique_ptr<Texture> atlas;
    std::unique_ptr<ShelfPacker> packer;
    std::vector<std::unique_ptr<Texture>> ownTextures;
    std::vector<SpriteRecord> sprites;
    // Maps a name to the id last registered under it.
    std::unordered_map<std::string, std::uint32_t> spriteIds;
    std::unordered_set<std::string> warnedSprites;
    std::unique_ptr<FontLibrary> fonts;
    // Declared after the fonts, atlas and packer it is built on, so it is destroyed before them.
    // Null when no fonts were found, which every use has to check.
    std::unique_ptr<TextCache> text;
    TextMotion textMotion;

    // One frame's recording.
    bool inFrame = false;
    // Raised at the start of BeginFrame, so the first frame is 1. The text cache and text motion
    // use it to tell frames apart.
    std::uint64_t frame = 0;
    Camera camera;
    glm::ivec2 viewport{0};
    // In call order while recording; Prepare sorts it and squeezes out the draws that will not
    // show.
    std::vector<DrawItem> items;
    std::vector<Batch> batches;
    std::vector<float> particleData;
    std::vector<ColorVertex> lines;
    UiBatch uiBatch;
    // Scratch kept between frames to avoid reallocating.
    std::vector<float> instanceData;
    std::vector<Bounds> casters, receivers;

    float lodPixelError = 0.0f;
    LodView lod;
    DrawingChoice drawing;
    bool software = false;
    int maxSamples = 0;
    // Chosen in BeginFrame from the viewport, and replaced in EndFrame if the scene target cannot
    // be used.
    DrawingPlan plan;
    SceneTarget target;
    /// The camera's place and axes for this frame, read by every DrawMesh.
    glm::vec3 eye{0.0f}, forward{0.0f}, right{0.0f}, up{0.0f};

    // Does no range checks: DrawMesh has already refused ids outside the list, and the level came
    // from LevelFor or is 0.
    const GpuMesh& MeshOf(const SortKey& key) const {
        return *meshes[key.mesh - 1].levels[key.level];
    }
    /// The coarsest level of the mesh that looks like its finest at `model`, where it fills
    /// `world`.
    std::uint8_t LevelFor(const MeshEntry& mesh, const glm::mat4& model,
                          const Bounds& world) const {
        // With one level there is nothing to choose, so the projection work below is skipped.
        if (mesh.levels.size() <= 1) return 0;
        // The box's nearest corner along the view, and how far off the axis it reaches there.
        const glm::vec3 offset = (world.min + world.max) * 0.5f - eye;
        // Projecting the half extents onto the absolute value of an axis gives the box's reach
        // along that axis. With the eye at the origin looking along +z, a unit box centred at z =
        // 10 has its nearest point at 10 - 0.5 = 9.5.
        const glm::vec3 half = (world.max - world.min) * 0.5f;
        const float nearest = glm::dot(offset, forward) - glm::dot(half, glm::abs(forward));
        // A box touching or passing the eye's plane gets the finest level, which also keeps the
        // divisions below away from zero. Written as a negation so that NaN lands here too.
        if (!(nearest > 0.0f)) return 0;
        const float across = std::abs(glm::dot(offset, right)) + glm::dot(half, glm::abs(right));
        const float above = std::abs(glm::dot(offset, up)) + glm::dot(half, glm::abs(up));
        // The two ratios are tangents of the angle off the view axis. The unit box at z = 10 gives
        // 0.5 / 9.5, about 0.053, in both directions.
        const float stretch = lod.StretchAt(across / nearest, above / nearest);
        // Errors are in mesh units, so the model's largest scale turns them into world units
        // before they are judged at the nearest distance. Taking the largest scale and the nearest
        // point errs towards more detail.
        return static_cast<std::uint8_t>(
            PickLevel(mesh.errors, LargestScale(model) * stretch, nearest, lod));
    }
    FrameView View(const Lighting& lighting) const;
    /// Sorts the draws into batches and packs the instance data of meshes, blobs and particles.
    PackedFrame Prepare(const FrameView& view);
    /// Cuts the sorted, culled draws into batches, opaque ones nearest first.
    void MakeBatches();
    // Must run before any pass that reads the instance buffer, and after Prepare has filled
    // instanceData.
    void Upload();
    // Sets the uniforms shared by both mesh passes, so it has to run before the first DrawBatches
    // of a frame.
    void UseLit(const FrameView& view);
    void DrawBatches(const FrameView& view, bool transparentPass, FrameStats& stats);
    // The passes, in the order they are issued.
    void DrawOpaque(const FrameView& view, FrameStats& stats);
    void DrawSky(const FrameView& view, FrameStats& stats);
    void DrawShadows(const FrameView& view, const PackedFrame& packed, FrameStats& stats);
    void DrawTransparent(const FrameView& view, FrameStats& stats);
    void DrawLines(const FrameView& view, FrameStats& stats);
    void DrawParticles(const FrameView& view, const PackedFrame& packed, FrameStats& stats);
    void DrawUi(const FrameView& view, FrameStats& stats);

    // Id 0 and ids past the end give null. The pointer is into a vector, so it must not be held
    // across AddSprite.
    const SpriteRecord* Sprite(SpriteId id) const {
        return id.value >= 1 && id.value <= sprites.size() ? &sprites[id.value - 1] : nullptr;
    }
    // Ids are 1-based positions and stay valid as more sprites are added. A repeated name gets a
    // new id and takes over the name, while the older id keeps drawing its own picture.
    SpriteId AddSprite(SpriteRecord record) {
        sprites.push_back(std::move(record));
        const auto id = static_cast<std::uint32_t>(sprites.size());
        // The name is read back from the stored record because the parameter has been moved from.
        spriteIds[sprites.back().name] = id;
        return SpriteId{id};
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

// Returns null with `error` set when a shader fails to build or the sprites do not fit the atlas.
// Missing fonts are not fatal: they are logged and the renderer runs without text.
std::unique_ptr<Renderer> Renderer::Create(GlslDialect dialect, const RendererOptions& options,
                                           std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->dialect = dialect;
    struct Source {
        std::unique_ptr<ShaderProgram>* program;
        const char* name;
        std::string_view vertex;
        std::string_view fragment;
    };
    namespace src = shader_sources;
    // Pairs each program slot with its sources. The two stretch programs share a vertex shader, as
    // do the two UI programs, so a change there affects both.
    const Source sources[] = {
        {&impl->pixelLit, "lit", src::kLitVertex, src::kLitFragment},
        {&impl->vertexLit, "vertex lit", src::kVertexLitVertex, src::kVertexLitFragment},
        {&impl->shadow, "shadow", src::kShadowVertex, src::kShadowFragment},
        {&impl->particle, "particle", src::kParticleVertex, src::kParticleFragment},
        {&impl->color, "color", src::kColorVertex, src::kColorFragment},
        {&impl->sky, "sky", src::kSkyVertex, src::kSkyFragment},
        {&impl->plainStretch, "stretch", src::kStretchVertex, src::kStretchFragment},
        {&impl->edgeFilter, "edge filter", src::kStretchVertex, src::kEdgeFilterFragment},
        {&impl->uiShape, "ui shape", src::kUiVertex, src::kUiShapeFragment},
        {&impl->uiImage, "ui image", src::kUiVertex, src::kUiImageFragment},
    };
    for (const Source& s : sources) {
        *s.program = ShaderProgram::Create(s.name, dialect, s.vertex, s.fragment, error);
        // Stops at the first failure, so `error` describes that one. The partly built Impl frees
        // whatever was already created.
        if (!*s.program) return nullptr;
    }

    // Adding the kinds in enum order is what lets Mesh() compute an id as kind + 1, so nothing may
    // be added to the list before this loop.
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        impl->meshes.emplace_back(BuildMeshLevels(static_cast<MeshKind>(k)));
    }
    impl->lodPixelError = options.lodPixelError;
    impl->drawing = options.drawing;
    const auto* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A driver that reports no renderer name is treated as hardware.
    impl->software = glRenderer != nullptr && IsSoftwareRenderer(glRenderer);
    glGetIntegerv(GL_MAX_SAMPLES, &impl->maxSamples);
    {
        // This plan just feeds the log line; BeginFrame makes a fresh one for the real viewport.
        const DrawingPlan plan =
            PlanDrawing(impl->drawing, impl->software, impl->maxSamples, {1, 1});
        const std::string edges = plan.samples > 0  ? fmt::format("{} samples", plan.samples)
                                  : plan.edgeFilter ? std::string("edge filter")
                                                    : std::string("none");
        const int budget = impl->drawing.softwareScenePixels;
        Log::Info(
            "renderer: anti-aliasing: {}, light per {}{}", edges,
            plan.vertexShading ? "vertex" : "pixel",
            impl->software && budget > 0
                ? fmt::format(" (software renderer: the 3D pass fills at most {} pixels)", budget)
                : std::string());
    }
    impl->quad = std::make_unique<GpuMesh>(BuildQuad());
    impl->shadowPlane = std::make_unique<GpuMesh>(BuildPlane());
    impl->instances = MakeGlBuffer();
    impl->emptyArray = MakeGlVertexArray();

    impl->lineArray = MakeGlVertexArray();
    impl->lineVertices = MakeGlBuffer();
    // The vertex array remembers the buffer and layout set here, so DrawLines has only to refill
    // the buffer. Offsets come from offsetof, so reordering ColorVertex keeps working, but
    // attributes 0 and 1 must match the shader.
    glBindVertexArray(impl->lineArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, impl->lineVertices.Get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, color)));

    impl->uiArray = MakeGlVertexArray();
    impl->uiVertices = MakeGlBuffer();
    glBindVertexArray(impl->uiArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, impl->uiVertices.Get());
    // The position in this table is the attribute location: position 0, uv 1, color 2, local 3 and
    // shape 4. A new UiVertex field needs an entry here and a larger loop count below.
    const std::pair<int, size_t> uiAttributes[] = {{2, offsetof(UiVertex, position)},
                                                   {2, offsetof(UiVertex, uv)},
                                                   {4, offsetof(UiVertex, color)},
                                                   {2, offsetof(UiVertex, local)},
                                                   {4, offsetof(UiVertex, shape)}};
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, uiAttributes[i].first, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(uiAttributes[i].second));
    }
    // Unbound so that later attribute calls cannot alter the UI layout by accident.
    glBindVertexArray(0);

    // Built-in sprites go at the top of the UI atlas, for good; text fills the rest.
    const int atlasSize = std::max(options.uiAtlasSize, 256);
    impl->atlas = std::make_unique<Texture>(atlasSize, atlasSize);
    impl->packer = std::make_unique<ShelfPacker>(atlasSize, atlasSize, 2);
    std::vector<NamedSprite> sprites = BuildBuiltinSprites();
    // The caller's sprites come after the built-in ones, so one with the same name replaces it in
    // lookups by name.
    sprites.insert(sprites.end(), options.sprites.begin(), options.sprites.end());
    for (const NamedSprite& sprite : sprites) {
        const auto spot = impl->packer->Allocate(sprite.image.width, sprite.image.height);
        if (!spot) {
            error = fmt::format("the UI atlas ({} px) is too small for the sprites ({})", atlasSize,
                                sprites.size());
            return nullptr;
        }
        impl->atlas->Update(spot->x, spot->y, sprite.image);
        // Sample half a pixel inside so neighbours never bleed in.
        glm::vec4 uv = impl->atlas->UvOf(*spot);
        // Half a pixel as a fraction of the atlas: 0.5 / 1024 is about 0.00049 for a 1024 px
        // atlas. It is added to the minimum corner and taken from the maximum one.
        const float half = 0.5f / static_cast<float>(atlasSize);
        uv += glm::vec4(half, half, -half, -half);
        impl->AddSprite({sprite.name,
                         impl->atlas.get(),
                         uv,
                         {sprite.image.width, sprite.image.height},
                         sprite.border});
    }
    // The height the sprites reach. Both the packer and the text cache are given it as the line
    // that text must stay beyond.
    const int permanentTop = impl->packer->UsedHeight();
    impl->packer->ResetBelow(permanentTop);

    // Kept apart from `error`, since a font failure does not make creation fail.
    std::string fontError;
    impl->fonts = FontLibrary::Create(FindFontFiles(options.fontDirectory), fontError);
    if (impl->fonts) {
        impl->text =
            std::make_unique<TextCache>(*impl->fonts, *impl->atlas, *impl->packer, permanentTop);
    } else {
        Log::Error("renderer: {}; text will not be drawn", fontError);
    }
    std::unique_ptr<Renderer> renderer(new Renderer(std::move(impl)));
    // Comes last because it draws a complete frame and needs every program, buffer and sprite in
    // place.
    renderer->WarmUp();
    return renderer;
}

void Renderer::WarmUp() {
    // A driver that compiles its code for each pipeline state on first use (llvmpipe takes 5 to
    // 10 ms a state) would otherwise stall the first frame that shows a particle, a see-through
    // mesh or a shadow: mid-race, at the first coin. One frame with a draw of every pass, wiped
    // before anything else is drawn, moves those stalls to start-up.
    Camera camera;
    // The view has to contain the shapes below, because a mesh outside the frustum is culled and
    // its pipeline state would never be exercised.
    camera.SetPerspective(60.0f, 0.1f, 100.0f);
    camera.SetPosition({0.0f, 2.0f, -4.0f});
    camera.LookAt({0.0f, 0.0f, 0.0f});
    const glm::ivec2 size(64, 64);
    BeginFrame(camera, size);
    // The flattened box has its top at y = 0.1, beneath the sphere centred at y = 1, so there is a
    // receiver under a caster and the shadow pass has a blob to draw.
    const glm::mat4 ground = glm::scale(glm::mat4(1.0f), glm::vec3(4.0f, 0.2f, 4.0f));
    const glm::mat4 above = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    DrawMesh(MeshKind::Box, ground, Color{}, DrawFlags::ReceiveShadow);
    DrawMesh(MeshKind::Sphere, above, Color{}, DrawFlags::CastShadow);
    // An alpha of 0.5 sends this one to the see-through pass, while the unlit one after it forms
    // its own opaque batch.
    DrawMesh(MeshKind::Sphere, above, Color{1.0f, 1.0f, 1.0f, 0.5f});
    DrawMesh(MeshKind::Sphere, above, Color{}, DrawFlags::Unlit);
    const glm::vec3 line[] = {{-1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    DrawLine(line, 0.1f, Color{});
    ParticleSystem particles;
    BurstSettings burst;
    burst.origin = {0.0f, 1.0f, 0.0f};
    burst.count = 1;
    particles.Emit(burst);
    DrawParticles(particles);
    // The rectangle uses the shape program and the sprite the image program, so both UI programs
    // are covered.
    DrawRect({0.0f, 0.0f, 32.0f, 32.0f}, Color{}, 4.0f, 2.0f);
    if (!m_Impl->sprites.empty()) DrawSprite(SpriteId{1}, {32.0f, 32.0f, 32.0f, 32.0f});
    EndFrame();
    // glClear leaves depth alone while depth writes are off, so they must be on here.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Keeps the warm-up frame out of the figures callers read.
    m_Stats = {};
}

bool Renderer::HasFonts() const {
    return m_Impl->fonts != nullptr;
}

// Box gives 1 and Plane gives 9, so the first mesh added by a caller gets 10. Count or anything
// above it gives the empty id.
MeshId Renderer::Mesh(MeshKind kind) const {
    return kind < MeshKind::Count ? MeshId{static_cast<std::uint32_t>(kind) + 1} : MeshId{};
}

// Uploads straight away, and the data need not outlive the call.
MeshId Renderer::AddMesh(const MeshData& data) {
    m_Impl->meshes.emplace_back(data);
    return MeshId{static_cast<std::uint32_t>(m_Impl->meshes.size())};
}

// An unknown name gives the empty id, which DrawSprite ignores. The map is consulted first each
// time, so a sprite loaded after a failed lookup is found from then on.
SpriteId Renderer::FindSprite(std::string_view name) {
    if (auto it = m_Impl->spriteIds.find(std::string(name)); it != m_Impl->spriteIds.end()) {
        return SpriteId{it->second};
    }
    // insert reports true just the first time a name is seen, so a lookup repeated every frame
    // logs one warning.
    if (m_Impl->warnedSprites.insert(std::string(name)).second) {
        Log::Warning("renderer: no sprite named '{}'", name);
    }
    return {};
}

// Gives the sprite a texture of its own rather than atlas space, so its uv covers the whole
// picture and drawing it needs a texture switch. On failure nothing is registered and the empty id
// is returned.
SpriteId Renderer::LoadSprite(std::string name, const std::filesystem::path& png, int border,
                              std::string& error) {
    std::optional<Image> image = LoadPng(png, error);
    if (!image) return {};
    m_Impl->ownTextures.push_back(std::make_unique<Texture>(*image));
    const Texture* texture = m_Impl->ownTextures.back().get();
    return m_Impl->AddSprite(
        {std::move(name), texture, {0, 0, 1, 1}, {image->width, image->height}, border});
}

glm::ivec2 Renderer::SpriteSize(SpriteId sprite) const {
    const SpriteRecord* record = m_Impl->Sprite(sprite);
    return record ? record->size : glm::ivec2(0);
}

void Renderer::BeginFrame(const Camera& camera, glm::ivec2 viewportPixels) {
    Impl& f = *m_Impl;
    // The call still goes ahead, so whatever was recorded since the first BeginFrame is dropped.
    if (f.inFrame) Log::Warning("renderer: BeginFrame called twice without EndFrame");
    f.inFrame = true;
    ++f.frame;
    f.camera = camera;
    // At least one pixel each way, since a minimised window can report 0 and the aspect ratio
    // divides by the height.
    f.viewport = glm::max(viewportPixels, glm::ivec2(1));
    f.plan = PlanDrawing(f.drawing, f.software, f.maxSamples, f.viewport);
    // The levels of detail follow the pixels the meshes are drawn into.
    f.lod = LodView::Of(camera, glm::vec2(f.plan.sceneSize), f.lodPixelError);
    f.eye = camera.Position();
    f.forward = camera.Forward();
    f.right = camera.Right();
    f.up = camera.Up();
    // Anything recorded between EndFrame and this point is discarded here too, so draws belong
    // between the two calls.
    f.items.clear();
    f.particleData.clear();
    f.lines.clear();
    f.uiBatch.Clear();
    // Follows the frame counter's increment, so the cache sees the new frame number.
    if (f.text) f.text->BeginFrame(f.frame);
}

void Renderer::DrawMesh(MeshId mesh, const glm::mat4& model, Color color, DrawFlags flags) {
    // The empty id, an unknown id and a fully clear colour record nothing, so a mesh passed with
    // alpha 0 casts no shadow either.
    if (!mesh || mesh.value > m_Impl->meshes.size() || color.a <= 0.0f) return;
    Impl& f = *m_Impl;
    const MeshEntry& entry = f.meshes[mesh.value - 1];
    // Measured to the model's origin rather than its box. It affects drawing order alone, so it
    // need not be exact.
    const float depth = glm::dot(glm::vec3(model[3]) - f.eye, f.forward);
    const Bounds world = TransformBounds(entry.LocalBounds(), model);
    // Faded all the way it is still recorded, for its shadow, and left out like a mesh out of
    // view.
    if (f.camera.NearFadeStart() > 0.0f) {
        // The point of the box closest to the eye. With the eye inside the box the clamp returns
        // the eye itself, giving distance 0 and the strongest fade.
        const glm::vec3 nearest = glm::clamp(f.eye, world.min, world.max);
        color.a *= f.camera.NearFadeAt(glm::length(nearest - f.eye));
    }
    // Decided after the fade, so an opaque mesh coming close to the camera moves to the
    // see-through pass by itself.
    const bool transparent = color.a < 1.0f;
    // See-through meshes keep their finest level: they are few, and splitting their batches by
    // level would change the order they blend in.
    const std::uint8_t level = transparent ? std::uint8_t{0} : f.LevelFor(entry, model, world);
    // Depth 0 makes see-through draws with the same key tie, which leaves the recording order to
    // decide between them.
    f.items.push_back({SortKey{transparent, level, flags, mesh.value}.Encode(), model,
                       color.ToVec4(), world, transparent ? 0.0f : depth,
                       static_cast<std::uint32_t>(f.items.size())});
}

// Copies the particles' present state, so the system may be updated or destroyed before EndFrame.
void Renderer::DrawParticles(const ParticleSystem& system) {
    std::vector<float>& data = m_Impl->particleData;
    for (const Particle& p : system.Particles()) {
        const Color c = p.CurrentColor();
        if (c.a <= 0.0f) continue;
        // Twelve floats in three groups of 4, in the order of kParticleFloatsPerInstance. The
        // shape travels as its enum value (Paper 0, Glow 1, Dot 2), and two zeros fill the last
        // group.
        data.insert(data.end(),
                    {p.position.x, p.position.y, p.position.z, p.Size(), c.r, c.g, c.b, c.a,
                     glm::radians(p.rotation), static_cast<float>(p.shape), 0.0f, 0.0f});
    }
}

// The ribbon's triangles are built at once using this frame's camera position, so the call has to
// follow BeginFrame.
void Renderer::DrawLine(std::span<const glm::vec3> points, float width, Color color) {
    AppendLineRibbon(points, width, color, m_Impl->camera.Position(), m_Impl->lines);
}

void Renderer::DrawRect(const Rect& rect, Color color, float cornerRadius, float feather) {
    m_Impl->uiBatch.AddShape(rect, color, cornerRadius, feather);
}

// A square with corners rounded by half its side is a circle: radius 10 gives a 20 x 20 rectangle
// with corner radius 10.
void Renderer::DrawCircle(glm::vec2 center, float radius, Color color) {
    m_Impl->uiBatch.AddShape(Rect::Centered(center, glm::vec2(radius * 2.0f)), color, radius, 1.0f);
}

void Renderer::DrawSprite(SpriteId sprite, const Rect& rect, Color tint) {
    const SpriteRecord* record = m_Impl->Sprite(sprite);
    if (record == nullptr) return;
    // Passes the picture's own size along with the border, because the border is measured in the
    // picture's pixels and not in those of the target rectangle.
    m_Impl->uiBatch.AddNineSlice(record->texture->Name(), rect, record->uv, glm::vec2(record->size),
                                 static_cast<float>(record->border), tint);
}

void Renderer::DrawText(std::string_view text, glm::vec2 position, float pixelSize,
                        const TextStyle& style) {
    Impl& f = *m_Impl;
    if (!f.text || text.empty()) return;
    // Rounds to the nearest whole pixel and to at least 1: 17.5 becomes 18 and 0.3 becomes 1.
    const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    // A text changing size is drawn scaled from its last picture until it holds a size for a
    // frame, then rasterised sharp at that size.
    const TextMotion::Raster raster =
        m_ScaleMovingText ? f.textMotion.Pick(text, style.weight, size, style.outline, f.frame)
                          : TextMotion::Raster{size, style.outline};
    const int rasterSize = raster.size;
    // Text wanted at 30 px but rasterised at 24 is drawn 1.25 times as large; when the sizes agree
    // the scale is 1.
    const float scale = static_cast<float>(size) / static_cast<float>(rasterSize);
    const TextEntry* fill = f.text->Get(text, rasterSize, style.weight, 0);
    // No picture means nothing is drawn for this text, shadow and outline included.
    if (fill == nullptr) return;
    const glm::vec2 box = glm::vec2(fill->size) * scale;
    glm::vec2 min = position;
    // `position` is the anchor named by the alignment, and these steps move it to the lower-left
    // corner. Screen y grows upwards, so Top subtracts the full height.
    if (style.align == TextAlign::Center) min.x -= box.x * 0.5f;
    if (style.align == TextAlign::Right) min.x -= box.x;
    if (style.verticalAlign == TextVerticalAlign::Middle) min.y -= box.y * 0.5f;
    if (style.verticalAlign == TextVerticalAlign::Top) min.y -= box.y;
    // Skipped while scaled, where snapping to whole pixels would make growing or moving text
    // jitter.
    if (rasterSize == size) min = glm::round(min);  // whole pixels keep glyphs crisp
    const Rect fillRect{min.x, min.y, box.x, box.y};
    const std::uint32_t atlas = f.atlas->Name();

    const TextEntry* outline =
        raster.outline > 0 ? f.text->Get(text, rasterSize, style.weight, raster.outline) : nullptr;
    // The shadow takes the outlined picture when there is one, so it is as wide as the text with
    // its outline.
    const TextEntry* back = outline ? outline : fill;
    // The outlined picture has its own size, so it is centred on the fill instead of sharing its
    // corner.
    Rect backRect = Rect::Centered(fillRect.Center(), glm::vec2(back->size) * scale);
    if (rasterSize == size) {
        backRect.x = std::round(backRect.x);
        backRect.y = std::round(backRect.y);
    }
    // An offset of zero means no shadow. Shadow, outline and fill are added in that order so each
    // covers the one before.
    if (style.shadowOffset != glm::vec2(0.0f)) {
        Rect shadow = backRect;
        shadow.x += style.shadowOffset.x;
        shadow.y += style.shadowOffset.y;
        f.uiBatch.AddImage(atlas, shadow, back->uv, style.shadowColor);
    }
    if (outline) f.uiBatch.AddImage(atlas, backRect, outline->uv, style.outlineColor);
    f.uiBatch.AddImage(atlas, fillRect, fill->uv, style.color);
}

// Rounds the size exactly as DrawText does, so the result fits the text drawn. It covers the plain
// text without outline or shadow, and is zero without fonts.
glm::vec2 Renderer::MeasureText(std::string_view text, float pixelSize, FontWeight weight) {
    if (!m_Impl->fonts) return glm::vec2(0.0f);
    const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    return glm::vec2(m_Impl->fonts->Measure(text, size, weight));
}

void Renderer::EndFrame() {
    Impl& f = *m_Impl;
    if (!f.inFrame) {
        Log::Warning("renderer: EndFrame called without BeginFrame");
        return;
    }
    f.inFrame = false;
    const auto prepareStart = std::chrono::steady_clock::now();
    FrameStats stats;
    // Not const, because scenePixels can be filled in just once the plan is final, further down.
    FrameView view = f.View(m_Lighting);
    // Taken before Prepare, which shortens the list to what is in view; the difference becomes
    // meshesOutOfView.
    const size_t meshDraws = f.items.size();
    const PackedFrame packed = f.Prepare(view);
    stats.prepareMicroseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - prepareStart)
            .count();

    // The caller's framebuffer, noted before the scene target takes its place, so the finished
    // picture can go back there.
    GLint shown = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &shown);
    // The short circuit leaves the target untouched when the plan can draw straight into the
    // viewport.
    const bool throughTarget = !f.plan.Direct(f.viewport) && f.target.Begin(f.plan);
    if (!throughTarget) {
        // Without the target the scene is drawn directly at full size, with no multisampling or
        // edge filter from the plan. The shading choice stays, as it does not depend on the
        // target.
        f.plan = DrawingPlan{.sceneSize = f.viewport, .vertexShading = f.plan.vertexShading};
    }
    // Follows any change of plan, and must come before the passes, which all draw meshes through
    // this pointer.
    f.lit = f.plan.vertexShading ? f.vertexLit.get() : f.pixelLit.get();
    view.scenePixels = f.plan.sceneSize;
    stats.drawing = f.plan;

    f.Upload();
    f.DrawOpaque(view, stats);
    f.DrawSky(view, stats);
    f.DrawShadows(view, packed, stats);
    f.DrawTransparent(view, stats);
    f.DrawLines(view, stats);
    f.DrawParticles(view, packed, stats);
    if (throughTarget) {
        // Brings the scene into the caller's framebuffer at the full viewport size. The UI comes
        // after it, so text and sprites stay at full resolution even when the scene is smaller.
        f.target.Finish(static_cast<GLuint>(shown), f.viewport,
                        f.plan.edgeFilter ? *f.edgeFilter : *f.plainStretch, f.emptyArray.Get());
        ++stats.drawCalls;
    }
    f.DrawUi(view, stats);
    // Leaves depth writes on and blending off for whoever draws next; with writes off, a later
    // depth clear would do nothing.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    stats.meshInstances = static_cast<int>(meshDraws);
    stats.meshesOutOfView = static_cast<int>(meshDraws - f.items.size());
    stats.shadowBlobs = static_cast<int>(packed.blobs.size());
    stats.particles = static_cast<int>(packed.particles);
    stats.lineVertices = static_cast<int>(f.lines.size());
    stats.uiQuads = static_cast<int>(f.uiBatch.QuadCount());
    stats.textRenders = f.text ? f.text->RendersThisFrame() : 0;
    stats.textDropped = f.text ? f.text->DroppedThisFrame() : 0;
    m_Stats = stats;
}

FrameView Renderer::Impl::View(const Lighting& lighting) const {
    FrameView v{.light = lighting};
    v.viewport = glm::vec2(viewport);
    // The view matrix applies first, then the projection.
    v.viewProjection = camera.ProjectionMatrix(v.viewport) * camera.ViewMatrix();
    v.eye = camera.Position();
    return v;
}

PackedFrame Renderer::Impl::Prepare(const FrameView& view) {
    // Batches: runs of equal keys after sorting.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        // Equal keys end up side by side, with the nearest first inside a run. The recording order
        // breaks the last ties, since std::sort may otherwise swap equal items from frame to
        // frame.
        if (a.key != b.key) return a.key < b.key;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    instanceData.clear();
    instanceData.reserve(items.size() * kLitFloatsPerInstance);
    casters.clear();
    receivers.clear();
    const ViewFrustum frustum(view.viewProjection);
    // Where the next surviving item goes. It never passes i, so the loop can compact the list in
    // place without overwriting items it has yet to read.
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const SortKey key = SortKey::Decode(item.key);
        const Bounds& world = item.world;
        // A caster out of sight can still throw its shadow into it.
        if (HasFlag(key.flags, DrawFlags::CastShadow)) casters.push_back(world);
        // Noted ahead of the visibility test, like the casters, so hidden ground still counts when
        // shadows are placed.
        if (HasFlag(key.flags, DrawFlags::ReceiveShadow)) receivers.push_back(world);
        // The driver would transform and clip every vertex of a mesh out of sight; on a
        // software renderer that is a good part of the frame. Kept draws stay in their order, so
        // batches stay runs.
        if (item.color.a <= 0.0f || !frustum.MayShow(world)) continue;
        // GLM stores matrices by column, so these 16 floats read directly as the four vec4
        // attributes of a mat4.
        const float* m = glm::value_ptr(item.model);
        instanceData.insert(instanceData.end(), m, m + 16);
        instanceData.insert(instanceData.end(),
                            {item.color.r, item.color.g, item.color.b, item.color.a});
        if (kept != i) items[kept] = item;
        ++kept;
    }
    items.resize(kept);
    // Has to follow the resize, because the indices it records must match both the shortened list
    // and the instances just packed.
    MakeBatches();
    const Lighting& light = view.light;
    PackedFrame packed;
    packed.blobs =
        ComputeBlobShadows(casters, receivers, light.shadowStrength, light.shadowFadeHeight);
    // Offsets are the buffer's length before each group is added. Three meshes and two blobs put
    // the blobs at float 60 and the particles at 60 + 16 = 76.
    packed.shadowOffset = instanceData.size();
    for (const ShadowBlob& b : packed.blobs) {
        instanceData.insert(instanceData.end(), {b.center.x, b.center.y, b.center.z, b.radius,
                                                 b.darkness, 0.0f, 0.0f, 0.0f});
    }
    packed.particleOffset = instanceData.size();
    instanceData.insert(instanceData.end(), particleData.begin(), particleData.end());
    // The buffer holds whole particles of 12 floats, so this division is exact.
    packed.particles = particleData.size() / kParticleFloatsPerInstance;
    return packed;
}

void Renderer::Impl::MakeBatches() {
    batches.clear();
    // Each pass through the loop takes one run of equal keys: keys A, A, B give a batch of 2
    // starting at 0 and a batch of 1 starting at 2.
    for (size_t i = 0; i < items.size();) {
        size_t j = i;
        while (j < items.size() && items[j].key == items[i].key)
            ++j;
        // The first item of an opaque run is its nearest, thanks to the sort. Batches may be
        // reordered afterwards, as `first` still points at the same instances.
        batches.push_back({items[i].key, i, j - i, items[i].depth});
        i = j;
    }
    // Opaque batches nearest first as well as the instances in them: a batch of skirts hidden
    // under the tiles they hang from, drawn first, would have every pixel of their tops shaded
    // and then painted over. See-through batches keep their order after the opaque ones.
    const auto opaqueEnd = std::partition_point(batches.begin(), batches.end(), [](const Batch& b) {
        // The binary search needs all opaque batches in front, which holds because transparency is
        // the key's top bit.
        return !SortKey::Decode(b.key).transparent;
    });
    // Ties go by key, so the order never depends on the sort's whims (nor does it allocate, as a
    // stable sort would).
    std::sort(batches.begin(), opaqueEnd, [](const Batch& a, const Batch& b) {
        return a.nearest != b.nearest ? a.nearest < b.nearest : a.key < b.key;
    });
}

void Renderer::Impl::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, instances.Get());
    // Fresh storage spares the driver from waiting for draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                 nullptr, GL_STREAM_DRAW);  // orphan last frame's storage
    if (!instanceData.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                        instanceData.data());
    }
}

// Sets the frame-wide uniforms of the chosen lit program. What differs from batch to batch is left
// to DrawBatches.
void Renderer::Impl::UseLit(const FrameView& view) {
    const Lighting& light = view.light;
    lit->Use();
    lit->Set(lit->Uniform("uViewProjection"), view.viewProjection);
    // Lighting stores the direction the light travels in, and the negation points back to the
    // light. The direction must not be zero, as it cannot be normalised.
    lit->Set(lit->Uniform("uToLight"), -glm::normalize(light.lightDirection));
    lit->Set(lit->Uniform("uLightColor"), Rgb(light.lightColor) * light.lightIntensity);
    lit->Set(lit->Uniform("uAmbientSky"), Rgb(light.ambientSky) * light.ambient);
    lit->Set(lit->Uniform("uAmbientGround"), Rgb(light.ambientGround) * light.ambient);
    lit->Set(lit->Uniform("uSpecular"), light.specular);
    lit->Set(lit->Uniform("uEye"), view.eye);
    // Fog takes the sky's horizon colour, so distant meshes melt into the sky behind them.
    lit->Set(lit->Uniform("uFogColor"), Rgb(light.skyHorizon));
    lit->Set(lit->Uniform("uFog"), glm::vec2(light.fogStart, light.fogEnd));
}

// Called once for each mesh pass, walking all batches and drawing those that belong to it. The lit
// program must be in use with its frame uniforms set.
void Renderer::Impl::DrawBatches(const FrameView& view, bool transparentPass, FrameStats& stats) {
    const GLint unlitLocation = lit->Uniform("uUnlit");
    const GLint rimLocation = lit->Uniform("uRim");
    const GLint fogLocation = lit->Uniform("uFogScale");
    const float fogSpan = view.light.fogEnd - view.light.fogStart;
    // Packs the fog ramp as a scale and an offset, so distance * x + y equals (distance - start) /
    // span. Start 20 and end 100 give (0.0125, -0.25), which is 0.5 at distance 60. An empty or
    // reversed span turns fog off.
    const glm::vec2 fog =
        fogSpan > 0.0f ? glm::vec2(1.0f, -view.light.fogStart) / fogSpan : glm::vec2(0.0f);
    for (const Batch& batch : batches) {
        const SortKey key = SortKey::Decode(batch.key);
        const size_t i = batch.first;
        const size_t j = batch.first + batch.count;
        if (key.transparent == transparentPass) {
            const GpuMesh& mesh = MeshOf(key);
            const bool unlit = HasFlag(key.flags, DrawFlags::Unlit);
            lit->Set(unlitLocation, unlit ? 1.0f : 0.0f);
            // Per draw rather than a branch on uUnlit in the vertex-lit program's pixels.
            lit->Set(rimLocation, unlit ? 0.0f : 0.22f);
            lit->Set(fogLocation, unlit ? glm::vec2(0.0f) : fog);
            mesh.Bind();
            // The array buffer binding is not part of a vertex array, so binding the mesh does not
            // select the instance buffer.
            glBindBuffer(GL_ARRAY_BUFFER, instances.Get());
            // The instance attributes are pointed anew for every batch, since a mesh's vertex
            // array may still hold the offset of an earlier batch or pass.
            PointInstanceAttributes(2, {4, 4, 4, 4, 4}, kLitFloatsPerInstance * sizeof(float),
                                    i * kLitFloatsPerInstance * sizeof(float));
            glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(j - i));
            // Counts a mesh's triangles once for each instance.
            stats.meshTriangles += mesh.IndexCount() / 3 * static_cast<int>(j - i);
            ++stats.drawCalls;
            ++stats.meshBatches;
        }
    }
}

void Renderer::Impl::DrawOpaque(const FrameView& view, FrameStats& stats) {
    // Sets the viewport for all 3D passes, in scene target pixels, which may be fewer than the
    // view's.
    glViewport(0, 0, view.scenePixels.x, view.scenePixels.y);
    // A scissor left on by other code would restrict the clear as well as the draws.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    // Colour is not cleared, because the sky pass fills every pixel the meshes leave open.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than less: the sky lies at the far plane's depth, equal to the cleared
    // value of 1, and would otherwise fail everywhere.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The camera's view mirrors x (see Camera), which turns outward faces clockwise.
    glFrontFace(GL_CW);
    // Expects colours already multiplied by their alpha. Set here for the later passes, though
    // blending itself stays off until the shadows.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseLit(view);
    DrawBatches(view, false, stats);
}

void Renderer::Impl::DrawSky(const FrameView& view, FrameStats& stats) {
    // After the opaque meshes: the sky lies on the far plane, so the depth test leaves it only
    // the pixels nothing covers, and its per-pixel ray is worked out for those alone.
    glDisable(GL_CULL_FACE);
    // Stays off through the remaining 3D passes, which test against the opaque depth without
    // adding to it.
    glDepthMask(GL_FALSE);
    const Lighting& light = view.light;
    sky->Use();
    // Takes screen positions back into the world, giving each pixel its view direction.
    sky->Set(sky->Uniform("uInverseViewProjection"), glm::inverse(view.viewProjection));
    sky->Set(sky->Uniform("uTop"), Rgb(light.skyTop));
    sky->Set(sky->Uniform("uHorizon"), Rgb(light.skyHorizon));
    sky->Set(sky->Uniform("uBottom"), Rgb(light.skyBottom));
    glBindVertexArray(emptyArray.Get());
    // A single triangle with no vertex buffers, hence the empty vertex array.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    // The see-through meshes that come later still need their back faces culled.
    glEnable(GL_CULL_FACE);
}

void Renderer::Impl::DrawShadows(const FrameView& view, const PackedFrame& packed,
                                 FrameStats& stats) {
    // Over the opaque ground, under everything see-through.
    glEnable(GL_BLEND);
    // Blending and the depth mask are set before the early return, because the passes after this
    // one depend on them even when there are no shadows.
    glDepthMask(GL_FALSE);
    if (packed.blobs.empty()) return;
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A negative offset pulls the blobs towards the viewer, so they win the depth test against the
    // ground they lie on instead of flickering with it.
    glPolygonOffset(-1.0f, -4.0f);
    shadow->Use();
    shadow->Set(shadow->Uniform("uViewProjection"), view.viewProjection);
    shadowPlane->Bind();
    glBindBuffer(GL_ARRAY_BUFFER, instances.Get());
    PointInstanceAttributes(2, {4, 4}, kShadowFloatsPerInstance * sizeof(float),
                            packed.shadowOffset * sizeof(float));
    glDrawElementsInstanced(GL_TRIANGLES, shadowPlane->IndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(packed.blobs.size()));
    ++stats.drawCalls;
    // Switched off again so that see-through meshes, lines and particles keep their true depth.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Impl::DrawTransparent(const FrameView& view, FrameStats& stats) {
    // Uniform values belong to the program and survive the use of other programs in between, so
    // selecting it is enough.
    lit->Use();  // its uniforms were set for the opaque pass
    DrawBatches(view, true, stats);
}

void Renderer::Impl::DrawLines(const FrameView& view, FrameStats& stats) {
    // Both faces, here and for particles: ribbons and particles have no outside.
    glDisable(GL_CULL_FACE);
    // Placed after the culling change, which the particle pass needs even when there are no lines.
    if (lines.empty()) return;
    color->Use();
    color->Set(color->Uniform("uViewProjection"), view.viewProjection);
    glBindVertexArray(lineArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, lineVertices.Get());
    // Refilled in full each frame; the layout was stored in the vertex array at creation.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(ColorVertex)),
                 lines.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lines.size()));
    ++stats.drawCalls;
}

void Renderer::Impl::DrawParticles(const FrameView& view, const PackedFrame& packed,
                                   FrameStats& stats) {
    if (packed.particles == 0) return;
    particle->Use();
    particle->Set(particle->Uniform("uViewProjection"), view.viewProjection);
    // The camera's right and up axes span the quads, so particles face the viewer from any angle.
    particle->Set(particle->Uniform("uCameraRight"), camera.Right());
    particle->Set(particle->Uniform("uCameraUp"), camera.Up());
    quad->Bind();
    glBindBuffer(GL_ARRAY_BUFFER, instances.Get());
    // Three groups of 4 floats, starting after the meshes and blobs in the shared buffer.
    PointInstanceAttributes(2, {4, 4, 4}, kParticleFloatsPerInstance * sizeof(float),
                            packed.particleOffset * sizeof(float));
    glDrawElementsInstanced(GL_TRIANGLES, quad->IndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(packed.particles));
    ++stats.drawCalls;
}

void Renderer::Impl::DrawUi(const FrameView& view, FrameStats& stats) {
    // The UI covers the scene whatever its depth, and its draws stack in command order.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    const std::vector<UiVertex>& vertices = uiBatch.Vertices();
    if (vertices.empty()) return;
    // Both programs get their uniforms up front, so the loop below has only to switch between
    // them. The shape program is selected last, which is what `used` starts from.
    uiImage->Use();
    uiImage->Set(uiImage->Uniform("uViewport"), view.viewport);
    uiImage->Set(uiImage->Uniform("uTexture"), 0);
    uiShape->Use();
    uiShape->Set(uiShape->Uniform("uViewport"), view.viewport);
    const ShaderProgram* used = uiShape.get();
    glBindVertexArray(uiArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiCommand& command : uiBatch.Commands()) {
        const ShaderProgram* program = command.Shapes() ? uiShape.get() : uiImage.get();
        if (program != used) {
            program->Use();
            used = program;
        }
        // Binds to texture unit 0, selected just above the loop and named in uTexture. Shape
        // commands sample no texture, so the binding is left as it is.
        if (!command.Shapes()) glBindTexture(GL_TEXTURE_2D, command.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.first),
                     static_cast<GLsizei>(command.count));
        ++stats.drawCalls;
    }
}

// Reads the framebuffer bound for reading, sized by the last BeginFrame, so it should follow
// EndFrame and come before the buffers are swapped.
Image Renderer::ReadFrame() const {
    const glm::ivec2 size = m_Impl->viewport;
    Image image;
    if (size.x <= 0 || size.y <= 0) return image;
    image.width = size.x;
    image.height = size.y;
    // The cast comes first so that the product is worked out in size_t rather than int.
    image.pixels.resize(static_cast<size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // Blending can leave alpha below 1 in the framebuffer, which would make parts of a saved
    // picture see-through, so every pixel is made opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    // OpenGL returns the bottom row first, while images start at the top.
    image.FlipVertically();
    return image;
}

// Both kinds of failure meet at the end, where the message is logged as well as returned in
// `error`.
bool Renderer::SaveScreenshot(const std::filesystem::path& path, std::string& error) const {
    const Image frame = ReadFrame();
    if (frame.Empty()) {
        error =
            fmt::format("cannot save the screenshot '{}': no frame has been drawn", path.string());
    } else if (SavePng(frame, path, error)) {
        return true;
    }
    Log::Error("renderer: {}", error);
    return false;
}

}  // namespace engine::render
