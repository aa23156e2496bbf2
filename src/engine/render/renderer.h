#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/builtin_sprites.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/drawing_plan.h"
#include "engine/render/font_library.h"
#include "engine/render/image.h"
#include "engine/render/lighting.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/rect.h"
#include "engine/render/render_handles.h"
#include "engine/render/shader_program.h"

namespace engine::render {

class ParticleSystem;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Bottom, Middle, Top };

/// How a line of text is drawn. The position given to DrawText is the point of the text's box
/// picked by the two alignments (the centre by default).
struct TextStyle {
    Color color;
    FontWeight weight = FontWeight::Bold;
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    /// Pixels of outline around the glyphs in `outlineColor`; 0 for none.
    int outline = 0;
    Color outlineColor = Color::Hex(0x1B2A4A);
    /// Offset in pixels of a drop shadow in `shadowColor`; zero for none.
    glm::vec2 shadowOffset{0.0f};
    Color shadowColor = Color::Hex(0x000000, 0.25f);
};

/// What the last frame cost.
struct FrameStats {
    int drawCalls = 0;        ///< glDraw* calls, every pass included
    int meshInstances = 0;    ///< DrawMesh calls
    int meshesOutOfView = 0;  ///< of those, left out as wholly outside the view
    int meshBatches = 0;      ///< instanced draws they were merged into
    int meshTriangles = 0;    ///< triangles those draws handed to the driver
    int shadowBlobs = 0;
    int particles = 0;
    int lineVertices = 0;
    int uiQuads = 0;
    int textRenders = 0;  ///< texts rasterised this frame (cache misses)
    /// Texts left out of this frame because the UI atlas was full; they show from the next.
    int textDropped = 0;
    /// CPU time EndFrame spent in our own preparation (sorting, batching, shadows, packing
    /// instance data) before handing work to GL, in microseconds.
    double prepareMicroseconds = 0.0;
    /// How the 3D pass was drawn: its samples, edge filter and size.
    DrawingPlan drawing;
};

struct RendererOptions {
    /// A folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf; empty finds them through
    /// fontconfig (FindFontFiles).
    std::filesystem::path fontDirectory = FontFolder();
    /// Side in pixels of the square atlas that holds the UI sprites and rendered text. A phone
    /// at three pixels a point draws its labels nine times the area they take at one, and a
    /// screen's texts must fit at once or some are left out of a frame.
    int uiAtlasSize = 2048;
    /// How far, in pixels, a far mesh's coarser level of detail may stray from its finest shape
    /// on screen; 0 draws every mesh at its finest. Half a pixel is within what 4x anti-aliasing
    /// blends away on an edge, and spares the vertex work of everything small in the distance.
    float lodPixelError = 0.5f;
    /// The anti-aliasing and the 3D pass's size; by default chosen by the driver (see
    /// PlanDrawing).
    DrawingChoice drawing;
    /// The game's own pictures (its icons, from its content: LoadSpriteFolder), packed into the
    /// UI atlas after the built-in shapes for the renderer's life and found by name as they are.
    std::vector<NamedSprite> sprites;
};

/// The immediate-mode renderer. A frame is BeginFrame, any number of Draw calls, EndFrame; the
/// draws are recorded and issued in EndFrame (meshes wholly out of view left out, their shadows
/// kept): opaque meshes at the coarsest level of detail that looks like their finest (see
/// RendererOptions::lodPixelError), batched by mesh, level and material with instancing, nearest
/// batches and nearest instances first, the sky where nothing opaque covers it, blob
/// shadows, transparent meshes in the order drawn, lines and particles, then the UI in the order
/// it was drawn. The 3D part goes straight into the bound framebuffer, or, when it is
/// multisampled, edge-filtered or smaller than the view (see DrawingPlan), into a picture of its
/// own stretched over the view before the UI. Needs a current GL context (see Window) for its
/// whole life.
class Renderer {
public:
    /// Builds the GPU resources; null with a reason in `error` when a shader fails. Missing fonts
    /// are logged as an error and leave text undrawn, the rest keeps working.
    static std::unique_ptr<Renderer> Create(GlslDialect dialect, const RendererOptions& options,
                                            std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The built-in mesh of a kind.
    MeshId Mesh(MeshKind kind) const;
    /// Uploads a mesh built by the caller (a runner's body part, a custom platform).
    MeshId AddMesh(const MeshData& data);
    /// The sprite of that name (built-in, or loaded with LoadSprite); none if there is no such
    /// sprite, which is logged once per name.
    SpriteId FindSprite(std::string_view name);
    /// Loads a PNG as a sprite named `name`; `border` pixels nine-slice it. None on failure, with
    /// the reason (naming the file) in `error`.
    SpriteId LoadSprite(std::string name, const std::filesystem::path& png, int border,
                        std::string& error);
    /// A sprite's picture size in pixels.
    glm::ivec2 SpriteSize(SpriteId sprite) const;
    /// False when the fonts could not be opened (text is then not drawn).
    bool HasFonts() const;

    void SetLighting(const Lighting& lighting) { m_Lighting = lighting; }
    const Lighting& GetLighting() const { return m_Lighting; }

    /// Starts recording a frame seen by `camera` into a viewport of that many pixels.
    void BeginFrame(const Camera& camera, glm::ivec2 viewportPixels);
    /// A mesh at `model` (world from mesh space) in a lit colour; alpha < 1 draws it blended.
    void DrawMesh(MeshId mesh, const glm::mat4& model, Color color,
                  DrawFlags flags = DrawFlags::None);
    void DrawMesh(MeshKind kind, const glm::mat4& model, Color color,
                  DrawFlags flags = DrawFlags::None) {
        DrawMesh(Mesh(kind), model, color, flags);
    }
    /// Every live particle of `system`, as camera-facing quads.
    void DrawParticles(const ParticleSystem& system);
    /// A camera-facing band `width` world units wide through the points (world space).
    void DrawLine(std::span<const glm::vec3> points, float width, Color color);

    // UI, in pixels with the origin at the lower-left, drawn over the scene in call order.
    /// A rectangle with corners rounded by `cornerRadius` pixels; `feather` > 1 softens the edge
    /// over that many pixels (drop shadows, glows).
    void DrawRect(const Rect& rect, Color color, float cornerRadius = 0.0f, float feather = 1.0f);
    void DrawCircle(glm::vec2 center, float radius, Color color);
    /// A sprite stretched over `rect` (nine-sliced if it has a border) times `tint`.
    void DrawSprite(SpriteId sprite, const Rect& rect, Color tint = {});
    /// One line of UTF-8 text at `pixelSize` (the font's pixel height), anchored at `position`.
    void DrawText(std::string_view text, glm::vec2 position, float pixelSize,
                  const TextStyle& style = {});
    /// On (the default) for frames drawn one after another: a text whose size changes from one
    /// frame to the next is drawn scaled from its picture before the change, and rasterised
    /// again once it holds a size. Off where frames are drawn far apart in time (pictures of a
    /// headless run), so every text is drawn sharp at its size.
    void SetScaleMovingText(bool on) { m_ScaleMovingText = on; }
    /// Width and line height in pixels of the text as DrawText would draw it (outline excluded).
    glm::vec2 MeasureText(std::string_view text, float pixelSize,
                          FontWeight weight = FontWeight::Bold);

    /// Issues the recorded frame into the current framebuffer.
    void EndFrame();
    const FrameStats& LastFrameStats() const { return m_Stats; }

    /// The finished frame's pixels, top row first (call after EndFrame, before presenting).
    Image ReadFrame() const;
    /// ReadFrame written to a PNG; false with the reason logged and in `error`.
    bool SaveScreenshot(const std::filesystem::path& path, std::string& error) const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    void WarmUp();
    std::unique_ptr<Impl> m_Impl;
    Lighting m_Lighting;
    FrameStats m_Stats;
    bool m_ScaleMovingText = true;
};

}  // namespace engine::render
