#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "pool/spawn_details.h"

namespace game {

/// Named pools of ready-made, inactive copies, so short-lived objects are not made and destroyed
/// over and over. A copy is in use while it is active in the hierarchy and free otherwise: take
/// one with GetPooledObject, activate it, give it back by deactivating it.
class PoolScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PoolScript";
    static void Describe(engine::TypeBuilder<PoolScript>& t);

    void OnCreate() override;

    /// A free copy (inactive; the caller activates it) from the first pool whose template is
    /// named exactly `name`. The pool grows by one copy when all are in use. Null, with an
    /// error logged, when no pool has that name.
    engine::GameObject* GetPooledObject(std::string_view name);

    const std::vector<SpawnDetails>& Pools() const { return SpawnDetailsList; }

private:
    void InitializePool(SpawnDetails& details);
    engine::GameObject* AddCopy(SpawnDetails& details);

    std::vector<SpawnDetails> SpawnDetailsList;
};

}  // namespace game
