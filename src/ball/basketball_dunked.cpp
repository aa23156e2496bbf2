/*
 * Pushes a ball down and lets it bounce once, with m_FirstHit carrying the state between the two
 * steps: Dunked() sets it, and the next collision clears it and pushes the ball up and back.
 * OnCreate has to find the body first; without one the flag still changes but neither push
 * happens.
 */
#include "ball/basketball_dunked.h"

#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace game {

void BasketballDunked::Describe(engine::TypeBuilder<BasketballDunked>& t) {
    t.Field("m_FirstHit", &BasketballDunked::m_FirstHit)
        .Field("m_JumpPower", &BasketballDunked::m_JumpPower)
        .Field("m_InitialForce", &BasketballDunked::m_InitialForce)
        .Validate([](const BasketballDunked& ball) {
            std::vector<std::string> problems;
            if (!ball.GetGameObject().GetComponent<engine::Rigidbody>())
                problems.emplace_back("a hoop's falling ball needs a Rigidbody on its own object");
            return problems;
        });
}

void BasketballDunked::OnCreate() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
}

void BasketballDunked::Dunked() {
    m_FirstHit = true;
    if (engine::Rigidbody* body = m_Rigidbody.Get())
        body->AddForce(glm::vec3(0.0f, -1.0f, 0.0f) * m_InitialForce);
}

void BasketballDunked::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (!m_FirstHit) return;
    m_FirstHit = false;
    // An m_JumpPower of 300 gives (0, 300, -300), equal parts up and backward.
    if (engine::Rigidbody* body = m_Rigidbody.Get())
        body->AddForce({0.0f, m_JumpPower, -m_JumpPower});
}

}  // namespace game
