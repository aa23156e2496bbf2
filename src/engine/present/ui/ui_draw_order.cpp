/*
 * Keeps a sorted list of canvases and one flat array of their elements, in which each canvas owns
 * a contiguous range. Refresh compares the scene's hierarchy version with the stored one and
 * either rebuilds both lists or only re-sorts the canvases.
 */
#include "engine/present/ui/ui_draw_order.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"

namespace engine {
namespace {

bool DrawnBefore(const UiDrawOrder::Layer& a, const UiDrawOrder::Layer& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    return Scene::HierarchyBefore(a.canvas->GetGameObject(), b.canvas->GetGameObject());
}

}  // namespace

void UiDrawOrder::Refresh(const Scene& scene) {
    if (scene.HierarchyVersion() != m_Version) {
        Rebuild(scene);
        return;
    }
    // A sort order is a plain field the game may set at any time.
    bool changed = false;
    for (Layer& layer : m_Layers) {
        if (layer.sortOrder == layer.canvas->m_SortOrder) continue;
        layer.sortOrder = layer.canvas->m_SortOrder;
        changed = true;
    }
    // Only the layers move here; their ranges still point at the right elements, because
    // m_Elements is not reordered.
    if (changed) std::sort(m_Layers.begin(), m_Layers.end(), DrawnBefore);
}

void UiDrawOrder::Rebuild(const Scene& scene) {
    m_Version = scene.HierarchyVersion();
    m_Layers.clear();
    m_Elements.clear();
    for (Component* c : scene.GetWorld().LiveList(TypeOf<Canvas>())) {
        auto* canvas = static_cast<Canvas*>(c);
        // The world's list may hold canvases that belong to another scene.
        if (&canvas->GetScene() != &scene) continue;
        Layer layer;
        layer.canvas = canvas;
        layer.sortOrder = canvas->m_SortOrder;
        m_Layers.push_back(layer);
    }
    // A full order (never two canvases equal), so the unstable sort is as good as a stable one.
    std::sort(m_Layers.begin(), m_Layers.end(), DrawnBefore);
    for (Layer& layer : m_Layers) {
        // An index, not a pointer, since m_Elements may reallocate while it grows. An inactive
        // canvas keeps its layer with a count of 0.
        layer.first = m_Elements.size();
        Collect(layer.canvas->GetGameObject(), true);
        layer.count = m_Elements.size() - layer.first;
    }
}

void UiDrawOrder::Collect(const GameObject& object, bool isRoot) {
    if (!object.ActiveInHierarchy()) return;
    // A nested canvas has its own layer, so walking into it here would list its elements twice.
    if (!isRoot && object.GetComponent<Canvas>()) return;
    if (auto* rect = object.GetComponent<RectTransform>())
        m_Elements.push_back({rect, object.GetComponent<Image>(), object.GetComponent<Text>()});
    for (const Transform* child : object.GetTransform().Children())
        Collect(child->GetGameObject(), false);
}

}  // namespace engine
