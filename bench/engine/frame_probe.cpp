// Runs N empty headless frames (N from the command line, default 1000) and exits. The
// instructions of one frame are the difference of two callgrind runs divided by the difference
// of their N, which cancels start-up:
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null
//   build/release/bench/engine/hoop_frame_probe 1000 valgrind --tool=callgrind
//   --callgrind-out-file=/dev/null build/release/bench/engine/hoop_frame_probe 11000
#include <cstdlib>

#include "engine/world/world.h"

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
    engine::World world;
    world.LoadSceneNow("Empty", [](engine::Scene&) {});
    for (long i = 0; i < frames; ++i)
        world.Frame(1.0f / 60.0f);
    return 0;
}
