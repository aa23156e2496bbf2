#include "engine/log/log.h"

int main() {
    engine::Log::Info("hoophop starting");
    return 0;
}
