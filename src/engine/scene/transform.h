#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class Transform;

/// Transforms that changed since the list was last cleared, each listed once, in the order of
/// their first change. A change is a possible move of the world placement (its own, an
/// ancestor's, a re-parent) or a new layer of its object. A system that mirrors the scene (the
/// physics world) watches the transforms it follows with one, so that a level's hundreds of
/// still ones cost it nothing per step.
///
/// The owner stops every watch (WatchChanges(nullptr)) before the list goes; a destroyed
/// transform leaves the list by itself.
class TransformChangeList {
public:
    TransformChangeList() = default;
    TransformChangeList(const TransformChangeList&) = delete;
    TransformChangeList& operator=(const TransformChangeList&) = delete;

    const std::vector<Transform*>& Changed() const { return m_Changed; }
    /// Empties the list; its transforms are listed again at their next change.
    void Clear();
    /// Room for `count` transforms, so that listing them allocates nothing.
    void Reserve(std::size_t count) { m_Changed.reserve(count); }

private:
    friend class Transform;
    std::vector<Transform*> m_Changed;
};

/// Placement of a scene object: local position, rotation and scale relative to the parent, and
/// the derived world placement. Every object has exactly one, created with it.
class Transform : public Component {
public:
    static constexpr std::string_view kTypeName = "Transform";

    Transform() = default;
    /// Copies the local placement only: a copy has no parent and no children and is watched
    /// by no change list.
    Transform(const Transform& other);
    ~Transform() override;

    glm::vec3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const glm::quat& q);
    /// Degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    /// Both at once, the subtree marked moved once.
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    /// SetPosition then SetRotation, the same result with the parent's inverse worked out and
    /// the subtree marked moved once.
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    /// World Euler angles in degrees, each in [0, 360).
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// The world scale, ignoring skew from rotated non-uniform parents.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    const glm::mat4& LocalToWorldMatrix() const;
    const glm::mat4& WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    Transform* Parent() const { return m_Parent; }
    /// Moves this object under `parent` (null: to the scene root). With `keepWorldPlacement` the
    /// world position, rotation and scale stay; otherwise the local ones do.
    void SetParent(Transform* parent, bool keepWorldPlacement = true);
    std::size_t ChildCount() const { return m_Children.size(); }
    Transform* GetChild(std::size_t index) const { return m_Children[index]; }
    const std::vector<Transform*>& Children() const { return m_Children; }
    bool IsChildOf(const Transform& ancestor) const;

    /// Changes whenever this transform's world placement may have changed (its own or an
    /// ancestor's move); lets physics skip colliders that stayed put.
    std::uint64_t PoseVersion() const {
        NoteSeen();
        return m_PoseVersion;
    }
    /// Lists this transform in `list` at each change (see TransformChangeList) until another
    /// list or null is given; leaving a list takes it off that list.
    void WatchChanges(TransformChangeList* list);
    TransformChangeList* ChangeList() const { return m_ChangeList; }

private:
    friend class GameObject;
    friend class Scene;
    friend class TransformChangeList;

    void MarkDirty();
    /// Lists this transform in its change list, if it has one and is not listed yet.
    void NoteChange();
    /// Takes this transform off its change list, if it is on it.
    void Unlist();
    /// Someone read the pose version or the listing was undone: the next move must reach this
    /// transform again, and so every move above it.
    void NoteSeen() const;
    void UpdateWorld() const;
    /// The inverse of the world rotation, kept until the next move like the inverse matrix.
    const glm::quat& InverseRotation() const;
    void AttachTo(Transform* parent);
    void Detach();

    glm::vec3 m_LocalPosition{0.0f};
    glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;

    mutable glm::mat4 m_World{1.0f};
    mutable glm::quat m_WorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 m_WorldInverse{1.0f};
    mutable glm::quat m_WorldRotationInverse{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool m_Dirty = true;
    mutable bool m_InverseDirty = true;
    mutable bool m_RotationInverseDirty = true;
    /// Marked moved, with everything under it, and nothing under it read or unlisted since: a
    /// move above it has nothing to add here. A rig's parts move every frame and its root with
    /// every physics step, and each would otherwise mark the whole subtree again.
    mutable bool m_Fresh = false;
    std::uint64_t m_PoseVersion = 0;
    TransformChangeList* m_ChangeList = nullptr;
    bool m_ChangeListed = false;
};

}  // namespace engine
