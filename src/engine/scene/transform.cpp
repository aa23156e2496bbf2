#include "engine/scene/transform.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/invariant.h"
#include "engine/scene/euler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {
// a * b for two placements (last rows 0, 0, 0, 1), each column summed in the order glm's product
// sums it, so the result is that product's to the bit; the terms it leaves out are zeros.
glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 out(0.0f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 column =
            glm::vec3(a[0]) * b[i][0] + glm::vec3(a[1]) * b[i][1] + glm::vec3(a[2]) * b[i][2];
        out[i] = i < 3 ? glm::vec4(column, 0.0f) : glm::vec4(column + glm::vec3(a[3]), 1.0f);
    }
    return out;
}

std::uint64_t NextPoseVersion() {
    // Shared with scenes built on other threads (a reload's check), and only ever compared for
    // equality, so the order between threads does not matter.
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

void TransformChangeList::Clear() {
    for (Transform* t : m_Changed) {
        t->m_ChangeListed = false;
        t->NoteSeen();
    }
    m_Changed.clear();
}

// Takes only the local placement besides the base part; parent, children and change list stay with
// `other`.
Transform::Transform(const Transform& other)
    : Component(other),
      m_LocalPosition(other.m_LocalPosition),
      m_LocalRotation(other.m_LocalRotation),
      m_LocalScale(other.m_LocalScale) {}

Transform::~Transform() {
    // Not WatchChanges: the objects above may be gone already while a scene is torn down.
    Unlist();
    m_ChangeList = nullptr;
}

void Transform::Unlist() {
    if (!m_ChangeListed) return;
    auto& listed = m_ChangeList->m_Changed;
    listed.erase(std::find(listed.begin(), listed.end(), this));
    m_ChangeListed = false;
}

void Transform::WatchChanges(TransformChangeList* list) {
    if (list == m_ChangeList) return;
    NoteSeen();
    Unlist();
    m_ChangeList = list;
}

void Transform::NoteChange() {
    if (!m_ChangeList || m_ChangeListed) return;
    m_ChangeListed = true;
    m_ChangeList->m_Changed.push_back(this);
}

void Transform::NoteSeen() const {
    // A fresh transform's subtree is all fresh, so the walk up ends at the first stale one.
    for (const Transform* t = this; t && t->m_Fresh; t = t->m_Parent)
        t->m_Fresh = false;
}

void Transform::MarkDirty() {
    m_Dirty = true;
    m_PoseVersion = NextPoseVersion();
    NoteChange();
    // A dirty child's subtree is all dirty (a clean transform has clean parents); a fresh one
    // has been marked since anyone looked.
    for (Transform* child : m_Children)
        if (!child->m_Dirty || !child->m_Fresh) child->MarkDirty();
    m_Fresh = true;
}

void Transform::UpdateWorld() const {
    if (!m_Dirty) return;
    // Translation * rotation * scale written out: the same numbers the three matrices multiplied
    // give, without the products by their zeros and ones. Every pose written back by physics
    // and every animated part passes through here.
    const glm::mat3 r = glm::mat3_cast(m_LocalRotation);
    glm::mat4 local(0.0f);
    for (int i = 0; i < 3; ++i)
        local[i] = glm::vec4(r[i] * m_LocalScale[i], 0.0f);
    local[3] = glm::vec4(m_LocalPosition, 1.0f);
    if (m_Parent) {
        m_World = AffineProduct(m_Parent->LocalToWorldMatrix(), local);
        m_WorldRotation = glm::normalize(m_Parent->Rotation() * m_LocalRotation);
    } else {
        m_World = local;
        m_WorldRotation = m_LocalRotation;
    }
    m_Dirty = false;
    m_InverseDirty = true;
    m_RotationInverseDirty = true;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_LocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    m_LocalRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    m_LocalPosition = p;
    m_LocalRotation = glm::normalize(q);
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(m_LocalRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

void Transform::SetLocalScale(const glm::vec3& s) {
    m_LocalScale = s;
    MarkDirty();
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return m_World;
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    // Kept until the next move: the pieces of a broken model written back each step all need
    // their shared parent's.
    UpdateWorld();
    if (m_InverseDirty) {
        m_WorldInverse = glm::inverse(m_World);
        m_InverseDirty = false;
    }
    return m_WorldInverse;
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    if (m_Parent) {
        // With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as (14 - 10) /
        // 2 = 2.
        SetLocalPosition(glm::vec3(m_Parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f)));
    } else {
        SetLocalPosition(p);
    }
}

glm::quat Transform::Rotation() const {
    UpdateWorld();
    return m_WorldRotation;
}

const glm::quat& Transform::InverseRotation() const {
    UpdateWorld();
    if (m_RotationInverseDirty) {
        m_WorldRotationInverse = glm::inverse(m_WorldRotation);
        m_RotationInverseDirty = false;
    }
    return m_WorldRotationInverse;
}

void Transform::SetRotation(const glm::quat& q) {
    if (m_Parent) {
        SetLocalRotation(m_Parent->InverseRotation() * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (m_Parent) {
        m_LocalPosition = glm::vec3(m_Parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f));
        m_LocalRotation = glm::normalize(m_Parent->InverseRotation() * q);
    } else {
        m_LocalPosition = p;
        m_LocalRotation = glm::normalize(q);
    }
    MarkDirty();
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    // Multiplied axis by axis with rotations ignored, and climbs to the root on each call, as
    // nothing is cached.
    return m_Parent ? m_Parent->LossyScale() * m_LocalScale : m_LocalScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

// A transform counts as its own child here, which lets SetParent refuse to put one under itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::AttachTo(Transform* parent) {
    HOOP_INVARIANT(!m_Parent, "a transform attached while it still has a parent");
    HOOP_INVARIANT(!parent || &parent->GetGameObject().GetScene() == &GetGameObject().GetScene(),
                   "a transform attached to a parent in another scene");
    m_Parent = parent;
    if (parent) parent->m_Children.push_back(this);
    GetGameObject().GetScene().NoteHierarchyChange();
    MarkDirty();
}

void Transform::Detach() {
    if (m_Parent) {
        auto& siblings = m_Parent->m_Children;
        HOOP_INVARIANT(std::count(siblings.begin(), siblings.end(), this) == 1,
                       "a transform is not once among its parent's children");
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_Parent = nullptr;
        GetGameObject().GetScene().NoteHierarchyChange();
    }
}

void Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
    if (parent == m_Parent) return;
    // A parent inside our own subtree would make a cycle.
    if (parent && parent->IsChildOf(*this)) return;
    GameObject& self = GetGameObject();
    // Read before the links change, as afterwards these would be derived from the new parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();

    const bool wasRoot = m_Parent == nullptr;
    Detach();
    if (wasRoot) self.GetScene().RemoveRoot(self);
    AttachTo(parent);
    if (!parent) self.GetScene().AddRoot(self);

    if (keepWorldPlacement) {
        if (parent) {
            m_LocalPosition = glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(worldPos, 1.0f));
            m_LocalRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            const glm::vec3 ps = parent->LossyScale();
            // A world scale of 6 under a parent scale of 2 gives 3; an axis the parent flattens to
            // 0 gets 0 instead of a division by zero.
            m_LocalScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f,
                                     ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                                     ps.z != 0 ? worldScale.z / ps.z : 0.0f);
        } else {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
        MarkDirty();
    }
    // Called last, once links, root list and placement are settled.
    self.ParentChanged();
}

}  // namespace engine
