#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/font_library.h"
#include "engine/render/shelf_packer.h"
#include "engine/render/texture.h"

namespace engine::render {

/// One rendered line of text in the UI atlas.
struct TextEntry {
    glm::vec4 uv{0.0f};  ///< u0, v0 (top), u1, v1 in the atlas
    glm::ivec2 size{0};  ///< pixels
    std::uint64_t lastUsedFrame = 0;
};

/// Renders each distinct (text, size, weight, outline) once into the shared UI atlas, so text
/// drawn every frame costs a lookup. When the atlas fills, the text part is emptied at the start
/// of a frame and what is still drawn is rendered again.
class TextCache {
public:
    /// `packer` allocates in `atlas`; rows above `permanentTop` hold sprites and are kept.
    TextCache(FontLibrary& fonts, Texture& atlas, ShelfPacker& packer, int permanentTop);

    /// Called once per frame before any Get.
    void BeginFrame(std::uint64_t frame);
    /// The entry for this text, rendering it on first use; null for empty text, a rendering
    /// error, or a frame that has filled the atlas (it is drawn again from the next frame).
    const TextEntry* Get(std::string_view text, int pixelSize, FontWeight weight, int outline);

    size_t EntryCount() const { return m_Entries.size(); }
    /// Texts rendered (cache misses) since BeginFrame.
    int RendersThisFrame() const { return m_RendersThisFrame; }
    /// Texts left out since BeginFrame because the atlas was full.
    int DroppedThisFrame() const { return m_DroppedThisFrame; }

private:
    void Flush();

    FontLibrary& m_Fonts;
    Texture& m_Atlas;
    ShelfPacker& m_Packer;
    int m_PermanentTop;
    std::unordered_map<std::string, TextEntry> m_Entries;
    std::string m_Key;
    std::uint64_t m_Frame = 0;
    bool m_FlushPending = false;
    int m_RendersThisFrame = 0;
    int m_DroppedThisFrame = 0;
};

}  // namespace engine::render
