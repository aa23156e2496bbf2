/*
 * Animates transforms, anchored UI positions and plain numbers, with one slot in a shared vector
 * per tween. Creating a tween captures its start value and returns a handle of slot and
 * generation, through which it is adjusted or ended later. In each frame BeginFrame() has to come
 * before the moves of the game and Update(), because it takes the last shake offsets off. Update()
 * then advances the ordinary tweens, lays the shakes on top and recycles ended slots. Ending a
 * tween only marks its record, so indices stay valid during a pass.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/random/random.h"
#include "engine/scene/euler.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The setters look the record up on each call, so on an ended tween they change nothing and
// chaining still works.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* r = m_Manager ? m_Manager->Find(m_Slot, m_Gen) : nullptr) r->ease = ease;
    return *this;
}

// Negative and NaN delays become 0. The delay does not postpone the capture of the start value,
// which happened when the tween was made.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* r = m_Manager ? m_Manager->Find(m_Slot, m_Gen) : nullptr)
        r->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto* r = m_Manager ? m_Manager->Find(m_Slot, m_Gen) : nullptr) r->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* r = m_Manager ? m_Manager->Find(m_Slot, m_Gen) : nullptr)
        r->onComplete = std::move(callback);
    return *this;
}

// A plain kill leaves the target where it is and runs no callback. With `complete` the end value
// is applied first, provided the target still exists.
void TweenHandle::Kill(bool complete) {
    auto* r = m_Manager ? m_Manager->Find(m_Slot, m_Gen) : nullptr;
    if (!r) return;
    if (complete && r->target) {
        m_Manager->Apply(*r, 1.0f, 1.0f);
        // Moved out before Free() clears it, and called last: the callback may make tweens, which
        // can reallocate the records and leave `r` dangling.
        auto callback = std::move(r->onComplete);
        m_Manager->Free(m_Slot);
        if (callback) callback();
        return;
    }
    m_Manager->Free(m_Slot);
}

bool TweenHandle::IsActive() const {
    return m_Manager && m_Manager->Find(m_Slot, m_Gen);
}

TweenManager::TweenManager(Random& random) : m_Random(random) {
    m_Records.reserve(256);
    m_FreeSlots.reserve(256);
}

// The generation tells a reused slot from the tween a handle was made for. The pointer holds only
// until the next Make(), which may grow the vector.
TweenManager::Record* TweenManager::Find(std::uint32_t slot, std::uint32_t gen) {
    if (slot >= m_Records.size()) return nullptr;
    Record& r = m_Records[slot];
    return (r.used && !r.killed && r.gen == gen) ? &r : nullptr;
}

TweenHandle TweenManager::Make(Component& target, Kind kind, float duration) {
    std::uint32_t slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_Records.size());
        m_Records.emplace_back();
    }
    Record& r = m_Records[slot];
    // The generation has to outlive the reset of the record: a handle to slot 3, generation 4, no
    // longer matches once the slot is reused as generation 5.
    const std::uint32_t gen = r.gen + 1;
    r = Record{};
    r.gen = gen;
    r.used = true;
    r.target = Ref<Component>(&target);
    r.kind = kind;
    // Negative and non-finite durations become 0, which Advance() treats as complete on the first
    // update past the delay.
    r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    ++m_Active;
    return TweenHandle(this, slot, gen);
}

TweenHandle TweenManager::Make(Component& target, Kind kind, float duration, const glm::vec3& from,
                               const glm::vec3& to) {
    TweenHandle h = Make(target, kind, duration);
    m_Records[h.m_Slot].from = from;
    m_Records[h.m_Slot].to = to;
    return h;
}

void TweenManager::Free(std::uint32_t slot) {
    Record& r = m_Records[slot];
    // A second call for the same tween must not lower `m_Active` again.
    if (!r.used || r.killed) return;
    // Freed slots are recycled after the update pass so a running pass never sees a new tween
    // in an old slot.
    r.killed = true;
    // Dropped now, not at recycling, so that whatever the functions captured is released with the
    // tween.
    r.onComplete = nullptr;
    r.apply = nullptr;
    --m_Active;
}

TweenHandle TweenManager::Move(Transform& t, const glm::vec3& to, float duration) {
    return Make(t, Kind::Move, duration, t.Position(), to);
}

// Only x is stored. Apply() reads the other two coordinates afresh at each update, so something
// else can move them meanwhile.
TweenHandle TweenManager::MoveX(Transform& t, float x, float duration) {
    return Make(t, Kind::MoveX, duration, glm::vec3(t.Position().x, 0, 0), glm::vec3(x, 0, 0));
}

TweenHandle TweenManager::MoveLocalAxis(Transform& t, int axis, float value, float duration) {
    TweenHandle h = Make(t, Kind::MoveLocalAxis, duration);
    Record& r = m_Records[h.m_Slot];
    // The axis indexes a three-part vector here and in Apply(), so it is forced into 0 to 2.
    r.axis = std::clamp(axis, 0, 2);
    r.from = glm::vec3(t.LocalPosition()[r.axis], 0, 0);
    r.to = glm::vec3(value, 0, 0);
    return h;
}

TweenHandle TweenManager::MoveLocal(Transform& t, const glm::vec3& to, float duration) {
    return Make(t, Kind::MoveLocal, duration, t.LocalPosition(), to);
}

// The goal is kept as a quaternion, so whole turns are lost: from no rotation, a goal of 270
// degrees about one axis turns 90 degrees the other way.
TweenHandle TweenManager::Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
    TweenHandle h = Make(t, Kind::Rotate, duration);
    m_Records[h.m_Slot].qfrom = t.Rotation();
    m_Records[h.m_Slot].qto = EulerToQuat(eulerDegrees);
    return h;
}

TweenHandle TweenManager::RotateLocal(Transform& t, const glm::vec3& eulerDegrees, float duration) {
    TweenHandle h = Make(t, Kind::RotateLocal, duration);
    m_Records[h.m_Slot].qfrom = t.LocalRotation();
    m_Records[h.m_Slot].qto = EulerToQuat(eulerDegrees);
    return h;
}

TweenHandle TweenManager::Scale(Transform& t, const glm::vec3& to, float duration) {
    return Make(t, Kind::Scale, duration, t.LocalScale(), to);
}

// Waypoint 0 is the first swing away from rest; `previous` is the rest position itself, where the
// first segment starts.
void TweenManager::ShakePath::Begin() {
    index = 0;
    direction = random.OnUnitSphere();
    if (planar) direction.z = 0.0f;
    previous = glm::vec3(0.0f);
    current = Waypoint();
}

// Each swing goes back against the last one, turned by up to `randomness` degrees either way. A
// planar path draws a random axis too before replacing it with z, so both sorts take the same
// draws per step.
void TweenManager::ShakePath::Step() {
    const float angle = glm::radians(random.Range(-randomness, randomness));
    glm::vec3 axis = random.OnUnitSphere();
    if (planar) axis = glm::vec3(0, 0, 1);
    direction = glm::angleAxis(angle, axis) * -direction;
    if (planar) direction.z = 0.0f;
    // Flattening can leave almost no length, for instance when the first direction pointed along
    // z; dividing by it would give useless values, so x is taken instead.
    const float len = glm::length(direction);
    direction = len > 1e-6f ? direction / len : glm::vec3(1, 0, 0);
    ++index;
    previous = current;
    current = Waypoint();
}

// With 10 swings and fading, waypoint 0 has full strength and waypoint 5 half. Waypoint 10 is the
// rest position with or without fading, so a shake ends where it began.
glm::vec3 TweenManager::ShakePath::Waypoint() const {
    if (index >= count) return glm::vec3(0.0f);
    const float fade =
        fadeOut ? 1.0f - static_cast<float>(index) / static_cast<float>(count) : 1.0f;
    return direction * strength * fade;
}

// The path keeps its own copy of the generator and computes its points as they are reached,
// without storing a list. Walking a second copy to the end moves the shared generator on by the
// full path, so later random numbers do not depend on when or whether this shake finishes.
void TweenManager::BeginShakePath(Record& r, const glm::vec3& strength, int vibrato,
                                  float randomness, bool fadeOut, bool planar) {
    ShakePath& path = r.path;
    path.random = m_Random;
    path.strength = strength;
    path.randomness = randomness;
    // At least one swing, since Waypoint() divides by the count.
    path.count = std::max(1, vibrato);
    path.fadeOut = fadeOut;
    path.planar = planar;
    path.Begin();
    // The game's source draws the whole path now, as a list made up front would.
    ShakePath end = path;
    while (end.index < end.count)
        end.Step();
    m_Random = end.random;
}

// Callers must have checked that the target is alive and the record is a shake: anything that is
// not Shake is read as a RectTransform.
glm::vec3 TweenManager::ShakenPosition(const Record& r) {
    const Component* target = r.target.Get();
    if (r.kind == Kind::Shake) return static_cast<const Transform*>(target)->LocalPosition();
    return glm::vec3(static_cast<const RectTransform*>(target)->m_AnchoredPosition, 0);
}

void TweenManager::SetShakenPosition(Record& r, glm::vec3 p) {
    Component* target = r.target.Get();
    if (r.kind == Kind::Shake) {
        static_cast<Transform*>(target)->SetLocalPosition(p);
    } else {
        static_cast<RectTransform*>(target)->m_AnchoredPosition = glm::vec2(p);
    }
}

// For a rest position of 10 shown at 10.3, an untouched target goes back to 10. If the game has
// set it to 12 since, 12 becomes the new rest position.
void TweenManager::BeginFrame() {
    for (Record& r : m_Records) {
        if (!r.used || r.killed || !r.wrote || !r.target) continue;
        if (r.kind != Kind::Shake && r.kind != Kind::ShakeAnchored) continue;
        // Moved between frames: that is where it shakes from now. Otherwise the frame's
        // followers and moves see, and go on from, the place without the shake.
        if (ShakenPosition(r) == r.written) {
            SetShakenPosition(r, r.from);
        } else {
            r.from = ShakenPosition(r);
        }
    }
}

void TweenManager::TakeOverShake(const Component& target, Kind kind) {
    // Two shakes of one target would each take the other's offset for a move and drift away:
    // the old one ends, its offset taken off.
    for (std::uint32_t i = 0; i < m_Records.size(); ++i) {
        Record& r = m_Records[i];
        if (!r.used || r.killed || r.kind != kind || r.target.Identity() != &target) continue;
        if (r.wrote && r.target && ShakenPosition(r) == r.written) SetShakenPosition(r, r.from);
        Free(i);
    }
}

TweenHandle TweenManager::ShakePosition(Transform& t, float duration, const glm::vec3& strength,
                                        int vibrato, float randomness, bool snapping,
                                        bool fadeOut) {
    // Has to run before the position is read below, or the old shake's offset would be taken as
    // part of the rest position.
    TakeOverShake(t, Kind::Shake);
    TweenHandle h = Make(t, Kind::Shake, duration);
    Record& r = m_Records[h.m_Slot];
    BeginShakePath(r, strength, vibrato, randomness, fadeOut, false);
    r.from = t.LocalPosition();
    r.snapping = snapping;
    // Apply() moves shakes by linear progress and ignores the eased value, so a later SetEase()
    // does not alter them.
    r.ease = Ease::Linear;
    return h;
}

TweenHandle TweenManager::MoveAnchored(RectTransform& rt, const glm::vec2& to, float duration) {
    return Make(rt, Kind::MoveAnchored, duration, glm::vec3(rt.m_AnchoredPosition, 0),
                glm::vec3(to, 0));
}

TweenHandle TweenManager::ShakeAnchored(RectTransform& rt, float duration,
                                        const glm::vec2& strength, int vibrato, float randomness,
                                        bool snapping, bool fadeOut) {
    TakeOverShake(rt, Kind::ShakeAnchored);
    TweenHandle h = Make(rt, Kind::ShakeAnchored, duration);
    Record& r = m_Records[h.m_Slot];
    // The planar flag keeps the swings in x and y, the only coordinates an anchored position has.
    BeginShakePath(r, glm::vec3(strength, 0), vibrato, randomness, fadeOut, true);
    r.from = glm::vec3(rt.m_AnchoredPosition, 0);
    r.snapping = snapping;
    r.ease = Ease::Linear;
    return h;
}

// The owner is never written to; it only bounds the tween's life, which ends without a callback
// once the owner is gone.
TweenHandle TweenManager::Value(Component& owner, float from, float to, float duration,
                                std::function<void(float)> apply) {
    TweenHandle h = Make(owner, Kind::Value, duration);
    Record& r = m_Records[h.m_Slot];
    r.from = glm::vec3(from, 0, 0);
    r.to = glm::vec3(to, 0, 0);
    r.apply = std::move(apply);
    return h;
}

// `eased` drives the ordinary kinds and `linear` the shakes. A dead target makes this do nothing.
void TweenManager::Apply(Record& r, float eased, float linear) {
    Component* target = r.target.Get();
    if (!target) return;
    // Not clamped, so Back curves overshoot as intended: from 0 to 10 with a factor of 1.1 gives
    // 11.
    auto lerp = [&](const glm::vec3& a, const glm::vec3& b) { return a + (b - a) * eased; };
    switch (r.kind) {
        case Kind::Move:
            static_cast<Transform*>(target)->SetPosition(lerp(r.from, r.to));
            break;
        case Kind::MoveX: {
            auto* t = static_cast<Transform*>(target);
            glm::vec3 p = t->Position();
            p.x = lerp(r.from, r.to).x;
            t->SetPosition(p);
            break;
        }
        case Kind::MoveLocalAxis: {
            auto* t = static_cast<Transform*>(target);
            glm::vec3 p = t->LocalPosition();
            p[r.axis] = lerp(r.from, r.to).x;
            t->SetLocalPosition(p);
            break;
        }
        case Kind::MoveLocal:
            static_cast<Transform*>(target)->SetLocalPosition(lerp(r.from, r.to));
            break;
        case Kind::Rotate:
        // From a factor of 1 upwards the goal is used as it is, so the end is exact and a curve
        // that overshoots holds at the goal here.
        case Kind::RotateLocal: {
            // slerp takes the shorter arc between the two rotations.
            glm::quat q = eased >= 1.0f ? r.qto : glm::slerp(r.qfrom, r.qto, eased);
            auto* t = static_cast<Transform*>(target);
            if (r.kind == Kind::Rotate) {
                t->SetRotation(q);
            } else {
                t->SetLocalRotation(q);
            }
            break;
        }
        case Kind::Scale:
            static_cast<Transform*>(target)->SetLocalScale(lerp(r.from, r.to));
            break;
        case Kind::Shake:
        case Kind::ShakeAnchored: {
            // Time only runs forward, so the path is walked on to the segment reached.
            ShakePath& path = r.path;
            // The segments join rest, the waypoints and rest again, one more than there are
            // swings. With 3 swings there are 4 segments: progress 0.375 gives x = 1.5, so segment
            // 1, halfway from waypoint 0 to waypoint 1.
            const int segments = path.count + 1;
            const float x = linear * static_cast<float>(segments);
            // Full progress gives x = 4 in that example, one past the last segment, hence the
            // limit.
            const int i = std::min(static_cast<int>(x), segments - 1);
            while (path.index < i)
                path.Step();
            const glm::vec3 a = i == 0 ? glm::vec3(0.0f) : path.previous;
            const glm::vec3 b = path.current;
            glm::vec3 offset =
                linear >= 1.0f ? glm::vec3(0.0f) : a + (b - a) * (x - static_cast<float>(i));
            // Around wherever the frame left it: BeginFrame took the last offset off, and the
            // frame's other tweens and the game have moved it since.
            r.from = ShakenPosition(r);
            glm::vec3 p = r.from + offset;
            // The whole position is rounded, not the offset alone: rest 10.4 with offset 0.3 shows
            // at 11.
            if (r.snapping) p = glm::round(p);
            SetShakenPosition(r, p);
            // Read back instead of copying `p`, because BeginFrame() compares for exact equality
            // and the target may store something slightly different, such as an anchored position
            // without z.
            r.written = ShakenPosition(r);
            r.wrote = true;
            break;
        }
        case Kind::MoveAnchored:
            static_cast<RectTransform*>(target)->m_AnchoredPosition = glm::vec2(lerp(r.from, r.to));
            break;
        case Kind::Value:
            if (r.apply) r.apply(r.from.x + (r.to.x - r.from.x) * eased);
            break;
    }
}

// `shakes` selects which of Update()'s two passes is running; a record that belongs to the other
// pass is left alone, so its time is not counted twice.
void TweenManager::Advance(std::uint32_t slot, bool shakes, float deltaTime,
                           float unscaledDeltaTime) {
    Record& r = m_Records[slot];
    if (!r.used || r.killed) return;
    if ((r.kind == Kind::Shake || r.kind == Kind::ShakeAnchored) != shakes) return;
    if (!r.target) {
        // The target is gone, so the tween ends without its callback.
        Free(slot);
        return;
    }
    r.elapsed += r.unscaled ? unscaledDeltaTime : deltaTime;
    // `elapsed` includes the delay. With a delay of 0.5, a duration of 2 and 1.5 elapsed, progress
    // is 0.5; time past the delay within one frame is not lost.
    if (r.elapsed < r.delay) return;
    const float linear =
        r.duration > 0.0f ? std::min(1.0f, (r.elapsed - r.delay) / r.duration) : 1.0f;
    Apply(r, Evaluate(r.ease, linear), linear);
    if (linear >= 1.0f) {
        // The callback may make tweens (the vector may grow) or kill others.
        auto callback = std::move(m_Records[slot].onComplete);
        // Freed before the callback runs, so inside it the handle is already inactive.
        Free(slot);
        if (callback) callback();
    }
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // Taken once, so records that callbacks append during the passes are first advanced by the
    // next update.
    const std::size_t count = m_Records.size();
    // Shakes last: they lay their offset over where the other tweens put their targets.
    for (std::uint32_t i = 0; i < count; ++i)
        Advance(i, false, deltaTime, unscaledDeltaTime);
    for (std::uint32_t i = 0; i < count; ++i)
        Advance(i, true, deltaTime, unscaledDeltaTime);
    // Apart from Clear(), this is the only place where slots return to the free list. Clearing
    // `used` keeps a slot from being listed twice.
    for (std::uint32_t i = 0; i < m_Records.size(); ++i) {
        Record& r = m_Records[i];
        if (r.used && r.killed) {
            r.used = false;
            r.killed = false;
            m_FreeSlots.push_back(i);
        }
    }
}

// Targets stay at their present values and no completion callbacks run.
void TweenManager::KillTweensOf(const Component& target) {
    for (std::uint32_t i = 0; i < m_Records.size(); ++i) {
        Record& r = m_Records[i];
        if (r.used && !r.killed && r.target.Identity() == &target) Free(i);
    }
}

// A tween still waiting out its delay counts too.
bool TweenManager::IsTweening(const Component& target) const {
    for (const Record& r : m_Records)
        if (r.used && !r.killed && r.target.Identity() == &target) return true;
    return false;
}

// The records stay in the vector because they hold the generations. Emptying it would restart
// those, and an old handle could then match a new tween.
void TweenManager::Clear() {
    for (std::uint32_t i = 0; i < m_Records.size(); ++i)
        Free(i);
    for (std::uint32_t i = 0; i < m_Records.size(); ++i) {
        Record& r = m_Records[i];
        if (r.used && r.killed) {
            r.used = false;
            r.killed = false;
            m_FreeSlots.push_back(i);
        }
    }
}

std::size_t TweenManager::ActiveCount() const {
    return m_Active;
}

}  // namespace engine
