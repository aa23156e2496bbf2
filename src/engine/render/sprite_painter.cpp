/*
 * Computes signed distances from simple shapes and uses them to paint anti-aliased layers into a
 * square image. The free functions return negative values inside a shape, so a caller can wrap one
 * in a callable and hand it to Fill. Fill turns the distance at each pixel centre into coverage
 * and passes the scaled colour to Blend, which composites it over earlier layers; later calls
 * therefore land on top.
 */
#include "engine/render/sprite_painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::render {

using glm::vec2;

float CircleDistance(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

float RoundedBoxDistance(vec2 p, vec2 c, vec2 half, float r) {
    // Shrinking the box by r before measuring and subtracting r afterwards rounds the corners
    // while the outer size stays `half`.
    const vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SegmentDistance(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a;
    const vec2 ba = b - a;
    // h is the nearest point's place along the segment, 0 at a and 1 at b. The ends must differ,
    // as their squared length is the divisor.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float PolygonDistance(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i];
        const vec2 w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        // Each edge that a horizontal ray from p crosses flips the sign, so an odd number of
        // crossings means inside, whichever way the corners wind.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<vec2> StarPoints(vec2 c, float outer, float inner) {
    std::vector<vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float a = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return points;
}

float ArcDistance(vec2 p, vec2 c, float r, float w, float from, float to) {
    const vec2 d = p - c;
    float a = std::atan2(d.y, d.x);
    // atan2 yields -pi to pi, so an arc running past pi needs the extra turn: with from 3 and to
    // 4, an angle of -2.5 becomes about 3.78 and counts as on the arc.
    if (a < from) a += glm::two_pi<float>();
    if (a >= from && a <= to) return std::abs(glm::length(d) - r) - w;
    const vec2 e0 = c + vec2(std::cos(from), std::sin(from)) * r;
    const vec2 e1 = c + vec2(std::cos(to), std::sin(to)) * r;
    return std::min(glm::length(p - e0), glm::length(p - e1)) - w;
}

SpritePainter::SpritePainter(int size) : m_Image(Image::Filled(size, size, {1, 1, 1, 0})) {}

void SpritePainter::Fill(const std::function<float(vec2)>& sdf, Color color,
                         const std::function<Color(vec2, Color)>& shade) {
    for (int y = 0; y < m_Image.height; ++y) {
        for (int x = 0; x < m_Image.width; ++x) {
            const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // A pixel centre exactly on the edge is half covered, one 0.25 inside gets 0.75, and
            // one 0.5 outside gets nothing.
            const float coverage = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            Color c = shade ? shade(p, color) : color;
            c.a *= coverage;
            Blend(x, y, c);
        }
    }
}

void SpritePainter::Blend(int x, int y, Color src) {
    const Color dst = m_Image.At(x, y);
    const float a = src.a + dst.a * (1.0f - src.a);
    if (a <= 0.0f) return;
    // Colours are stored unmultiplied, so the weighted sum is divided by the new alpha. Alpha 0.5
    // over 0.5 gives 0.75, with the new colour weighing two thirds.
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
    m_Image.Set(x, y, {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a});
}

}  // namespace engine::render
