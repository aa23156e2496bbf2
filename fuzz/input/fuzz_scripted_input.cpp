// Any bytes as an input script: loading either fails with a message or gives a script that plays
// into a collector without tripping the sanitizers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/input_collector.h"
#include "engine/input/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ScriptedInput::LoadResult result = engine::ScriptedInput::FromJson(text, "fuzz.json");
    if (!result) {
        if (result.error.empty()) __builtin_trap();  // a failure must say why
        return 0;
    }
    engine::ScriptedInput& script = *result.script;
    engine::InputCollector collector;
    // Frames at 30 a second up to a little past the end, at most 3000 so huge times stay quick.
    const double end = script.Duration() + 0.1;
    const int frames = std::min(3000, int(end * 30.0) + 1);
    for (int frame = 0; frame <= frames; ++frame) {
        script.Advance(end * frame / frames, collector, {360.0f, 640.0f});
        const engine::InputSnapshot& s = collector.EndFrame({720.0f, 1280.0f}, 2.0f);
        for (const engine::Touch& touch : s.Touches()) {
            if (touch.fingerId < 0 || touch.fingerId >= engine::kMaxTouches) __builtin_trap();
        }
    }
    if (!script.Finished()) __builtin_trap();
    return 0;
}
