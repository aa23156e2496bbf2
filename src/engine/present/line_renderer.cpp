/*
 * Edits a line's point list with checked indices and hands the points out in world space. They are
 * stored just as set and converted only in WorldPoints, so changing m_UseWorldSpace reinterprets
 * the stored points without moving their values.
 */
#include "engine/present/line_renderer.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("m_Width", &LineRenderer::m_Width)
        .Field("m_Color", &LineRenderer::m_Color)
        .Field("m_UseWorldSpace", &LineRenderer::m_UseWorldSpace)
        .Field("m_Positions", &LineRenderer::m_Positions);
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Error("LineRenderer on \"{}\": position count {} is negative, using 0",
                   GetGameObject().Name(), count);
        // A negative count cast to std::size_t would become an enormous size.
        count = 0;
    }
    // Existing points survive: going from 2 to 4 keeps both and adds two zeros, while shrinking
    // drops points from the end.
    m_Positions.resize(static_cast<std::size_t>(count), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer on \"{}\": position {} is outside the {} points",
                   GetGameObject().Name(), index, PositionCount());
        return;
    }
    m_Positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is not logged here.
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return m_Positions[static_cast<std::size_t>(index)];
}

void LineRenderer::WorldPoints(std::vector<glm::vec3>& out) const {
    out.clear();
    if (m_UseWorldSpace) {
        out.assign(m_Positions.begin(), m_Positions.end());
        return;
    }
    const Transform& t = GetTransform();
    for (const glm::vec3& p : m_Positions)
        out.push_back(t.TransformPoint(p));
}

}  // namespace engine
