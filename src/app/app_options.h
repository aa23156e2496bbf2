#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/drawing_plan.h"

namespace app {

/// What the command line asked for, checked.
struct AppOptions {
    bool headless = false;
    /// Start the window fullscreen (F11 and Alt+Enter switch it either way).
    bool fullscreen = false;
    std::string dataDir;
    /// Start here instead of the start-up scene.
    std::string scene;
    std::optional<double> seconds;
    std::optional<std::int64_t> frames;
    std::optional<std::uint64_t> seed;
    /// A scripted input timeline, or a recording to replay.
    std::string inputFile;
    /// Where to record this run (see docs/scripted-input.md).
    std::string recordFile;
    /// Where to write the state hash after every frame.
    std::string stateHashesFile;
    std::string screenshot;
    double screenshotAt = 0.0;
    bool screenshotAtGiven = false;  ///< --at was named (a replay then stops there)
    bool checkScenes = false;
    /// Write the JSON Schema of scene and prefab files to standard output and exit.
    bool printSchema = false;
    std::vector<std::string> checkFiles;
    /// "win", "lose" or empty.
    std::string autoplay;
    float power = 0.75f;
    /// With --autoplay: levels to play one after another, alternating win and lose.
    int levels = 1;
    /// Folder for the bot's screenshots of each screen it passes.
    std::string shotsDir;
    /// A WAV file for the headless run's mix.
    std::string audioOut;
    bool verbose = false;
    /// The folder holding scenes/, prefabs/ and assets/; empty: found as ContentFolder says.
    std::string contentDir;
    /// Reload the running scene when its files change.
    bool watch = false;
    /// Multisample anti-aliasing samples of the drawing (0 for none); unset, the renderer picks
    /// by its driver (see engine::render::PlanDrawing).
    std::optional<int> samples;
    /// Log the frame rate once a second, and where the frame time goes (drawn runs).
    bool fps = false;
    /// The screen a headless run lays out and draws at, in pixels (portrait phone by default);
    /// for a window run, the window's starting size in points.
    std::optional<std::pair<int, int>> size;
};

/// "540x960" as (540, 960); nothing unless both sides are whole numbers from 16 to 8192.
std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text);

/// Parses the command line. On a bad flag, prints the usage error and sets `exitCode`; on
/// --help, prints the help and sets exitCode 0. Returns the options when the game should run.
std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode);

/// The anti-aliasing asked for with --samples, else the renderer's own pick for its driver.
engine::render::DrawingChoice DrawingOf(const AppOptions& options);

/// One option the command line takes, as the help must name it.
struct OptionName {
    std::string name;  ///< the long name, "--seed"
    bool takesValue = false;
};
/// Every option the command line takes.
std::vector<OptionName> OptionNames();

}  // namespace app
