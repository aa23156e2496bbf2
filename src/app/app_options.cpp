/*
 * Turns the command line into an AppOptions, or into an exit code when the program should stop
 * instead of run. Three functions register the flags on a CLI11 parser, which writes straight into
 * an AppOptions and a FlagValues while it parses; TakeFlagValues then copies over the values whose
 * absence has to stay visible. Registration order matters, since the presentation flags look up
 * --headless, which the run flags add. The same registration also yields the list of option names
 * without parsing anything, so that list follows the parser.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>

#include "app/help_text.h"

namespace app {

// "1280x720" gives {1280, 720}. The text is split at the first lowercase x, so "1280x" fails on an
// empty side and "1x2x3" on the x left in the second one.
std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto side = [](std::string_view digits) -> std::optional<int> {
        // Four digits at most keep the sum below 10000, so the int cannot overflow.
        if (digits.empty() || digits.size() > 4) return std::nullopt;
        int v = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        // ScreenSizeText repeats these limits in its message; change both together.
        if (v < 16 || v > 8192) return std::nullopt;
        return v;
    };
    const auto w = side(text.substr(0, x));
    const auto h = side(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

namespace {

/// The flags whose values land in an optional field once the command line is read: CLI11 fills
/// these, and only the flags given are copied over.
struct FlagValues {
    double seconds = 0;
    std::int64_t frames = 0;
    std::uint64_t seed = 0;
    int samples = 0;
    std::string size;
};

// A CLI11 validator returns an empty string to accept a value and a message to reject it.
CLI::Validator PositiveNumber() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            try {
                // std::stod throws on text that is no number and on one out of range, such as
                // "1e999"; both end at the message below. It does accept "inf", which the finite
                // test turns away.
                const double v = std::stod(value);
                if (std::isfinite(v) && v > 0) return {};
            } catch (const std::exception&) {
            }
            return "must be a number greater than 0, not '" + value + "'";
        },
        "> 0");
}

// Uses ParseScreenSize itself, so the flag accepts just what TakeFlagValues can convert
// afterwards.
CLI::Validator ScreenSizeText() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            return ParseScreenSize(value)
                       ? std::string()
                       : "must be WxH with each side 16 to 8192, not '" + value + "'";
        },
        "WxH");
}

/// What runs, for how long, and the input it plays.
void AddRunFlags(CLI::App& cli, AppOptions& o, FlagValues& values) {
    cli.add_flag("--headless", o.headless, "Run without a window (tests, benchmarks, the bot)");
    cli.add_option("--data-dir", o.dataDir, "Per-user data folder (default: the platform's)");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the start-up scene");
    const CLI::Validator positive = PositiveNumber();
    auto* secondsOpt =
        cli.add_option("--seconds", values.seconds, "Stop after this much game time (headless)")
            ->check(positive);
    auto* framesOpt =
        cli.add_option("--frames", values.frames, "Stop after this many frames (headless)")
            ->check(positive);
    // Giving both limits is a usage error, so a run never has to choose between them.
    secondsOpt->excludes(framesOpt);
    cli.add_option("--seed", values.seed, "Seed of all game randomness");
    // The file must exist when the command line is read, so a mistyped path ends as a usage error
    // before the run starts. The files written by --record and --state-hashes have no such check.
    cli.add_option("--input", o.inputFile,
                   "Scripted input timeline, or a recording to replay (docs/scripted-input.md)")
        ->check(CLI::ExistingFile);
    cli.add_option("--record", o.recordFile, "Record this run to FILE, to replay with --input");
    cli.add_option("--state-hashes", o.stateHashesFile,
                   "Write the state hash after every frame to FILE ('FRAME HASH' lines)");
}

/// The picture a run ends with, the scene check and schema, and the bot.
void AddCheckFlags(CLI::App& cli, AppOptions& o) {
    auto* shotOpt =
        cli.add_option("--screenshot", o.screenshot, "Write this frame to a PNG and exit");
    auto* atOpt = cli.add_option("--at", o.screenshotAt,
                                 "Seconds of game time at which --screenshot is taken");
    // Zero is allowed, unlike for --seconds, and --at without --screenshot is refused.
    atOpt->check(CLI::NonNegativeNumber)->needs(shotOpt);
    // Takes zero or more names. Given alone it still counts as given, which TakeFlagValues records
    // separately.
    cli.add_option("--check-scenes", o.checkFiles,
                   "Check scene and prefab files (all of them when none is named)")
        ->expected(0, -1);
    cli.add_flag("--print-schema", o.printSchema,
                 "Write a JSON Schema of scene and prefab files (for editors) and exit");
    cli.add_option("--autoplay", o.autoplay, "Let the bot play: win or lose")
        ->check(CLI::IsMember({"win", "lose"}));
    cli.add_option("--power", o.power, "The power the bot aims the final throw at, 0 to 1")
        ->check(CLI::Range(0.0f, 1.0f));
    cli.add_option("--levels", o.levels,
                   "With --autoplay: play this many levels in a row, alternating win and lose")
        ->check(CLI::Range(1, 100000));
    cli.add_option("--shots", o.shotsDir, "Folder for the bot's screenshots of each screen");
}

/// The log, the content folder, and how the run draws and sounds.
void AddPresentationFlags(CLI::App& cli, AppOptions& o, FlagValues& values) {
    // CLI11 throws if the option is not registered yet, so AddRunFlags must come first.
    CLI::Option* headlessOpt = cli.get_option("--headless");
    cli.add_flag("--verbose", o.verbose, "Debug lines in the console log");
    cli.add_flag("--fullscreen", o.fullscreen, "Start the window fullscreen")
        ->excludes(headlessOpt);
    cli.add_option("--content", o.contentDir,
                   "Folder with scenes/, prefabs/ and assets/ (default: $HOOPHOP_CONTENT_DIR, "
                   "else the installed or the repository's)");
    cli.add_flag("--watch", o.watch,
                 "Reload the running scene when one of its files changes (level design)");
    cli.add_option("--samples", values.samples,
                   "Multisample anti-aliasing samples of the drawing: 0 (none), 2, 4 or 8; "
                   "default: none on a software renderer, 4 on a GPU")
        ->check(CLI::IsMember({0, 2, 4, 8}));
    cli.add_flag("--fps", o.fps,
                 "Log the frame rate once a second, with the time drawing and the time outside it")
        ->excludes(headlessOpt);
    // CLI11 reports --version by throwing an error with exit code 0, which ParseOptions tells
    // apart from a usage error.
    cli.set_version_flag("--version", std::string("hoophop ") + HOOPHOP_VERSION);
    cli.add_option("--audio-out", o.audioOut,
                   "Write the run's whole mix to this 16-bit PCM WAV file (headless)")
        ->needs(headlessOpt);
    cli.add_option("--size", values.size,
                   "Screen size WxH in pixels (headless; a window's start size)")
        ->check(ScreenSizeText());
}

/// The flags' values as the options say them, once the command line has been read.
void TakeFlagValues(const CLI::App& cli, AppOptions& o, const FlagValues& values) {
    // The count shows whether a flag was given. Without it, a missing --seed would look like a
    // seed of 0.
    if (cli.count("--seconds")) o.seconds = values.seconds;
    if (cli.count("--frames")) o.frames = values.frames;
    if (cli.count("--seed")) o.seed = values.seed;
    if (cli.count("--size")) o.size = ParseScreenSize(values.size);
    // "--samples 0" stores a 0, while leaving the flag out keeps the field empty; DrawingOf treats
    // the two differently.
    if (cli.count("--samples")) o.samples = values.samples;
    // An empty list of files cannot tell a bare --check-scenes from none at all, hence the
    // separate flag.
    o.checkScenes = cli.count("--check-scenes") > 0;
    o.screenshotAtGiven = cli.count("--at") > 0;
    // An option that may take no value can be left holding one empty string. Dropping it keeps an
    // empty list meaning that no file was named.
    std::erase(o.checkFiles, std::string());
}

/// The command line's parser, filling `o` and `values`; the help is HelpText(), not CLI11's.
void AddFlags(CLI::App& cli, AppOptions& o, FlagValues& values) {
    AddRunFlags(cli, o, values);
    AddCheckFlags(cli, o);
    AddPresentationFlags(cli, o, values);
}

}  // namespace

// Returns the options with exitCode 0 when the run should go on. Otherwise it returns nothing, and
// exitCode is what the process should exit with: 0 after help or version, 2 after a usage error.
std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode) {
    // Both targets are declared before the parser because it keeps references to their fields.
    AppOptions o;
    FlagValues values;
    CLI::App cli{"Hoop Hop: a 3D arcade basketball race"};
    AddFlags(cli, o, values);
    try {
        // Help, version and errors all arrive as exceptions. The help type derives from
        // ParseError, so its handler has to stay first or HelpText() would never be printed.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << HelpText();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            exitCode = cli.exit(e, std::cout, std::cerr);  // --version
            return std::nullopt;
        }
        // As the system's own tools say it: the program's name first, the way to help last.
        // Every usage error exits 2.
        std::cerr << "hoophop: " << e.what() << "\nTry 'hoophop --help' for more information.\n";
        exitCode = 2;
        return std::nullopt;
    }
    TakeFlagValues(cli, o, values);
    exitCode = 0;
    return o;
}

// The options and values here are only targets for the registration; nothing is parsed into them.
std::vector<OptionName> OptionNames() {
    AppOptions o;
    FlagValues values;
    CLI::App cli;
    AddFlags(cli, o, values);
    std::vector<OptionName> names;
    // CLI11 keeps long names without their dashes, so they are put back; short names are left out.
    // The maximum decides whether an option takes a value: false for --headless, true for --seed,
    // and true for --check-scenes although it may stand alone.
    for (const CLI::Option* option : cli.get_options())
        for (const std::string& name : option->get_lnames())
            names.push_back({"--" + name, option->get_expected_max() > 0});
    return names;
}

// Tests whether a sample count was given, not its value: a 0 still goes to Samples(0), and only an
// absent flag leaves the default choice.
engine::render::DrawingChoice DrawingOf(const AppOptions& options) {
    return options.samples ? engine::render::DrawingChoice::Samples(*options.samples)
                           : engine::render::DrawingChoice{};
}

}  // namespace app
