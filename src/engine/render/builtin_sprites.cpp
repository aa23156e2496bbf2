/*
 * Paints five white shapes on square canvases and returns each with its name and nine-slice
 * border. Four are filled from signed distance functions through a painter; the soft dot sets its
 * alpha pixel by pixel.
 */
#include "engine/render/builtin_sprites.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/render/sprite_painter.h"

namespace engine::render {
namespace {

using glm::vec2;
constexpr int kSize = 128;
const Color kWhite{1, 1, 1, 1};
const vec2 kCenter(kSize * 0.5f, kSize * 0.5f);

Image RoundedButton() {
    SpritePainter p;
    // A white face that darkens slightly toward the bottom, for a soft raised look once tinted.
    p.Fill([](vec2 q) { return RoundedBoxDistance(q, kCenter, vec2(62, 62), 36); }, kWhite,
           [](vec2 q, Color c) {
               const float t = q.y / kSize;
               // White stays full at q.y = 0 and falls with the square of t: halfway k is 0.96, at
               // the far edge 0.84.
               const float k = 1.0f - 0.16f * t * t;
               return Color{c.r * k, c.g * k, c.b * k, c.a};
           });
    return p.Take();
}

}  // namespace

std::vector<NamedSprite> BuildBuiltinSprites() {
    std::vector<NamedSprite> sprites;
    // The border of 40 must cover the rounded corner, which ends at 2 + 36 = 38 pixels, or
    // stretching would distort it.
    sprites.push_back({"RoundedButton", RoundedButton(), 40});
    {
        SpritePainter p;
        p.Fill([](vec2 q) { return CircleDistance(q, kCenter, 62); }, kWhite);
        sprites.push_back({"Circle", p.Take(), 0});
    }
    {
        SpritePainter p;
        // Taking abs turns the circle's edge into a band 8 pixels either side of radius 54, so 46
        // to 62.
        p.Fill([](vec2 q) { return std::abs(CircleDistance(q, kCenter, 54)) - 8; }, kWhite);
        sprites.push_back({"Ring", p.Take(), 0});
    }
    {
        Image soft = Image::Filled(kSize, kSize, {1, 1, 1, 0});
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float d = glm::length(vec2(x, y) + 0.5f - kCenter) / 62.0f;
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Smoothstep falloff: a = 0.75 gives about 0.84.
                soft.Set(x, y, {1, 1, 1, a * a * (3.0f - 2.0f * a)});
            }
        }
        sprites.push_back({"SoftDot", std::move(soft), 0});
    }
    {
        SpritePainter p;
        p.Fill([](vec2 q) { return RoundedBoxDistance(q, kCenter, vec2(62, 62), 62); }, kWhite);
        sprites.push_back({"Pill", p.Take(), 63});
    }
    return sprites;
}

}  // namespace engine::render
