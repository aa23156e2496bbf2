/*
 * Keeps rendered lines of text in the part of a shared atlas below the permanent rows. Get looks
 * up a key, and on a miss renders the text, allocates a spot, uploads the pixels and stores the
 * entry. A failed allocation only requests a flush, which BeginFrame carries out, so entry
 * pointers from Get stay valid until then.
 */
#include "engine/render/text_cache.h"

#include <fmt/format.h>

#include "engine/log/log.h"

namespace engine::render {

TextCache::TextCache(FontLibrary& fonts, Texture& atlas, ShelfPacker& packer, int permanentTop)
    : m_Fonts(fonts), m_Atlas(atlas), m_Packer(packer), m_PermanentTop(permanentTop) {}

void TextCache::BeginFrame(std::uint64_t frame) {
    m_Frame = frame;
    m_RendersThisFrame = 0;
    m_DroppedThisFrame = 0;
    // Emptying only between frames keeps every quad already queued pointing at live pixels.
    const int height = m_Packer.Size().y;
    // Flushes once less than an eighth of the text area is left: with height 1024 and 224
    // permanent rows, that is above 924.
    if (m_FlushPending || m_Packer.UsedHeight() > height - (height - m_PermanentTop) / 8) Flush();
}

void TextCache::Flush() {
    m_Entries.clear();
    m_Packer.ResetBelow(m_PermanentTop);
    m_FlushPending = false;
}

const TextEntry* TextCache::Get(std::string_view text, int pixelSize, FontWeight weight,
                                int outline) {
    if (text.empty()) return nullptr;
    m_Key.clear();
    // The numbers come first, so a '|' inside the text cannot make two different requests share a
    // key.
    fmt::format_to(std::back_inserter(m_Key), "{}|{}|{}|", pixelSize, static_cast<int>(weight),
                   outline);
    m_Key.append(text);
    if (auto it = m_Entries.find(m_Key); it != m_Entries.end()) {
        it->second.lastUsedFrame = m_Frame;
        return &it->second;
    }
    if (m_FlushPending) {
        ++m_DroppedThisFrame;
        return nullptr;
    }
    std::optional<Image> image = m_Fonts.Render(text, pixelSize, weight, outline);
    if (!image) return nullptr;
    const std::optional<glm::ivec4> spot = m_Packer.Allocate(image->width, image->height);
    if (!spot) {
        // With no text rows in use, emptying the atlas would gain no room, hence the warning.
        if (m_Packer.UsedHeight() <= m_PermanentTop) {
            Log::Warning("text '{}' at {} px is too large for the UI atlas", text, pixelSize);
        }
        m_FlushPending = true;
        ++m_DroppedThisFrame;
        return nullptr;
    }
    m_Atlas.Update(spot->x, spot->y, *image);
    ++m_RendersThisFrame;
    TextEntry entry;
    entry.uv = m_Atlas.UvOf(*spot);
    entry.size = {image->width, image->height};
    entry.lastUsedFrame = m_Frame;
    return &m_Entries.emplace(m_Key, entry).first->second;
}

}  // namespace engine::render
