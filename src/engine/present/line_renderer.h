#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {

/// A camera-facing band through a list of points (a throw preview, a trail).
class LineRenderer : public Component {
public:
    static constexpr std::string_view kTypeName = "LineRenderer";
    static void Describe(TypeBuilder<LineRenderer>& t);

    /// Width of the band in world units.
    float m_Width = 0.1f;
    Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Points are world positions; when false they are in this object's space.
    bool m_UseWorldSpace = true;
    std::vector<glm::vec3> m_Positions;

    int PositionCount() const { return static_cast<int>(m_Positions.size()); }
    /// Resizes the point list; new points are at the origin. A negative count is logged and
    /// read as 0.
    void SetPositionCount(int count);
    /// Sets point `index`; an index outside 0..PositionCount()-1 is logged and ignored.
    void SetPosition(int index, const glm::vec3& position);
    /// Point `index` as set; the origin for an index outside the list.
    glm::vec3 GetPosition(int index) const;
    /// The points in world space, as drawn.
    void WorldPoints(std::vector<glm::vec3>& out) const;
};

}  // namespace engine
