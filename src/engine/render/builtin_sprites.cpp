/*
 * Draws the built-in icons in code, so no image files are read. Shapes are functions giving the
 * signed distance from a pixel to an outline; they are joined with min, cut with max against a
 * negated shape, and grown or rounded by subtracting a constant. A Painter turns such distances
 * into anti-aliased coverage and blends layers in call order, later ones on top.
 * BuildBuiltinSprites collects the finished pictures under their names, and SoftDot alone sets its
 * pixels directly.
 */
#include "engine/render/builtin_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

namespace engine::render {
namespace {

using glm::vec2;
// Shape coordinates below are plain pixel numbers chosen for this side length, so changing it
// alone would move and crop the icons rather than scale them.
constexpr int kSize = 128;

// Signed distances in pixels, negative inside.
float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

// `half` includes the rounded corners, so `r` should not exceed its smaller side; when `r` equals
// both sides the box is a circle.
float RoundedBox(vec2 p, vec2 c, vec2 half, float r) {
    const vec2 q = glm::abs(p - c) - half + r;
    // The first term measures points outside the inner box, the second is negative only for points
    // within it; at most one of them is nonzero.
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A line with round ends and half thickness `r`. The ends must differ, or the projection divides
// zero by zero.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a;
    const vec2 ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Takes the nearest edge's distance and finds the sign by counting crossings, so the points may
// run either way round. The list must not be empty, and neighbouring points must differ.
float Polygon(vec2 p, const std::vector<vec2>& v) {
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
        // Flips the sign for each edge that a horizontal ray from `p` crosses; an odd number of
        // flips means inside. The half-open tests on y keep a vertex shared by two edges from
        // counting twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    // Distances are compared squared, so one root at the end is enough.
    return s * std::sqrt(d);
}

std::vector<vec2> StarPoints(vec2 c, float outer, float inner) {
    std::vector<vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is up because y points down, and steps by 36 degrees, so
        // even points are tips and odd ones are notches.
        const float a = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return points;
}

/// An arc of a ring: centre-line radius `r`, half thickness `w`, kept where the angle from +x
/// (image y is down, so angles run clockwise) lies within [from, to] radians.
float Arc(vec2 p, vec2 c, float r, float w, float from, float to) {
    const vec2 d = p - c;
    float a = std::atan2(d.y, d.x);
    // atan2 jumps from pi to -pi on the left side. For an arc from 2.79 to 3.49, an angle of -3.0
    // becomes 3.28 and is found inside.
    if (a < from) a += glm::two_pi<float>();
    if (a >= from && a <= to) return std::abs(glm::length(d) - r) - w;
    const vec2 e0 = c + vec2(std::cos(from), std::sin(from)) * r;
    const vec2 e1 = c + vec2(std::cos(to), std::sin(to)) * r;
    // Past either end, the distance to the nearer end point gives the arc round caps.
    return std::min(glm::length(p - e0), glm::length(p - e1)) - w;
}

/// Paints layers of shapes onto a picture, each blended over what is there.
class Painter {
public:
    // The canvas starts as fully transparent white, and pixels that no shape covers keep that
    // colour.
    explicit Painter(int size = kSize) : m_Image(Image::Filled(size, size, {1, 1, 1, 0})) {}

    /// Fills where `sdf` < 0 with `color`, anti-aliased over one pixel; `shade` may vary the
    /// colour across the picture (for gradients).
    void Fill(const std::function<float(vec2)>& sdf, Color color,
              const std::function<Color(vec2, Color)>& shade = {}) {
        for (int y = 0; y < m_Image.height; ++y) {
            for (int x = 0; x < m_Image.width; ++x) {
                // Samples at the pixel's centre, not its corner.
                const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // A pixel centre on the outline gets half coverage, one 0.25 outside gets 0.25,
                // and one 0.5 or more inside gets 1. This holds only while `sdf` is measured in
                // pixels.
                const float coverage = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                Color c = shade ? shade(p, color) : color;
                c.a *= coverage;
                Blend(x, y, c);
            }
        }
    }
    // Moves the picture out, so this must be the last call on a Painter; each sprite uses a new
    // one.
    Image Take() { return std::move(m_Image); }

private:
    void Blend(int x, int y, Color src) {
        const Color dst = m_Image.At(x, y);
        const float a = src.a + dst.a * (1.0f - src.a);
        // Also keeps the division below from dividing by zero.
        if (a <= 0.0f) return;
        // Colours are stored without alpha multiplied in, hence the division by the result's
        // alpha. Half-opaque over half-opaque gives alpha 0.75, with two thirds of the new colour
        // and one third of the old.
        auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
        m_Image.Set(x, y, {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a});
    }
    Image m_Image;
};

const Color kWhite{1, 1, 1, 1};
const vec2 kCenter(kSize * 0.5f, kSize * 0.5f);

Image RoundedButton() {
    Painter p;
    // A white face that darkens slightly toward the bottom, for a soft raised look once tinted.
    p.Fill([](vec2 q) { return RoundedBox(q, kCenter, vec2(62, 62), 36); }, kWhite,
           [](vec2 q, Color c) {
               const float t = q.y / kSize;
               // Squaring keeps the darkening low down: the factor is 0.96 at mid height and about
               // 0.84 at the bottom.
               const float k = 1.0f - 0.16f * t * t;
               return Color{c.r * k, c.g * k, c.b * k, c.a};
           });
    return p.Take();
}

Image Coin() {
    Painter p;
    const Color rim = Color::Hex(0xE8961C);
    const Color face = Color::Hex(0xFFC93C);
    const Color shine = Color::Hex(0xFFE27A);
    p.Fill([](vec2 q) { return Circle(q, kCenter, 60); }, rim);
    // Raised by 3 pixels, the face leaves 5 pixels of rim at the top and 11 at the bottom, which
    // gives the coin a thick lower edge.
    p.Fill([](vec2 q) { return Circle(q, kCenter + vec2(0, -3), 52); }, face);
    p.Fill([](vec2 q) { return Circle(q, kCenter + vec2(0, -3), 40); }, shine);
    const auto star = StarPoints(kCenter + vec2(0, -1), 30, 13);
    // Subtracting 1.5 grows the star and rounds its tips.
    p.Fill([&](vec2 q) { return Polygon(q, star) - 1.5f; }, rim);
    return p.Take();
}

float Phone(vec2 q) {
    const float outer = RoundedBox(q, kCenter, vec2(24, 42), 9);
    const float inner = RoundedBox(q, kCenter + vec2(0, -2), vec2(15, 30), 4);
    // Cuts the screen out of the body. The opening sits 2 pixels high, so the frame is 10 pixels
    // thick at the top and 14 at the bottom.
    return std::max(outer, -inner);
}

/// The slash that crosses out an icon, and the gap it cuts so it reads at small sizes.
const vec2 kSlashFrom(24, 24);
const vec2 kSlashTo(104, 104);

Image CrossedOut(const std::function<float(vec2)>& icon, bool on) {
    Painter p;
    if (on) {
        p.Fill(icon, kWhite);
    } else {
        // The cut is 11 to each side of the slash's line and the slash 5.5, which leaves a clear
        // gap of 5.5 on both sides.
        p.Fill([&](vec2 q) { return std::max(icon(q), -Segment(q, kSlashFrom, kSlashTo, 11)); },
               kWhite);
        p.Fill([&](vec2 q) { return Segment(q, kSlashFrom, kSlashTo, 5.5f); }, kWhite);
    }
    return p.Take();
}

Image Vibration(bool on) {
    return CrossedOut(
        [on](vec2 q) {
            float d = Phone(q);
            // The waves belong to the "on" picture only; CrossedOut gets the bare phone to strike
            // through otherwise.
            if (!on) return d;
            const float pi = glm::pi<float>();
            for (float r : {36.0f, 50.0f}) {
                d = std::min(d, Arc(q, kCenter, r, 4.5f, -0.35f, 0.35f));
                // The left waves are centred on pi, where atan2 wraps, and rely on the angle
                // correction in Arc.
                d = std::min(d, Arc(q, kCenter, r, 4.5f, pi - 0.35f, pi + 0.35f));
            }
            return d;
        },
        on);
}

float Speaker(vec2 q) {
    const std::vector<vec2> cone{{30, 50}, {48, 50}, {72, 28}, {72, 100}, {48, 78}, {30, 78}};
    // The offset rounds the corners of the cone and widens it by 3 pixels.
    return Polygon(q, cone) - 3.0f;
}

Image Sound(bool on) {
    return CrossedOut(
        [on](vec2 q) {
            float d = Speaker(q);
            if (!on) return d;
            // Two waves leave the cone to the right.
            for (float r : {20.0f, 34.0f})
                d = std::min(d, Arc(q, vec2(70, 64), r, 4.5f, -0.75f, 0.75f));
            return d;
        },
        on);
}

float Note(vec2 q) {
    // Two eighth notes joined by a beam.
    float d = std::min(Circle(q, vec2(42, 92), 13), Circle(q, vec2(88, 82), 13));
    // Each stem stands 11 pixels right of its head's centre, inside the head's radius of 13, so
    // the two join without a gap.
    d = std::min(d, Segment(q, vec2(53, 92), vec2(53, 34), 4));
    d = std::min(d, Segment(q, vec2(99, 82), vec2(99, 24), 4));
    d = std::min(d, Segment(q, vec2(53, 34), vec2(99, 24), 7));
    return d;
}

Image Music(bool on) {
    return CrossedOut(Note, on);
}

/// A pointing hand seen from the back, index finger up, for showing a gesture.
Image Hand() {
    Painter p;
    auto shape = [](vec2 q) {
        const float palm = RoundedBox(q, vec2(66, 88), vec2(26, 24), 12);
        const float index = Segment(q, vec2(56, 22), vec2(56, 70), 10);
        const float thumb = Segment(q, vec2(36, 96), vec2(24, 70), 9);
        // Starts larger than any distance in the picture, so the first finger always replaces it.
        float folded = 1e9f;
        for (float x : {70.0f, 82.0f, 92.0f})
            folded = std::min(folded, Segment(q, vec2(x, 64), vec2(x, 76), 8));
        return std::min({palm, index, thumb, folded});
    };
    // A dark outline first, so the white hand reads over the bright track.
    p.Fill([&](vec2 q) { return shape(q) - 5; }, Color{0.11f, 0.16f, 0.29f, 0.9f});
    p.Fill(shape, kWhite);
    return p.Take();
}

}  // namespace

std::vector<NamedSprite> BuildBuiltinSprites() {
    std::vector<NamedSprite> sprites;
    sprites.push_back({"RoundedButton", RoundedButton(), 40});
    {
        Painter p;
        p.Fill([](vec2 q) { return Circle(q, kCenter, 62); }, kWhite);
        sprites.push_back({"Circle", p.Take(), 0});
    }
    {
        Painter p;
        // The absolute value turns the circle's outline into a centre line, giving a band from
        // radius 46 to 62.
        p.Fill([](vec2 q) { return std::abs(Circle(q, kCenter, 54)) - 8; }, kWhite);
        sprites.push_back({"Ring", p.Take(), 0});
    }
    {
        Image soft = Image::Filled(kSize, kSize, {1, 1, 1, 0});
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float d = glm::length(vec2(x, y) + 0.5f - kCenter) / 62.0f;
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // A smoothstep falloff over the whole radius, where Painter would soften only one
                // pixel: 15.5 pixels from the centre gives about 0.84, 31 gives 0.5, and 62 or
                // more gives 0.
                soft.Set(x, y, {1, 1, 1, a * a * (3.0f - 2.0f * a)});
            }
        }
        sprites.push_back({"SoftDot", std::move(soft), 0});
    }
    sprites.push_back({"Coin", Coin(), 0});
    sprites.push_back({"VibrationOn", Vibration(true), 0});
    sprites.push_back({"VibrationOff", Vibration(false), 0});
    sprites.push_back({"SoundOn", Sound(true), 0});
    sprites.push_back({"SoundOff", Sound(false), 0});
    sprites.push_back({"MusicOn", Music(true), 0});
    sprites.push_back({"MusicOff", Music(false), 0});
    {
        Painter p;
        const std::vector<vec2> tri{{44, 28}, {44, 100}, {102, 64}};
        // Grown by 8 pixels, the triangle gets round corners and its left edge moves from x 44 to
        // 36.
        p.Fill([&](vec2 q) { return Polygon(q, tri) - 8; }, kWhite);
        sprites.push_back({"Play", p.Take(), 0});
    }
    {
        Painter p;
        const float pi = glm::pi<float>();
        // Runs from -63 to 243 degrees, leaving a gap of 54 degrees centred at the top.
        p.Fill([&](vec2 q) { return Arc(q, kCenter, 38, 8, -pi * 0.35f, pi * 1.35f); }, kWhite);
        // Arrow head at the arc's start, pointing along the turn.
        const vec2 tip = kCenter + vec2(std::cos(-pi * 0.35f), std::sin(-pi * 0.35f)) * 38.0f;
        const std::vector<vec2> head{tip + vec2(-24, -10), tip + vec2(8, -22), tip + vec2(6, 16)};
        p.Fill([&](vec2 q) { return Polygon(q, head) - 2; }, kWhite);
        sprites.push_back({"Restart", p.Take(), 0});
    }
    {
        Painter p;
        // A five-pointed star reaches further up than down from its centre, so it is lowered by 4
        // pixels to sit more evenly in the picture.
        const auto star = StarPoints(kCenter + vec2(0, 4), 60, 27);
        p.Fill([&](vec2 q) { return Polygon(q, star) - 3; }, kWhite);
        sprites.push_back({"Star", p.Take(), 0});
    }
    {
        Painter p;
        // With the radius equal to the half size, this is the same disc as "Circle"; the entries
        // differ in name and in the number stored beside the picture.
        p.Fill([](vec2 q) { return RoundedBox(q, kCenter, vec2(62, 62), 62); }, kWhite);
        sprites.push_back({"Pill", p.Take(), 63});
    }
    {
        Painter p;
        for (float x : {46.0f, 82.0f})
            p.Fill([&](vec2 q) { return RoundedBox(q, vec2(x, 64), vec2(12, 36), 6); }, kWhite);
        // The bars span x 34 to 58 and 70 to 94, evenly placed about the centre at 64.
        sprites.push_back({"Pause", p.Take(), 0});
    }
    sprites.push_back({"Hand", Hand(), 0});
    return sprites;
}

}  // namespace engine::render
