#pragma once

#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class Scene;

/// Every live canvas of `scene` in drawing order: lower `m_SortOrder` first, canvases of equal
/// order in hierarchy order. Reuses `out`.
void CanvasesInDrawOrder(const Scene& scene, std::vector<Canvas*>& out);

/// The interface elements of `canvas` active in the hierarchy, in drawing order: a parent before
/// its children, earlier siblings before later ones, so later entries cover earlier ones. A
/// canvas nested inside stands for its own elements and is left out. Appends to `out`.
void ElementsInDrawOrder(const Canvas& canvas, std::vector<RectTransform*>& out);

}  // namespace engine
