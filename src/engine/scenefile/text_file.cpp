/*
 * Reads content files under the size limit and turns a failed read into a reason in `out`.
 */
#include "engine/scenefile/text_file.h"

#include "engine/core/regular_file.h"

namespace engine::scenefile {

namespace {

// ReadTextFile writes this text and IsMissing compares against it, so both must use this constant.
constexpr const char* kMissing = "does not exist";

}  // namespace

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    RegularFileRead read = ReadRegularFile(path, kMaxContentFileBytes, LinkPolicy::Follow);
    if (read.Ok()) {
        out = std::move(read.bytes);
        return true;
    }
    out = read.status == RegularFileRead::Status::Missing ? kMissing : std::move(read.problem);
    return false;
}

bool IsMissing(const std::string& problem) {
    return problem.empty() || problem == kMissing;
}

}  // namespace engine::scenefile
