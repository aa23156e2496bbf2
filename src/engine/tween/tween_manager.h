#pragma once

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/random/random.h"
#include "engine/tween/ease.h"

namespace engine {

class Component;
class RectTransform;
class Transform;
class TweenManager;

/// Refers to one tween; set its curve, delay and completion callback right after making it.
/// Stays safe to use after the tween has finished (it then does nothing).
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle& SetEase(Ease ease);
    /// Seconds to wait before the tween starts moving.
    TweenHandle& SetDelay(float seconds);
    /// Runs on the unscaled clock (ignores the time scale).
    TweenHandle& SetUnscaled(bool unscaled = true);
    /// Called once when the tween reaches its end (not when it is killed or its target dies).
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Stops the tween; with `complete` it first jumps to its end value and runs its callback.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    friend class TweenManager;
    TweenHandle(TweenManager* m, std::uint32_t slot, std::uint32_t gen)
        : m_Manager(m), m_Slot(slot), m_Gen(gen) {}
    TweenManager* m_Manager = nullptr;
    std::uint32_t m_Slot = 0;
    std::uint32_t m_Gen = 0;
};

/// Timed moves, rotations, scales and shakes of transforms and interface elements. The start
/// value is read when the tween is made; a tween dies silently with its target.
class TweenManager {
public:
    explicit TweenManager(Random& random);

    /// Moves the world position to `to`.
    TweenHandle Move(Transform& t, const glm::vec3& to, float duration);
    /// Moves the world x coordinate only.
    TweenHandle MoveX(Transform& t, float x, float duration);
    /// Moves one local coordinate (axis 0 = x, 1 = y, 2 = z).
    TweenHandle MoveLocalAxis(Transform& t, int axis, float value, float duration);
    TweenHandle MoveLocal(Transform& t, const glm::vec3& to, float duration);
    /// Turns the world rotation to Euler angles (degrees), the shortest way.
    TweenHandle Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration);
    TweenHandle RotateLocal(Transform& t, const glm::vec3& eulerDegrees, float duration);
    /// Changes the local scale.
    TweenHandle Scale(Transform& t, const glm::vec3& to, float duration);
    /// Shakes the local position around where it is and returns it there: `vibrato` vibrations
    /// over the duration, each direction turned at most `randomness` degrees from the reverse of
    /// the last, `strength` per axis, optionally snapped to whole units and fading out. The shake
    /// is an offset laid over the position after the frame's other tweens and taken off again
    /// as the next frame begins: a move of the same transform (or the game writing it, or a
    /// follower easing it along) during the shake carries the shake with it.
    /// A new shake of a transform still shaking replaces the old one (whose completion callback
    /// then never runs) and shakes around the same place.
    TweenHandle ShakePosition(Transform& t, float duration, const glm::vec3& strength,
                              int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                              bool fadeOut = true);
    /// Moves an interface element's anchored position.
    TweenHandle MoveAnchored(RectTransform& r, const glm::vec2& to, float duration);
    /// Shakes an interface element's anchored position (in x and y).
    TweenHandle ShakeAnchored(RectTransform& r, float duration, const glm::vec2& strength,
                              int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                              bool fadeOut = true);
    /// Any float, owned by `owner` (it dies with it).
    TweenHandle Value(Component& owner, float from, float to, float duration,
                      std::function<void(float)> apply);

    /// Kills every tween of `target` (a transform, an element or an owner), without callbacks.
    void KillTweensOf(const Component& target);
    /// Whether a tween of `target` is still running (or waiting out its delay).
    bool IsTweening(const Component& target) const;
    /// Takes the shakes' offsets off their transforms at the start of a frame, so that what the
    /// frame reads and moves is the place the shake is laid over again in Update.
    void BeginFrame();
    /// Advances every tween; completion callbacks run here.
    void Update(float deltaTime, float unscaledDeltaTime);
    void Clear();
    std::size_t ActiveCount() const;

private:
    friend class TweenHandle;
    enum class Kind : std::uint8_t {
        Move,
        MoveX,
        MoveLocalAxis,
        MoveLocal,
        Rotate,
        RotateLocal,
        Scale,
        Shake,
        MoveAnchored,
        ShakeAnchored,
        Value
    };
    /// A shake's path of waypoints, walked as the shake plays rather than kept as a list: the
    /// draws come from a copy of the random source taken as the shake begins. Waypoint i is
    /// the direction i times the strength (faded out along the path), the last one is the
    /// centre, and each direction swings back across the centre, turned by up to `randomness`.
    struct ShakePath {
        Random random{0};
        glm::vec3 strength{0.0f};
        float randomness = 0.0f;
        int count = 1;
        bool fadeOut = false, planar = false;
        /// The waypoint reached, the one before it and the direction it lies in.
        int index = 0;
        glm::vec3 previous{0.0f}, current{0.0f}, direction{0.0f};

        void Begin();
        void Step();
        glm::vec3 Waypoint() const;
    };
    struct Record {
        Ref<Component> target;
        Kind kind = Kind::Move;
        int axis = 0;
        glm::vec3 from{0.0f}, to{0.0f};
        glm::quat qfrom{1, 0, 0, 0}, qto{1, 0, 0, 0};
        float duration = 0.0f, elapsed = 0.0f, delay = 0.0f;
        Ease ease = kDefaultEase;
        bool unscaled = false, snapping = false, used = false, killed = false;
        std::uint32_t gen = 0;
        std::function<void()> onComplete;
        std::function<void(float)> apply;
        ShakePath path;
        /// A shake's last written position; `from` is the position it shakes around.
        glm::vec3 written{0.0f};
        bool wrote = false;
    };
    TweenHandle Make(Component& target, Kind kind, float duration);
    TweenHandle Make(Component& target, Kind kind, float duration, const glm::vec3& from,
                     const glm::vec3& to);
    Record* Find(std::uint32_t slot, std::uint32_t gen);
    void Apply(Record& r, float eased, float linear);
    static glm::vec3 ShakenPosition(const Record& r);
    static void SetShakenPosition(Record& r, glm::vec3 p);
    /// Ends a shake of `kind` still running on `target`, its offset taken off.
    void TakeOverShake(const Component& target, Kind kind);
    /// Advances record `slot`; shakes (`shakes`) or every other kind.
    void Advance(std::uint32_t slot, bool shakes, float deltaTime, float unscaledDeltaTime);
    /// Starts record `r`'s path; the random source moves on by the draws the path takes.
    void BeginShakePath(Record& r, const glm::vec3& strength, int vibrato, float randomness,
                        bool fadeOut, bool planar);
    void Free(std::uint32_t slot);

    Random& m_Random;
    std::vector<Record> m_Records;
    std::vector<std::uint32_t> m_FreeSlots;
    std::size_t m_Active = 0;
};

}  // namespace engine
