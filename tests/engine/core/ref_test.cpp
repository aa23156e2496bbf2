// Following a Ref that is empty is a fault caught where it happens (in debug builds) instead of
// a read through null.

#include "engine/core/ref.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

struct Target {
    std::shared_ptr<LifeToken> token = std::make_shared<LifeToken>();
    const std::shared_ptr<LifeToken>& LifeTokenPtr() const { return token; }
    int value = 7;
};

TEST(RefDeathTest, FollowingAnEmptyOrStaleRefStopsTheProgram) {
#ifdef NDEBUG
    GTEST_SKIP() << "invariant checks are compiled out of release builds";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Target target;
    const Ref<Target> stale(&target);
    target.token->alive = false;
    const Ref<Target> empty;
    const char* said = "invariant broken: followed a Ref that is empty or whose target is gone";
    EXPECT_DEATH((void)empty->value, said);
    EXPECT_DEATH((void)(*empty).value, said);
    EXPECT_DEATH((void)stale->value, said);
}

}  // namespace
}  // namespace engine
