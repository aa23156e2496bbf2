/*
 * Paints each icon by filling shapes given as signed distances, negative inside and positive
 * outside, in pixels with y growing downward. Shapes are joined with min, cut with max against a
 * negated distance, and grown by subtracting a constant. Small distance functions such as the
 * phone, speaker and note feed a shared routine that draws the on and off variants, while other
 * icons fill a painter directly. Fill order matters, since later layers cover earlier ones.
 * Everything ends up in one named list, whose names become the PNG file names.
 */
#include "game_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

#include "engine/render/sprite_painter.h"

namespace icons {
namespace {

using engine::render::ArcDistance;
using engine::render::CircleDistance;
using engine::render::Color;
using engine::render::Image;
using engine::render::PolygonDistance;
using engine::render::RoundedBoxDistance;
using engine::render::SegmentDistance;
using engine::render::SpritePainter;
using engine::render::StarPoints;
using glm::vec2;

// Most shapes use literal coordinates on a 128 grid, so changing this alone would shift only what
// is placed from kCenter.
constexpr int kSize = 128;
const Color kWhite{1, 1, 1, 1};
const vec2 kCenter(kSize * 0.5f, kSize * 0.5f);

Image Coin() {
    SpritePainter p;
    const Color rim = Color::Hex(0xE8961C);
    const Color face = Color::Hex(0xFFC93C);
    const Color shine = Color::Hex(0xFFE27A);
    p.Fill([](vec2 q) { return CircleDistance(q, kCenter, 60); }, rim);
    // The face sits 3 pixels higher than the rim, so the rim looks thicker below: it shows 5
    // pixels at the top (4 to 9) and 11 at the bottom (113 to 124).
    p.Fill([](vec2 q) { return CircleDistance(q, kCenter + vec2(0, -3), 52); }, face);
    p.Fill([](vec2 q) { return CircleDistance(q, kCenter + vec2(0, -3), 40); }, shine);
    const auto star = StarPoints(kCenter + vec2(0, -1), 30, 13);
    p.Fill([&](vec2 q) { return PolygonDistance(q, star) - 1.5f; }, rim);
    return p.Take();
}

float Phone(vec2 q) {
    const float outer = RoundedBoxDistance(q, kCenter, vec2(24, 42), 9);
    const float inner = RoundedBoxDistance(q, kCenter + vec2(0, -2), vec2(15, 30), 4);
    // Cuts the screen out of the body: 5 pixels inside the screen, inner is -5 and its negation 5
    // wins the max, so the point counts as outside.
    return std::max(outer, -inner);
}

/// The slash that crosses out an icon, and the gap it cuts so it reads at small sizes.
const vec2 kSlashFrom(24, 24);
const vec2 kSlashTo(104, 104);

// The on variant fills the icon untouched; the off variant needs the gap because icon and slash
// are both white and would otherwise merge.
Image CrossedOut(const std::function<float(vec2)>& icon, bool on) {
    SpritePainter p;
    if (on) {
        p.Fill(icon, kWhite);
    } else {
        p.Fill(
            [&](vec2 q) {
                return std::max(icon(q), -SegmentDistance(q, kSlashFrom, kSlashTo, 11));
            },
            kWhite);
        // Must stay narrower than the cut above (5.5 against 11), or no gap is left beside the
        // slash.
        p.Fill([&](vec2 q) { return SegmentDistance(q, kSlashFrom, kSlashTo, 5.5f); }, kWhite);
    }
    return p.Take();
}

Image Vibration(bool on) {
    return CrossedOut(
        [on](vec2 q) {
            float d = Phone(q);
            // The off phone has no waves, so only its body meets the slash.
            if (!on) return d;
            const float pi = glm::pi<float>();
            for (float r : {36.0f, 50.0f}) {
                // Angles are in radians from the right, so this arc spans about 20 degrees either
                // side of it; the next mirrors it around pi, on the left.
                d = std::min(d, ArcDistance(q, kCenter, r, 4.5f, -0.35f, 0.35f));
                d = std::min(d, ArcDistance(q, kCenter, r, 4.5f, pi - 0.35f, pi + 0.35f));
            }
            return d;
        },
        on);
}

float Speaker(vec2 q) {
    const std::vector<vec2> cone{{30, 50}, {48, 50}, {72, 28}, {72, 100}, {48, 78}, {30, 78}};
    // Subtracting 3 grows the outline and rounds its outer corners: a point 2 pixels outside an
    // edge becomes -1, so it is filled.
    return PolygonDistance(q, cone) - 3.0f;
}

Image Sound(bool on) {
    return CrossedOut(
        [on](vec2 q) {
            float d = Speaker(q);
            if (!on) return d;
            // Two waves leave the cone to the right.
            for (float r : {20.0f, 34.0f})
                d = std::min(d, ArcDistance(q, vec2(70, 64), r, 4.5f, -0.75f, 0.75f));
            return d;
        },
        on);
}

float Note(vec2 q) {
    // Two eighth notes joined by a beam.
    float d = std::min(CircleDistance(q, vec2(42, 92), 13), CircleDistance(q, vec2(88, 82), 13));
    // Each stem stands 11 pixels right of its head's centre (42 to 53, 88 to 99), within the
    // radius of 13, so the two join.
    d = std::min(d, SegmentDistance(q, vec2(53, 92), vec2(53, 34), 4));
    d = std::min(d, SegmentDistance(q, vec2(99, 82), vec2(99, 24), 4));
    // Shares its ends with the stem tops; move them together.
    d = std::min(d, SegmentDistance(q, vec2(53, 34), vec2(99, 24), 7));
    return d;
}

Image Music(bool on) {
    return CrossedOut(Note, on);
}

/// A pointing hand seen from the back, index finger up, for showing a gesture.
Image Hand() {
    SpritePainter p;
    auto shape = [](vec2 q) {
        const float palm = RoundedBoxDistance(q, vec2(66, 88), vec2(26, 24), 12);
        const float index = SegmentDistance(q, vec2(56, 22), vec2(56, 70), 10);
        const float thumb = SegmentDistance(q, vec2(36, 96), vec2(24, 70), 9);
        // Starts beyond any distance on the picture, so the first finger always replaces it.
        float folded = 1e9f;
        for (float x : {70.0f, 82.0f, 92.0f})
            folded = std::min(folded, SegmentDistance(q, vec2(x, 64), vec2(x, 76), 8));
        return std::min({palm, index, thumb, folded});
    };
    // A dark outline first, so the white hand reads over the bright track.
    p.Fill([&](vec2 q) { return shape(q) - 5; }, Color{0.11f, 0.16f, 0.29f, 0.9f});
    p.Fill(shape, kWhite);
    return p.Take();
}

}  // namespace

// Names must stay unique, or one icon's file overwrites another's. The tool's check compares
// pixels exactly, so any change to a shape calls for writing the pictures again.
std::vector<engine::render::NamedSprite> DrawGameIcons() {
    std::vector<engine::render::NamedSprite> icons;
    icons.push_back({"Coin", Coin(), 0});
    icons.push_back({"VibrationOn", Vibration(true), 0});
    icons.push_back({"VibrationOff", Vibration(false), 0});
    icons.push_back({"SoundOn", Sound(true), 0});
    icons.push_back({"SoundOff", Sound(false), 0});
    icons.push_back({"MusicOn", Music(true), 0});
    icons.push_back({"MusicOff", Music(false), 0});
    {
        SpritePainter p;
        const std::vector<vec2> tri{{44, 28}, {44, 100}, {102, 64}};
        p.Fill([&](vec2 q) { return PolygonDistance(q, tri) - 8; }, kWhite);
        icons.push_back({"Play", p.Take(), 0});
    }
    {
        SpritePainter p;
        const float pi = glm::pi<float>();
        // Sweeps 1.7 pi, about 306 degrees, leaving a 54 degree gap centred at the top. The arrow
        // tip below repeats the start angle and the radius 38, so change them together.
        p.Fill([&](vec2 q) { return ArcDistance(q, kCenter, 38, 8, -pi * 0.35f, pi * 1.35f); },
               kWhite);
        // Arrow head at the arc's start, pointing along the turn.
        const vec2 tip = kCenter + vec2(std::cos(-pi * 0.35f), std::sin(-pi * 0.35f)) * 38.0f;
        const std::vector<vec2> head{tip + vec2(-24, -10), tip + vec2(8, -22), tip + vec2(6, 16)};
        p.Fill([&](vec2 q) { return PolygonDistance(q, head) - 2; }, kWhite);
        icons.push_back({"Restart", p.Take(), 0});
    }
    {
        SpritePainter p;
        const auto star = StarPoints(kCenter + vec2(0, 4), 60, 27);
        p.Fill([&](vec2 q) { return PolygonDistance(q, star) - 3; }, kWhite);
        icons.push_back({"Star", p.Take(), 0});
    }
    {
        SpritePainter p;
        for (float x : {46.0f, 82.0f})
            p.Fill([&](vec2 q) { return RoundedBoxDistance(q, vec2(x, 64), vec2(12, 36), 6); },
                   kWhite);
        icons.push_back({"Pause", p.Take(), 0});
    }
    icons.push_back({"Hand", Hand(), 0});
    return icons;
}

}  // namespace icons
