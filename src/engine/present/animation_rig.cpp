/*
 * Reads a rig's text formulas into a compiled program once, then evaluates that program for a
 * given state and time. Read checks the parts, states, waves and poses and fills the program in
 * the same pass. Compile caches the program and the problems, and both Problems and Evaluate go
 * through it, so whichever is called first pays for the reading. One problem anywhere makes the
 * whole rig unusable, and Evaluate then gives the rest pose.
 */
#include "engine/present/animation_rig.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <set>

#include "engine/scene/euler.h"

namespace engine {
namespace {

// Radians in one full cycle; it turns hertz times seconds into the angle that sin expects.
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
/// Waves one state may name (the values evaluated each frame live on the stack).
constexpr std::size_t kMaxWaves = 16;

// Accepts "leg_1" but not "1leg" or an empty string. The casts to unsigned char are needed because
// the character tests are undefined for negative values, which a plain char can hold for non-ASCII
// bytes.
bool IsName(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// The values must be in the order of the wave names the formulas were parsed with.
glm::vec3 Channels(const RigExpression (&channels)[3], std::span<const float> values) {
    return {channels[0].Evaluate(values), channels[1].Evaluate(values),
            channels[2].Evaluate(values)};
}

/// Reads the formulas of one channel list (m_Move or m_Turn): none, or exactly three.
bool ReadChannels(const std::vector<std::string>& texts, std::span<const std::string> waves,
                  const std::string& label, RigExpression (&out)[3],
                  std::vector<std::string>& problems) {
    // An empty list is no mistake: false tells the caller that this part has no such channels and
    // keeps its rest value.
    if (texts.empty()) return false;
    if (texts.size() != 3) {
        problems.push_back(
            fmt::format("{}: three formulas (x, y, z) or none, got {}", label, texts.size()));
        return false;
    }
    // Parsing goes on after a bad formula so that one check reports the mistakes of all three. The
    // result is still true then, but the recorded problem keeps Evaluate from running the program.
    for (std::size_t i = 0; i < 3; ++i) {
        std::string error;
        out[i] = RigExpression::Parse(texts[i], waves, error);
        if (!error.empty())
            problems.push_back(fmt::format("{}[{}]: {} in \"{}\"", label, i, error, texts[i]));
    }
    return true;
}

}  // namespace

void RigWave::Describe(StructBuilder<RigWave>& s) {
    s.Field("m_Name", &RigWave::m_Name)
        .Field("m_Hertz", &RigWave::m_Hertz)
        .Field("m_Phase", &RigWave::m_Phase);
}

void RigPartPose::Describe(StructBuilder<RigPartPose>& s) {
    s.Field("m_Part", &RigPartPose::m_Part)
        .Field("m_Move", &RigPartPose::m_Move)
        .Field("m_Turn", &RigPartPose::m_Turn);
}

void RigState::Describe(StructBuilder<RigState>& s) {
    s.Field("m_Name", &RigState::m_Name)
        .Field("m_Waves", &RigState::m_Waves)
        .Field("m_Poses", &RigState::m_Poses);
}

// Validation calls Problems, which compiles the rig, so a rig that has been checked has also been
// read: later edits to its data do not reach the program.
void AnimationRig::Describe(TypeBuilder<AnimationRig>& t) {
    t.Field("m_Parts", &AnimationRig::m_Parts)
        .Field("m_States", &AnimationRig::m_States)
        .ValidateAlone([](const AnimationRig& rig) { return rig.Problems(); });
}

namespace {

// One reading serves both the scene check (the problems) and the frames (the program).
std::vector<std::string> Read(const AnimationRig& rig, auto& program) {
    std::vector<std::string> problems;
    if (rig.m_Parts.empty()) problems.push_back("m_Parts: a rig moves at least one part");
    // The views point into the rig's own strings, which stay unchanged while this runs.
    std::set<std::string_view> parts;
    for (std::size_t i = 0; i < rig.m_Parts.size(); ++i) {
        if (rig.m_Parts[i].empty()) problems.push_back(fmt::format("m_Parts[{}]: empty", i));
        if (!parts.insert(rig.m_Parts[i]).second)
            problems.push_back(
                fmt::format("m_Parts[{}]: \"{}\" is listed twice", i, rig.m_Parts[i]));
    }
    if (rig.m_States.empty()) problems.push_back("m_States: a rig has at least one state");
    std::set<std::string_view> states;
    program.clear();
    for (std::size_t s = 0; s < rig.m_States.size(); ++s) {
        const RigState& state = rig.m_States[s];
        const std::string at = fmt::format("m_States[{}]", s);
        if (state.m_Name.empty()) problems.push_back(at + ".m_Name: empty");
        if (!states.insert(state.m_Name).second)
            problems.push_back(
                fmt::format("{}.m_Name: \"{}\" is a state already", at, state.m_Name));
        // Every state gets an entry, even a faulty one, so an index into m_States is also the
        // index into the program. Evaluate relies on this.
        auto& compiled = program.emplace_back();
        compiled.waves = state.m_Waves;
        std::vector<std::string> names;
        for (std::size_t w = 0; w < state.m_Waves.size(); ++w) {
            const RigWave& wave = state.m_Waves[w];
            const std::string waveAt = fmt::format("{}.m_Waves[{}]", at, w);
            if (!IsName(wave.m_Name))
                problems.push_back(fmt::format(
                    "{}.m_Name: \"{}\" is not a name (letters, digits, _)", waveAt, wave.m_Name));
            if (std::find(names.begin(), names.end(), wave.m_Name) != names.end())
                problems.push_back(
                    fmt::format("{}.m_Name: \"{}\" is a wave already", waveAt, wave.m_Name));
            if (!std::isfinite(wave.m_Hertz) || !std::isfinite(wave.m_Phase))
                problems.push_back(waveAt + ": m_Hertz and m_Phase must be finite");
            // Added even when the name is faulty or repeated, so that a name's position here
            // equals its wave's index, the slot Evaluate fills with that wave's value.
            names.push_back(wave.m_Name);
        }
        // Evaluate writes one value per wave into an array of kMaxWaves without checking again.
        // This problem makes the rig unusable, which is what keeps a 17th wave from being written
        // past the end.
        if (names.size() > kMaxWaves)
            problems.push_back(
                fmt::format("{}.m_Waves: at most {} waves, got {}", at, kMaxWaves, names.size()));
        std::set<std::string_view> posed;
        for (std::size_t p = 0; p < state.m_Poses.size(); ++p) {
            const RigPartPose& pose = state.m_Poses[p];
            const std::string poseAt = fmt::format("{}.m_Poses[{}]", at, p);
            const auto part = std::find(rig.m_Parts.begin(), rig.m_Parts.end(), pose.m_Part);
            if (part == rig.m_Parts.end()) {
                problems.push_back(
                    fmt::format("{}.m_Part: \"{}\" is not in m_Parts", poseAt, pose.m_Part));
                // Without a part there is no index to store, so the pose is dropped and its
                // formulas stay unread until the name is right.
                continue;
            }
            if (!posed.insert(pose.m_Part).second)
                problems.push_back(fmt::format("{}.m_Part: \"{}\" is posed twice in \"{}\"", poseAt,
                                               pose.m_Part, state.m_Name));
            auto& c = compiled.poses.emplace_back();
            // The position in m_Parts is also the part's slot in the evaluated pose: the third
            // name gives 2.
            c.part = static_cast<std::size_t>(part - rig.m_Parts.begin());
            c.moves = ReadChannels(pose.m_Move, names, poseAt + ".m_Move", c.move, problems);
            c.turns = ReadChannels(pose.m_Turn, names, poseAt + ".m_Turn", c.turn, problems);
            const auto fixed = [](const RigExpression(&channels)[3]) {
                return std::all_of(std::begin(channels), std::end(channels),
                                   [](const RigExpression& e) { return e.IsConstant(); });
            };
            // Testing c.moves first keeps a channel list that was left out from counting as a
            // fixed one.
            c.fixedMove = c.moves && fixed(c.move);
            c.fixedTurn = c.turns && fixed(c.turn);
            // Constant formulas use no wave, so an empty span will do. The result is kept, which
            // spares Evaluate the formulas, and for turns the Euler conversion too, on every
            // frame.
            if (c.fixedMove) c.offset = Channels(c.move, {});
            if (c.fixedTurn) c.rotation = EulerToQuat(Channels(c.turn, {}));
        }
    }
    return problems;
}

}  // namespace

std::vector<std::string> AnimationRig::Problems() const {
    // The result can be ignored: m_Problems is filled in either case and is empty for a usable
    // rig.
    Compile();
    return m_Problems;
}

bool AnimationRig::Compile() const {
    if (!m_Compiled) {
        // Marks the reading as done whatever it finds, so a faulty rig is not parsed again on
        // every frame.
        m_Compiled = true;
        m_Problems = Read(*this, m_Program);
        m_Usable = m_Problems.empty();
    }
    return m_Usable;
}

// The match is exact and case-sensitive.
int AnimationRig::StateIndex(std::string_view state) const {
    for (std::size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].m_Name == state) return static_cast<int>(i);
    return -1;
}

// The view points into m_States, so it lasts only as long as that string does.
std::string_view AnimationRig::StateName(int state) const {
    if (state < 0 || state >= StateCount()) return {};
    return m_States[static_cast<std::size_t>(state)].m_Name;
}

void AnimationRig::Evaluate(int state, float seconds, Pose& out) const {
    // All parts start at rest, so those the state does not pose stay there, and nothing is left
    // over from what the caller's pose held before.
    out.parts.assign(m_Parts.size(), PartPose{});
    if (!Compile() || state < 0 || state >= StateCount()) return;
    const CompiledState& s = m_Program[static_cast<std::size_t>(state)];
    std::array<float, kMaxWaves> values{};
    // With 0.5 Hz, phase 0 and 0.5 seconds the angle is a quarter cycle, so the wave's value is 1.
    for (std::size_t w = 0; w < s.waves.size(); ++w)
        values[w] = std::sin(kTau * s.waves[w].m_Hertz * seconds + s.waves[w].m_Phase);
    // Covers only the slots filled above, not the whole array.
    const std::span<const float> named(values.data(), s.waves.size());
    for (const CompiledPose& pose : s.poses) {
        PartPose& part = out.parts[pose.part];
        // The fixed case must be asked first, since moves is true for fixed channels as well.
        if (pose.fixedMove) {
            part.offset = pose.offset;
        } else if (pose.moves) {
            part.offset = Channels(pose.move, named);
        }
        if (pose.fixedTurn) {
            part.rotation = pose.rotation;
        } else if (pose.turns) {
            part.rotation = EulerToQuat(Channels(pose.turn, named));
        }
    }
}

}  // namespace engine
