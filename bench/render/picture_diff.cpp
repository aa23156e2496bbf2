// Not a benchmark: how far two pictures of the same frame differ, to tell whether a drawing
// change altered what a player sees. Prints the largest channel difference, how many pixels
// differ by more than 8 and 32 of 255 in any channel, the mean difference and the PSNR; with a
// third name, writes the difference scaled up 8 times (black where the two agree).
// Usage: picture_diff BEFORE.png AFTER.png [DIFF.png]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/image.h"

int main(int argc, char** argv) {
    using engine::render::Image;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BEFORE.png AFTER.png [DIFF.png]\n", argv[0]);
        return 2;
    }
    std::string error;
    const auto before = engine::render::LoadPng(argv[1], error);
    const auto after = before ? engine::render::LoadPng(argv[2], error) : std::nullopt;
    if (!before || !after) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (before->width != after->width || before->height != after->height) {
        std::fprintf(stderr, "the pictures differ in size: %dx%d against %dx%d\n", before->width,
                     before->height, after->width, after->height);
        return 2;
    }
    Image diff = *before;
    int largest = 0;
    long over8 = 0, over32 = 0;
    double sum = 0.0, squares = 0.0;
    const size_t pixels = before->pixels.size() / 4;
    for (size_t p = 0; p < pixels; ++p) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int{before->pixels[p * 4 + c]} - int{after->pixels[p * 4 + c]});
            worst = std::max(worst, d);
            sum += d;
            squares += double(d) * d;
            diff.pixels[p * 4 + c] = static_cast<std::uint8_t>(std::min(255, d * 8));
        }
        diff.pixels[p * 4 + 3] = 255;
        largest = std::max(largest, worst);
        over8 += worst > 8;
        over32 += worst > 32;
    }
    const double channels = 3.0 * static_cast<double>(pixels);
    const double mse = squares / channels;
    std::printf("%dx%d: largest difference %d, %ld pixels over 8 (%.3f%%), %ld over 32 (%.3f%%), "
                "mean %.4f, PSNR %s dB\n",
                before->width, before->height, largest, over8, 100.0 * over8 / pixels, over32,
                100.0 * over32 / pixels, sum / channels,
                mse > 0 ? std::to_string(10.0 * std::log10(255.0 * 255.0 / mse)).c_str() : "inf");
    if (argc > 3 && !engine::render::SavePng(diff, argv[3], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    return 0;
}
