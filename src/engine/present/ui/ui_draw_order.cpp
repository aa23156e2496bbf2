#include "engine/present/ui/ui_draw_order.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

void CollectLiveCanvases(const GameObject& object, std::vector<Canvas*>& out) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components())
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsActiveAndEnabled())
            out.push_back(canvas);
    for (const Transform* child : object.GetTransform().Children())
        CollectLiveCanvases(child->GetGameObject(), out);
}

void CollectElements(const GameObject& object, bool isRoot, std::vector<RectTransform*>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (!isRoot && object.GetComponent<Canvas>()) return;
    if (auto* rect = object.GetComponent<RectTransform>()) out.push_back(rect);
    for (const Transform* child : object.GetTransform().Children())
        CollectElements(child->GetGameObject(), false, out);
}

}  // namespace

void CanvasesInDrawOrder(const Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (const GameObject* root : scene.Roots())
        CollectLiveCanvases(*root, out);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->m_SortOrder < b->m_SortOrder;
    });
}

void ElementsInDrawOrder(const Canvas& canvas, std::vector<RectTransform*>& out) {
    CollectElements(canvas.GetGameObject(), true, out);
}

}  // namespace engine
