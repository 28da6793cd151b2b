#include <gtest/gtest.h>

#include "engine/loop/loop.h"
#include "match/flow/state_manager.h"
#include "match/presentation/pool_manager.h"

namespace {

using S = StateManager;

engine::GameObject& EffectTemplate(engine::Transform* parent) {
    auto& object = engine::GameObject::Create("Effect", parent);
    object.AddComponent<engine::ParticleSystem>();
    object.AddComponent<ParticleForPool>();
    return object;
}

engine::GameObject& SnowballTemplate(engine::Transform* parent) {
    auto& object = engine::GameObject::Create("SnowBall", parent);
    object.AddComponent<SnowBall>();
    return object;
}

engine::GameObject& TrailTemplate(engine::Transform* parent) {
    auto& object = engine::GameObject::Create("Trail", parent);
    object.AddComponent<engine::TrailRenderer>();
    object.AddComponent<TrailForPool>();
    return object;
}

class PooledEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        S::ResetForTests();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        auto& object = engine::GameObject::Create("PoolManager");
        object.SetActive(false);  // the templates are authored before it wakes
        auto& pools = object.AddComponent<PoolManager>();
        pools.snowballCrashEffectTemplate = pools.blowEffectTemplate = pools.knockOutEffectTemplate = EffectTemplate;
        pools.wheelTrailTemplate = TrailTemplate;
        pools.snowballTemplate = SnowballTemplate;
        object.SetActive(true);
        loop.RunFrames(8, 1.0f / 60);  // preloading, one per frame
        for (auto* s : {&S::Title, &S::Matching, &S::CountDown}) S::Instance().ShiftTo(*s);
    }
    void TearDown() override { S::ResetForTests(); }

    PoolManager& Pools() { return PoolManager::Instance(); }

    engine::Scene scene;
    engine::Loop loop{scene};
};

TEST_F(PooledEffectsTest, ThePoolsHoldTheirPreloadForOnePlayer) {
    EXPECT_EQ(Pools().snowballPool->IdleCount(), 5u);
    EXPECT_EQ(Pools().crashEffectPool->IdleCount(), 5u);
    EXPECT_EQ(Pools().blowEffectPool->IdleCount(), 3u);
    EXPECT_EQ(Pools().knockOutEffectPool->IdleCount(), 1u);
    EXPECT_EQ(Pools().wheelTrailPool->IdleCount(), 6u);
}

TEST_F(PooledEffectsTest, ABlowEffectFollowsItsTargetForItsTimeThenGoesBack) {
    auto& body = engine::GameObject::Create("Body");
    auto& pool = *Pools().blowEffectPool;
    ParticleForPool& effect = pool.Rent();
    effect.Play(1.6f, &pool, &body.transform());
    body.transform().SetPosition({3, 1, 0});
    loop.RunFrames(60, 1.0f / 60);
    EXPECT_NEAR(effect.transform().position().x, 3.0f, 1e-4);
    EXPECT_TRUE(effect.IsInUse());
    loop.RunFrames(40, 1.0f / 60);  // past 1.6 s
    EXPECT_FALSE(effect.IsInUse());
    EXPECT_FALSE(effect.gameObject().activeSelf());
}

TEST_F(PooledEffectsTest, TheTitleSendsPlayingEffectsBackOnceAndNeverHandsOneOutTwice) {
    auto& pool = *Pools().crashEffectPool;
    ParticleForPool& playing = pool.Rent();
    playing.Play(10.0f, &pool);
    ParticleForPool& done = pool.Rent();
    done.Play(0.0f, &pool);
    loop.RunFrames(2, 1.0f / 60);
    EXPECT_FALSE(done.IsInUse());
    engine::LogCapture log;
    for (auto* s : {&S::Game, &S::Success, &S::Result, &S::Back}) S::Instance().ShiftTo(*s);  // Back leads to Title
    EXPECT_FALSE(playing.IsInUse());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);  // the one already back was not returned again
    EXPECT_EQ(pool.IdleCount(), 5u);
}

TEST_F(PooledEffectsTest, RentedTrailsShowNothingUntilTheMatchBeginsAndGoBackWhenTheResultCloses) {
    auto& pool = *Pools().wheelTrailPool;
    auto& wheel = engine::GameObject::Create("Wheel");
    TrailForPool& trail = pool.Rent();
    trail.Init(0.0f, &wheel.transform(), &pool);
    EXPECT_EQ(trail.time(), 0.0f);
    S::Instance().ShiftTo(S::Game);
    EXPECT_EQ(trail.time(), 5.0f);
    wheel.transform().SetPosition({0, 0, 2});
    loop.Frame(1.0f / 60);
    EXPECT_NEAR(trail.transform().position().z, 2.0f, 1e-5);
    for (auto* s : {&S::Success, &S::Result, &S::Back}) S::Instance().ShiftTo(*s);
    EXPECT_FALSE(trail.IsInUse());
    EXPECT_EQ(trail.time(), 0.0f);
}

TEST_F(PooledEffectsTest, ACastOffTrailStaysWhereItIsAndGoesBackAfterItsTime) {
    auto& pool = *Pools().wheelTrailPool;
    auto& wheel = engine::GameObject::Create("Wheel");
    TrailForPool& trail = pool.Rent();
    trail.Init(5.0f, &wheel.transform(), &pool);
    loop.Frame(1.0f / 60);
    trail.CastOffTrail(0.5f);
    wheel.transform().SetPosition({9, 0, 0});
    loop.RunFrames(20, 1.0f / 60);
    EXPECT_NEAR(trail.transform().position().x, 0.0f, 1e-5);
    EXPECT_TRUE(trail.IsInUse());
    loop.RunFrames(20, 1.0f / 60);
    EXPECT_FALSE(trail.IsInUse());
}

}  // namespace
