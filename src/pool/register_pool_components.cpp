/*
 * Makes the pool component known to the registry by type.
 */
#include "pool/register_pool_components.h"

#include "pool/pool_script.h"

namespace game {

void RegisterPoolComponents(engine::ComponentRegistry& registry) {
    registry.Add<PoolScript>();
}

}  // namespace game
