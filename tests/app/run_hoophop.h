#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app_test {

struct RunResult {
    int exitCode = -1;
    std::string output;  ///< standard output and error together
};

/// Runs a shell command and collects what it prints.
inline RunResult RunCommand(const std::string& command) {
    RunResult r;
    FILE* pipe = popen(("(" + command + ") 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

/// Runs the real hoophop binary with `args` and collects what it prints.
inline RunResult RunHoophop(const std::string& args) {
    // In the sanitizer build the leak checker runs too: a leak fails the run, the graphics
    // driver's lifelong allocations excepted (hoop_suppress_driver_leaks).
    return RunCommand(std::string(HOOPHOP_BIN) + " " + args);
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// A fresh folder for one test's data and pictures, kept after the run for a look.
inline std::filesystem::path FreshFolder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(HOOP_TEST_OUTPUT_DIR) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace app_test
