#include "engine/render/renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/blob_shadows.h"
#include "engine/render/builtin_sprites.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/line_ribbon.h"
#include "engine/render/particle_system.h"
#include "engine/render/shader_sources.h"
#include "engine/render/shelf_packer.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/render/ui_batch.h"

namespace engine::render {
namespace {

constexpr int kLitFloatsPerInstance = 20;       // mat4 model + colour
constexpr int kShadowFloatsPerInstance = 8;     // centre + radius, darkness + padding
constexpr int kParticleFloatsPerInstance = 12;  // centre + size, colour, rotation + shape

glm::vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

struct DrawItem {
    std::uint64_t key;
    glm::mat4 model;
    glm::vec4 color;
    /// Distance along the view from the eye, and the order drawn in: opaque instances of a batch
    /// go nearest first, so the depth test spares the pixels they hide; see-through ones keep
    /// the order they were drawn in.
    float depth;
    std::uint32_t order;
};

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

struct Renderer::Impl {
    GlslDialect dialect = GlslDialect::Es300;
    std::unique_ptr<ShaderProgram> lit, shadow, particle, color, sky, ui;
    std::vector<std::unique_ptr<GpuMesh>> meshes;
    std::unique_ptr<GpuMesh> quad;
    std::unique_ptr<GpuMesh> shadowPlane;
    GlBuffer instances;
    GlBuffer lineVertices;
    GlVertexArray lineArray;
    GlBuffer uiVertices;
    GlVertexArray uiArray;
    GlVertexArray emptyArray;

    std::unique_ptr<Texture> atlas;
    std::unique_ptr<ShelfPacker> packer;
    std::vector<std::unique_ptr<Texture>> ownTextures;
    std::vector<SpriteRecord> sprites;
    std::unordered_map<std::string, std::uint32_t> spriteIds;
    std::unordered_set<std::string> warnedSprites;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<TextCache> text;

    // One frame's recording.
    bool inFrame = false;
    std::uint64_t frame = 0;
    Camera camera;
    glm::ivec2 viewport{0};
    std::vector<DrawItem> items;
    std::vector<float> particleData;
    std::vector<ColorVertex> lines;
    UiBatch uiBatch;
    // Scratch kept between frames to avoid reallocating.
    std::vector<float> instanceData;
    std::vector<Bounds> casters, receivers;

    const SpriteRecord* Sprite(SpriteId id) const {
        return id.value >= 1 && id.value <= sprites.size() ? &sprites[id.value - 1] : nullptr;
    }
    SpriteId AddSprite(SpriteRecord record) {
        sprites.push_back(std::move(record));
        const auto id = static_cast<std::uint32_t>(sprites.size());
        spriteIds[sprites.back().name] = id;
        return SpriteId{id};
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
Renderer::~Renderer() = default;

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
    const Source sources[] = {
        {&impl->lit, "lit", src::kLitVertex, src::kLitFragment},
        {&impl->shadow, "shadow", src::kShadowVertex, src::kShadowFragment},
        {&impl->particle, "particle", src::kParticleVertex, src::kParticleFragment},
        {&impl->color, "color", src::kColorVertex, src::kColorFragment},
        {&impl->sky, "sky", src::kSkyVertex, src::kSkyFragment},
        {&impl->ui, "ui", src::kUiVertex, src::kUiFragment},
    };
    for (const Source& s : sources) {
        *s.program = ShaderProgram::Create(s.name, dialect, s.vertex, s.fragment, error);
        if (!*s.program) return nullptr;
    }

    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        impl->meshes.push_back(std::make_unique<GpuMesh>(BuildMesh(static_cast<MeshKind>(k))));
    }
    impl->quad = std::make_unique<GpuMesh>(BuildQuad());
    impl->shadowPlane = std::make_unique<GpuMesh>(BuildPlane());
    impl->instances = MakeGlBuffer();
    impl->emptyArray = MakeGlVertexArray();

    impl->lineArray = MakeGlVertexArray();
    impl->lineVertices = MakeGlBuffer();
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
    glBindVertexArray(0);

    // Built-in sprites go at the top of the UI atlas, for good; text fills the rest.
    const int atlasSize = std::max(options.uiAtlasSize, 256);
    impl->atlas = std::make_unique<Texture>(atlasSize, atlasSize);
    impl->packer = std::make_unique<ShelfPacker>(atlasSize, atlasSize, 2);
    for (NamedSprite& sprite : BuildBuiltinSprites()) {
        const auto spot = impl->packer->Allocate(sprite.image.width, sprite.image.height);
        if (!spot) {
            error = fmt::format("the UI atlas ({} px) is too small for the built-in sprites",
                                atlasSize);
            return nullptr;
        }
        impl->atlas->Update(spot->x, spot->y, sprite.image);
        // Sample half a pixel inside so neighbours never bleed in.
        glm::vec4 uv = impl->atlas->UvOf(*spot);
        const float half = 0.5f / static_cast<float>(atlasSize);
        uv += glm::vec4(half, half, -half, -half);
        impl->AddSprite({sprite.name,
                         impl->atlas.get(),
                         uv,
                         {sprite.image.width, sprite.image.height},
                         sprite.border});
    }
    const int permanentTop = impl->packer->UsedHeight();
    impl->packer->ResetBelow(permanentTop);

    std::string fontError;
    impl->fonts = FontLibrary::Create(options.fontDirectory, fontError);
    if (impl->fonts) {
        impl->text =
            std::make_unique<TextCache>(*impl->fonts, *impl->atlas, *impl->packer, permanentTop);
    } else {
        Log::Error("renderer: {}; text will not be drawn", fontError);
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::HasFonts() const {
    return m_Impl->fonts != nullptr;
}

MeshId Renderer::Mesh(MeshKind kind) const {
    return kind < MeshKind::Count ? MeshId{static_cast<std::uint32_t>(kind) + 1} : MeshId{};
}

MeshId Renderer::AddMesh(const MeshData& data) {
    m_Impl->meshes.push_back(std::make_unique<GpuMesh>(data));
    return MeshId{static_cast<std::uint32_t>(m_Impl->meshes.size())};
}

SpriteId Renderer::FindSprite(std::string_view name) {
    if (auto it = m_Impl->spriteIds.find(std::string(name)); it != m_Impl->spriteIds.end()) {
        return SpriteId{it->second};
    }
    if (m_Impl->warnedSprites.insert(std::string(name)).second) {
        Log::Warning("renderer: no sprite named '{}'", name);
    }
    return {};
}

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
    if (f.inFrame) Log::Warning("renderer: BeginFrame called twice without EndFrame");
    f.inFrame = true;
    ++f.frame;
    f.camera = camera;
    f.viewport = glm::max(viewportPixels, glm::ivec2(1));
    f.items.clear();
    f.particleData.clear();
    f.lines.clear();
    f.uiBatch.Clear();
    if (f.text) f.text->BeginFrame(f.frame);
}

void Renderer::DrawMesh(MeshId mesh, const glm::mat4& model, Color color, DrawFlags flags) {
    if (!mesh || mesh.value > m_Impl->meshes.size() || color.a <= 0.0f) return;
    // Sort key: transparent after opaque, then material, then mesh, so equal keys batch.
    const std::uint64_t transparent = color.a < 1.0f ? 1 : 0;
    const std::uint64_t key =
        (transparent << 40) | (static_cast<std::uint64_t>(flags) << 32) | mesh.value;
    const Camera& camera = m_Impl->camera;
    const float depth = glm::dot(glm::vec3(model[3]) - camera.Position(), camera.Forward());
    m_Impl->items.push_back({key, model, color.ToVec4(), transparent ? 0.0f : depth,
                             static_cast<std::uint32_t>(m_Impl->items.size())});
}

void Renderer::DrawParticles(const ParticleSystem& system) {
    std::vector<float>& data = m_Impl->particleData;
    for (const Particle& p : system.Particles()) {
        const Color c = p.CurrentColor();
        if (c.a <= 0.0f) continue;
        data.insert(data.end(),
                    {p.position.x, p.position.y, p.position.z, p.Size(), c.r, c.g, c.b, c.a,
                     glm::radians(p.rotation), static_cast<float>(p.shape), 0.0f, 0.0f});
    }
}

void Renderer::DrawLine(std::span<const glm::vec3> points, float width, Color color) {
    AppendLineRibbon(points, width, color, m_Impl->camera.Position(), m_Impl->lines);
}

void Renderer::DrawRect(const Rect& rect, Color color, float cornerRadius, float feather) {
    m_Impl->uiBatch.AddShape(rect, color, cornerRadius, feather);
}

void Renderer::DrawCircle(glm::vec2 center, float radius, Color color) {
    m_Impl->uiBatch.AddShape(Rect::Centered(center, glm::vec2(radius * 2.0f)), color, radius, 1.0f);
}

void Renderer::DrawSprite(SpriteId sprite, const Rect& rect, Color tint) {
    const SpriteRecord* record = m_Impl->Sprite(sprite);
    if (record == nullptr) return;
    m_Impl->uiBatch.AddNineSlice(record->texture->Name(), rect, record->uv, glm::vec2(record->size),
                                 static_cast<float>(record->border), tint);
}

void Renderer::DrawText(std::string_view text, glm::vec2 position, float pixelSize,
                        const TextStyle& style) {
    Impl& f = *m_Impl;
    if (!f.text || text.empty()) return;
    const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    const TextEntry* fill = f.text->Get(text, size, style.weight, 0);
    if (fill == nullptr) return;
    const glm::vec2 box(fill->size);
    glm::vec2 min = position;
    if (style.align == TextAlign::Center) min.x -= box.x * 0.5f;
    if (style.align == TextAlign::Right) min.x -= box.x;
    if (style.verticalAlign == TextVerticalAlign::Middle) min.y -= box.y * 0.5f;
    if (style.verticalAlign == TextVerticalAlign::Top) min.y -= box.y;
    min = glm::round(min);  // whole pixels keep glyphs crisp
    const Rect fillRect{min.x, min.y, box.x, box.y};
    const std::uint32_t atlas = f.atlas->Name();

    const TextEntry* outline =
        style.outline > 0 ? f.text->Get(text, size, style.weight, style.outline) : nullptr;
    const TextEntry* back = outline ? outline : fill;
    Rect backRect = Rect::Centered(fillRect.Center(), glm::vec2(back->size));
    backRect.x = std::round(backRect.x);
    backRect.y = std::round(backRect.y);
    if (style.shadowOffset != glm::vec2(0.0f)) {
        Rect shadow = backRect;
        shadow.x += style.shadowOffset.x;
        shadow.y += style.shadowOffset.y;
        f.uiBatch.AddImage(atlas, shadow, back->uv, style.shadowColor);
    }
    if (outline) f.uiBatch.AddImage(atlas, backRect, outline->uv, style.outlineColor);
    f.uiBatch.AddImage(atlas, fillRect, fill->uv, style.color);
}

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
    const glm::vec2 viewport(f.viewport);
    const glm::mat4 view = f.camera.ViewMatrix();
    const glm::mat4 projection = f.camera.ProjectionMatrix(viewport);
    const glm::mat4 viewProjection = projection * view;
    const glm::vec3 eye = f.camera.Position();
    const Lighting& light = m_Lighting;

    // Batches: runs of equal keys after sorting.
    std::sort(f.items.begin(), f.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    f.instanceData.clear();
    f.instanceData.reserve(f.items.size() * kLitFloatsPerInstance);
    f.casters.clear();
    f.receivers.clear();
    for (const DrawItem& item : f.items) {
        const float* m = glm::value_ptr(item.model);
        f.instanceData.insert(f.instanceData.end(), m, m + 16);
        f.instanceData.insert(f.instanceData.end(),
                              {item.color.r, item.color.g, item.color.b, item.color.a});
        const auto flags = static_cast<DrawFlags>((item.key >> 32) & 0xff);
        if (HasFlag(flags, DrawFlags::CastShadow) || HasFlag(flags, DrawFlags::ReceiveShadow)) {
            const auto meshIndex = static_cast<std::uint32_t>(item.key & 0xffffffffu) - 1;
            const Bounds world = TransformBounds(f.meshes[meshIndex]->LocalBounds(), item.model);
            if (HasFlag(flags, DrawFlags::CastShadow)) f.casters.push_back(world);
            if (HasFlag(flags, DrawFlags::ReceiveShadow)) f.receivers.push_back(world);
        }
    }
    const std::vector<ShadowBlob> blobs =
        ComputeBlobShadows(f.casters, f.receivers, light.shadowStrength, light.shadowFadeHeight);
    const size_t shadowOffset = f.instanceData.size();
    for (const ShadowBlob& b : blobs) {
        f.instanceData.insert(f.instanceData.end(), {b.center.x, b.center.y, b.center.z, b.radius,
                                                     b.darkness, 0.0f, 0.0f, 0.0f});
    }
    const size_t particleOffset = f.instanceData.size();
    f.instanceData.insert(f.instanceData.end(), f.particleData.begin(), f.particleData.end());

    stats.prepareMicroseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - prepareStart)
            .count();

    glBindBuffer(GL_ARRAY_BUFFER, f.instances.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.instanceData.size() * sizeof(float)),
                 nullptr, GL_STREAM_DRAW);  // orphan last frame's storage
    if (!f.instanceData.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(f.instanceData.size() * sizeof(float)),
                        f.instanceData.data());
    }

    glViewport(0, 0, f.viewport.x, f.viewport.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Meshes.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The camera's view mirrors x (see Camera), which turns outward faces clockwise.
    glFrontFace(GL_CW);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f.lit->Use();
    f.lit->Set(f.lit->Uniform("uViewProjection"), viewProjection);
    f.lit->Set(f.lit->Uniform("uToLight"), -glm::normalize(light.lightDirection));
    f.lit->Set(f.lit->Uniform("uLightColor"), Rgb(light.lightColor) * light.lightIntensity);
    f.lit->Set(f.lit->Uniform("uAmbientSky"), Rgb(light.ambientSky) * light.ambient);
    f.lit->Set(f.lit->Uniform("uAmbientGround"), Rgb(light.ambientGround) * light.ambient);
    f.lit->Set(f.lit->Uniform("uSpecular"), light.specular);
    f.lit->Set(f.lit->Uniform("uEye"), eye);
    f.lit->Set(f.lit->Uniform("uFogColor"), Rgb(light.skyHorizon));
    f.lit->Set(f.lit->Uniform("uFog"), glm::vec2(light.fogStart, light.fogEnd));
    const GLint unlitLocation = f.lit->Uniform("uUnlit");

    auto drawBatches = [&](bool transparentPass) {
        size_t i = 0;
        while (i < f.items.size()) {
            const std::uint64_t key = f.items[i].key;
            size_t j = i;
            while (j < f.items.size() && f.items[j].key == key)
                ++j;
            const bool transparent = (key >> 40) != 0;
            if (transparent == transparentPass) {
                const auto flags = static_cast<DrawFlags>((key >> 32) & 0xff);
                const GpuMesh& mesh = *f.meshes[(key & 0xffffffffu) - 1];
                f.lit->Set(unlitLocation, HasFlag(flags, DrawFlags::Unlit) ? 1.0f : 0.0f);
                mesh.Bind();
                glBindBuffer(GL_ARRAY_BUFFER, f.instances.Get());
                PointInstanceAttributes(2, {4, 4, 4, 4, 4}, kLitFloatsPerInstance * sizeof(float),
                                        i * kLitFloatsPerInstance * sizeof(float));
                glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(j - i));
                ++stats.drawCalls;
                ++stats.meshBatches;
            }
            i = j;
        }
    };
    drawBatches(false);

    // Sky, after the opaque meshes: it lies on the far plane, so the depth test leaves it only
    // the pixels nothing covers, and its per-pixel ray is worked out for those alone.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    f.sky->Use();
    f.sky->Set(f.sky->Uniform("uInverseViewProjection"), glm::inverse(viewProjection));
    f.sky->Set(f.sky->Uniform("uEye"), eye);
    f.sky->Set(f.sky->Uniform("uTop"), Rgb(light.skyTop));
    f.sky->Set(f.sky->Uniform("uHorizon"), Rgb(light.skyHorizon));
    f.sky->Set(f.sky->Uniform("uBottom"), Rgb(light.skyBottom));
    glBindVertexArray(f.emptyArray.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glEnable(GL_CULL_FACE);

    // Blob shadows over the opaque ground, under everything see-through.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (!blobs.empty()) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        f.shadow->Use();
        f.shadow->Set(f.shadow->Uniform("uViewProjection"), viewProjection);
        f.shadowPlane->Bind();
        glBindBuffer(GL_ARRAY_BUFFER, f.instances.Get());
        PointInstanceAttributes(2, {4, 4}, kShadowFloatsPerInstance * sizeof(float),
                                shadowOffset * sizeof(float));
        glDrawElementsInstanced(GL_TRIANGLES, f.shadowPlane->IndexCount(), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(blobs.size()));
        ++stats.drawCalls;
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    f.lit->Use();
    drawBatches(true);

    // Effects: both faces, since ribbons and particles have no outside.
    glDisable(GL_CULL_FACE);
    if (!f.lines.empty()) {
        f.color->Use();
        f.color->Set(f.color->Uniform("uViewProjection"), viewProjection);
        glBindVertexArray(f.lineArray.Get());
        glBindBuffer(GL_ARRAY_BUFFER, f.lineVertices.Get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.lines.size() * sizeof(ColorVertex)),
                     f.lines.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.lines.size()));
        ++stats.drawCalls;
    }
    const auto particleCount =
        static_cast<GLsizei>(f.particleData.size() / kParticleFloatsPerInstance);
    if (particleCount > 0) {
        f.particle->Use();
        f.particle->Set(f.particle->Uniform("uViewProjection"), viewProjection);
        f.particle->Set(f.particle->Uniform("uCameraRight"), f.camera.Right());
        f.particle->Set(f.particle->Uniform("uCameraUp"), f.camera.Up());
        f.quad->Bind();
        glBindBuffer(GL_ARRAY_BUFFER, f.instances.Get());
        PointInstanceAttributes(2, {4, 4, 4}, kParticleFloatsPerInstance * sizeof(float),
                                particleOffset * sizeof(float));
        glDrawElementsInstanced(GL_TRIANGLES, f.quad->IndexCount(), GL_UNSIGNED_INT, nullptr,
                                particleCount);
        ++stats.drawCalls;
    }

    // UI.
    glDisable(GL_DEPTH_TEST);
    const std::vector<UiVertex>& uiVertices = f.uiBatch.Vertices();
    if (!uiVertices.empty()) {
        f.ui->Use();
        f.ui->Set(f.ui->Uniform("uViewport"), viewport);
        f.ui->Set(f.ui->Uniform("uTexture"), 0);
        glBindVertexArray(f.uiArray.Get());
        glBindBuffer(GL_ARRAY_BUFFER, f.uiVertices.Get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)),
                     uiVertices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (const UiCommand& command : f.uiBatch.Commands()) {
            glBindTexture(GL_TEXTURE_2D, command.texture != 0 ? command.texture : f.atlas->Name());
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.first),
                         static_cast<GLsizei>(command.count));
            ++stats.drawCalls;
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    stats.meshInstances = static_cast<int>(f.items.size());
    stats.shadowBlobs = static_cast<int>(blobs.size());
    stats.particles = static_cast<int>(particleCount);
    stats.lineVertices = static_cast<int>(f.lines.size());
    stats.uiQuads = static_cast<int>(f.uiBatch.QuadCount());
    stats.textRenders = f.text ? f.text->RendersThisFrame() : 0;
    m_Stats = stats;
}

Image Renderer::ReadFrame() const {
    const glm::ivec2 size = m_Impl->viewport;
    Image image;
    if (size.x <= 0 || size.y <= 0) return image;
    image.width = size.x;
    image.height = size.y;
    image.pixels.resize(static_cast<size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    image.FlipVertically();
    return image;
}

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
