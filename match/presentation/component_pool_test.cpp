#include "match/presentation/component_pool.h"

#include <gtest/gtest.h>

#include "engine/loop/loop.h"

namespace {

class Effect : public engine::Component {
public:
    int wakes = 0;
    void Awake() override { ++wakes; }
};

class ComponentPoolTest : public ::testing::Test {
protected:
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::GameObject& holder = engine::GameObject::Create("Pools");
    ComponentPool<Effect> pool{&holder.transform(), [](engine::Transform* parent) -> engine::GameObject& {
                                   auto& object = engine::GameObject::Create("Effect", parent);
                                   object.AddComponent<Effect>();
                                   return object;
                               }};
};

TEST_F(ComponentPoolTest, PreloadingBuildsOneIdleInstancePerFrame) {
    struct Host : engine::Component {};
    pool.PreloadAsync(holder.AddComponent<Host>(), 3);
    EXPECT_EQ(pool.IdleCount(), 1u);  // the first inside the call
    loop.RunFrames(5, 1.0f / 60);
    EXPECT_EQ(pool.IdleCount(), 3u);
    Effect& e = pool.Rent();
    EXPECT_TRUE(e.gameObject().activeSelf());
    EXPECT_EQ(&e.transform().parent()->gameObject(), &holder);
    EXPECT_EQ(pool.CreatedCount(), 3u);
}

TEST_F(ComponentPoolTest, AnInstanceReturnedTwiceIsQueuedOnceAndNeverHandedOutTwice) {
    Effect& a = pool.Rent();
    pool.Return(a);
    engine::LogCapture log;
    pool.Return(a);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "already in its pool"));
    EXPECT_EQ(pool.IdleCount(), 1u);
    Effect& first = pool.Rent();
    Effect& second = pool.Rent();
    EXPECT_EQ(&first, &a);
    EXPECT_NE(&second, &a);
    EXPECT_FALSE(pool.IsQueued(first));
}

TEST_F(ComponentPoolTest, ADestroyedIdleInstanceIsSkipped) {
    Effect& a = pool.Rent();
    pool.Return(a);
    engine::Destroy(&a.gameObject());
    loop.Frame(1.0f / 60);
    Effect& b = pool.Rent();
    EXPECT_EQ(pool.CreatedCount(), 2u);
    EXPECT_EQ(b.wakes, 1);
}

}  // namespace
