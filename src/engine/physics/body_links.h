#pragma once

#include <vector>

#include "engine/physics/bullet_memory.h"

namespace engine {

class Collider;
class Rigidbody;

/// A collider's side of its links to Rigidbodies; only BodyLinks writes it.
class ColliderLinks {
public:
    /// The Rigidbody on the same object whose body carries this collider's shape; null when the
    /// collider has a body of its own or none.
    Rigidbody* JoinedTo() const { return m_Joined; }
    /// The Rigidbody on an ancestor (or on the same object, for a trigger beside solid shapes)
    /// that this collider's own body follows: contacts reach it too. Null for a static body.
    Rigidbody* Owner() const { return m_Owner; }

private:
    friend class BodyLinks;
    Rigidbody* m_Joined = nullptr;
    Rigidbody* m_Owner = nullptr;
};

/// A Rigidbody's side of its links to colliders; only BodyLinks writes it.
class RigidbodyLinks {
public:
    /// The colliders whose shapes make the body, in component order (from the physics pool: a
    /// piece that first gets its body mid-race allocates nothing).
    using ShapeList = std::vector<Collider*, physics::PoolAllocator<Collider*>>;
    const ShapeList& Shapes() const { return m_Shapes; }

private:
    friend class BodyLinks;
    ShapeList m_Shapes;
};

/// Makes and breaks the links between colliders and Rigidbodies, both ways at once, so a
/// Rigidbody's shapes and each shape's JoinedTo always agree. The physics system calls it as it
/// builds and releases bodies; no other code writes the links.
class BodyLinks {
public:
    /// `c` becomes the last shape of `rb`'s body; it leaves any body it was a shape of.
    static void Join(Rigidbody& rb, Collider& c);
    /// `c` is a shape of no Rigidbody's body.
    static void Leave(Collider& c);
    /// Every shape of `rb`'s body leaves it.
    static void LeaveAll(Rigidbody& rb);
    /// `c`'s own body follows `owner` (null: it follows nothing). A Rigidbody's followers are
    /// found from the system's list of colliders with bodies of their own.
    static void Follow(Collider& c, Rigidbody* owner);
};

}  // namespace engine
