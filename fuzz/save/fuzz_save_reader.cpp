// Feeds arbitrary bytes to the save reader. Beyond not crashing, the reader is strict enough
// that whatever it accepts must be exactly what the writer produces for the same values.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const game::SaveFileRead read = game::ReadSaveFile(input);
    if (!read.ok) {
        if (read.error.empty() || read.errorOffset > size) std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> again = game::WriteSaveFile(read.data, read.libraryName);
    if (again.size() != size || !std::equal(again.begin(), again.end(), input.begin()))
        std::abort();
    return 0;
}
