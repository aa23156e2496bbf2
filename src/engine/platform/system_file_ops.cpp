/*
 * Hands out one FileOps shared process-wide, built on first use.
 */
#include "engine/platform/file_ops.h"

namespace engine::platform {

FileOps& FileOps::System() {
    static FileOps ops;
    return ops;
}

}  // namespace engine::platform
