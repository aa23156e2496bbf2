#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;

/// The interface's drawing order, kept between frames:
///   - every live canvas, lower `m_SortOrder` first, canvases of equal order in hierarchy order;
///   - for each, its elements active in the hierarchy: a parent before its children, earlier
///     siblings before later ones, so later entries cover earlier ones. A canvas nested inside
///     stands for its own elements and is left out of its parent's.
/// The canvases come from the world's list of live canvases and the elements from a walk of
/// each canvas alone, redone only when the scene's hierarchy has changed since (objects,
/// activity, parents, components) or a canvas's sort order has: a steady frame costs a look at
/// each canvas, however big the scene.
class UiDrawOrder {
public:
    struct Element {
        RectTransform* rect = nullptr;
        /// The element's Image and Text; null when it has none.
        Image* image = nullptr;
        Text* text = nullptr;
    };
    struct Layer {
        Canvas* canvas = nullptr;
        int sortOrder = 0;
        std::size_t first = 0;
        std::size_t count = 0;
    };

    /// Brings the lists in line with `scene`; allocates nothing once warmed up to the
    /// interface's size.
    void Refresh(const Scene& scene);

    const std::vector<Layer>& Canvases() const { return m_Layers; }
    std::span<const Element> ElementsOf(const Layer& layer) const {
        return {m_Elements.data() + layer.first, layer.count};
    }

private:
    void Rebuild(const Scene& scene);
    void Collect(const GameObject& object, bool isRoot);

    std::uint64_t m_Version = 0;
    std::vector<Layer> m_Layers;
    std::vector<Element> m_Elements;
};

}  // namespace engine
