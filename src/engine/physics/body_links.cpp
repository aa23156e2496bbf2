/*
 * Links run both ways, from a collider to its Rigidbody and back through the shape list, and each
 * call here updates both sides together; Follow alone sets a one-way pointer.
 */
#include "engine/physics/body_links.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void BodyLinks::Join(Rigidbody& rb, Collider& c) {
    Leave(c);
    c.m_Link.bodies.m_Joined = &rb;
    rb.m_Link.bodies.m_Shapes.push_back(&c);
}

void BodyLinks::Leave(Collider& c) {
    Rigidbody* rb = c.m_Link.bodies.m_Joined;
    if (!rb) return;
    auto& shapes = rb->m_Link.bodies.m_Shapes;
    if (auto it = std::find(shapes.begin(), shapes.end(), &c); it != shapes.end()) shapes.erase(it);
    c.m_Link.bodies.m_Joined = nullptr;
}

void BodyLinks::LeaveAll(Rigidbody& rb) {
    // Calling Leave here would erase from the list while this loop walks it.
    for (Collider* c : rb.m_Link.bodies.m_Shapes)
        c->m_Link.bodies.m_Joined = nullptr;
    rb.m_Link.bodies.m_Shapes.clear();
}

void BodyLinks::Follow(Collider& c, Rigidbody* owner) {
    c.m_Link.bodies.m_Owner = owner;
}

}  // namespace engine
