/*
 * Tests a skin's trails, colours and silhouette in the real game scene. Most tests mount skins on
 * bodies, walk the state manager through a match and then invoke the body's events by hand in
 * place of real blows, landings and knock-outs. They keep raw pointers to the trails, so they can
 * follow them after the model has let them go. Trails come from one shared pool, so several tests
 * check that a trail released by one model is not disturbed by it later.
 */
#include "match/actors/model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/prefabs/character_prefabs.h"
#include "game/prefabs/skin_prefabs.h"
#include "game/testing/game_scene_fixture.h"
#include "match/flow/state_manager.h"

namespace {

using S = StateManager;
constexpr float kFrame = 1.0f / 60;

// The real scene at the title, with skins mounted on plain bodies as a character's controller mounts them.
class ModelTest : public GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The state paths walked by the tests begin from the title.
        ASSERT_TRUE(WaitForState(S::Title));
    }

    // Makes a fresh copy of the named skin on each call; an unknown name throws, which fails the
    // test with that name instead of going on without a model.
    static Model& Skin(const char* name) {
        for (const auto& skin : SkinPrefabs::All()) {
            if (skin.name == name)
                return *engine::Instantiate(skin.prefab, nullptr).GetComponent<Model>();
        }
        throw std::invalid_argument(name);
    }
    static Model& Mounted(const char* body, const engine::Vector3& at, const char* skin = "Snowman") {
        auto& object = CharacterPrefabs::Character(nullptr, body);
        // The body is placed before the skin is mounted, and the skin keeps its local placement,
        // so it turns up at the body's position.
        object.transform().SetPosition(at);
        Model& model = Skin(skin);
        model.RegisterController(*object.GetComponent<BallHolderController>());
        return model;
    }
    static BallHolderController& Body(Model& model) { return *model.controller; }
    // A copy of the list as it is now; the model's own list changes with each blow, knock-out or
    // result screen.
    static std::vector<TrailForPool*> Held(const Model& model) {
        std::vector<TrailForPool*> held;
        for (const auto& trail : model.Trails())
            held.push_back(trail.Get());
        return held;
    }
    // Visits each state in turn, because the trails depend on the start and end events of the
    // states passed through, not just on the last one.
    static void Walk(std::initializer_list<S::State*> path) {
        for (S::State* s : path)
            S::Instance().ShiftTo(*s);
    }
};

TEST_F(ModelTest, TrailsAreRentedAtTheCountdownFollowTheWheelsAndDrawOnceTheMatchBegins) {
    Model& model = Mounted("Body", engine::Vector3(2, 0, 1));
    EXPECT_EQ(model.transform().parent(), &Body(model).transform());
    EXPECT_EQ(model.transform().position(), engine::Vector3(2, 0, 1));  // its local placement kept
    EXPECT_TRUE(model.Trails().empty());
    Walk({&S::Matching, &S::CountDown});
    ASSERT_EQ(model.Trails().size(), model.trailAnchors.size());
    // Trails are rented in the order of the anchors, so the same index pairs a trail with its
    // wheel.
    for (size_t i = 0; i < model.Trails().size(); ++i) {
        EXPECT_TRUE(model.Trails()[i]->IsInUse());
        EXPECT_FLOAT_EQ(model.Trails()[i]->time(), 0) << "nothing drawn before the match";
        EXPECT_FLOAT_EQ(model.Trails()[i]->startWidth(), model.trailWidth);
        EXPECT_EQ(model.Trails()[i]->transform().position(), model.trailAnchors[i]->position());
    }
    Walk({&S::Game});
    for (TrailForPool* trail : Held(model))
        EXPECT_FLOAT_EQ(trail->time(), TrailForPool::kMatchTrailSeconds);
    model.transform().parent()->SetPosition(engine::Vector3(-4, 0, 3));
    // One frame lets the trails catch up with the anchors that have just moved.
    loop.Frame(kFrame);
    for (size_t i = 0; i < model.Trails().size(); ++i) {
        EXPECT_EQ(model.Trails()[i]->transform().position(), model.trailAnchors[i]->position());
    }
}

TEST_F(ModelTest, ABlownBodyLeavesItsTrailsBehindToFadeAndItsNewTrailsDrawAgainAfterLanding) {
    Model& model = Mounted("Body", engine::Vector3(0));
    Walk({&S::Matching, &S::CountDown, &S::Game});
    const std::vector<TrailForPool*> left = Held(model);
    std::vector<engine::Vector3> where;
    for (TrailForPool* trail : left)
        where.push_back(trail->transform().position());

    // The model ignores the force itself, so its value does not matter here.
    Body(model).OnJumping.Invoke(engine::Vector3(30, 5, 0));
    const std::vector<TrailForPool*> renewed = Held(model);
    ASSERT_EQ(renewed.size(), left.size());
    for (TrailForPool* trail : renewed) {
        // A trail found in both lists would have been taken off the ground and rented again during
        // the same blow.
        EXPECT_EQ(std::count(left.begin(), left.end(), trail), 0);
        EXPECT_FLOAT_EQ(trail->time(), 0) << "nothing drawn while the body flies";
    }
    // Moving the body tells the two sets apart: the old trails must stay put while the renewed
    // ones go along.
    model.transform().parent()->SetPosition(engine::Vector3(5, 0, 0));
    RunSeconds(1);
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i]->transform().position(), where[i]) << "stays on the ground";
        EXPECT_TRUE(left[i]->IsInUse());
        EXPECT_EQ(renewed[i]->transform().position(), model.trailAnchors[i]->position());
    }
    Body(model).OnLanding.Invoke();
    for (TrailForPool* trail : renewed)
        EXPECT_FLOAT_EQ(trail->time(), TrailForPool::kMatchTrailSeconds);
    // One second has already run, so 5.1 s more makes 6.1 s since the blow, just past the cast-off
    // time.
    RunSeconds(Model::CastOffSeconds - 1 + 0.1f);
    for (TrailForPool* trail : left)
        EXPECT_FALSE(trail->IsInUse()) << "back in the pool after 6 s";
    for (TrailForPool* trail : renewed)
        EXPECT_TRUE(trail->IsInUse());
}

TEST_F(ModelTest, AfterAKnockOutTheTrailsAreAsWideAsTheBodyHasGrown) {
    Model& model = Mounted("Body", engine::Vector3(0));
    Walk({&S::Matching, &S::CountDown, &S::Game});
    for (float scale : {1.5f, 2.0f, 3.5f}) {
        model.transform().parent()->SetLocalScale(engine::Vector3(scale));
        // The handler ignores both arguments, so the body can stand in as its own victim. With a
        // trailWidth of 0.1, the scales give widths of 0.15, 0.2 and 0.35.
        Body(model).OnKillPlayer.Invoke(0, Body(model));
        for (TrailForPool* trail : Held(model))
            EXPECT_FLOAT_EQ(trail->startWidth(), model.trailWidth * scale);
    }
    Body(model).OnJumping.Invoke(engine::Vector3(0, 5, 30));  // trails renewed on a grown body start as wide
    for (TrailForPool* trail : Held(model))
        EXPECT_FLOAT_EQ(trail->startWidth(), model.trailWidth * 3.5f);
}

TEST_F(ModelTest, TrailsTheResultScreenSentBackAreNoLongerTheModelsOwn) {
    Model& first = Mounted("First", engine::Vector3(-3, 0, 0));
    Model& second = Mounted("Second", engine::Vector3(3, 0, 0));
    // Leaving Result for Back raises the end event on which each model empties its list.
    Walk({&S::Matching, &S::CountDown, &S::Game, &S::LosePlayer, &S::Result, &S::Back});
    EXPECT_TRUE(first.Trails().empty());
    EXPECT_TRUE(second.Trails().empty());
    // The next match rents the same instances again, in some other order.
    Walk({&S::Matching, &S::CountDown, &S::Game});
    const std::vector<TrailForPool*> seconds = Held(second);
    // If the first model still held trails from the last match, this blow would cast off instances
    // that now belong to the second one.
    Body(first).OnJumping.Invoke(engine::Vector3(30, 5, 0));
    second.transform().parent()->SetPosition(engine::Vector3(3, 0, 6));
    loop.Frame(kFrame);
    // The same instances in the same order: the other model's blow has not touched the list.
    ASSERT_EQ(Held(second), seconds);
    for (size_t i = 0; i < seconds.size(); ++i) {
        EXPECT_EQ(seconds[i]->transform().position(), second.trailAnchors[i]->position()) << "still attached";
    }
}

TEST_F(ModelTest, AKnockedOutOrDestroyedModelLetsItsTrailsFadeAndReturn) {
    Model& out = Mounted("Out", engine::Vector3(-3, 0, 0));
    Model& gone = Mounted("Gone", engine::Vector3(3, 0, 0));
    Walk({&S::Matching, &S::CountDown, &S::Game});
    std::vector<TrailForPool*> trails = Held(out);
    for (TrailForPool* trail : Held(gone))
        trails.push_back(trail);
    Body(out).OnDead.Invoke();
    EXPECT_TRUE(out.Trails().empty());
    // Fetched while the model still exists, since the body is reached through it. The model is the
    // child, so destroying it leaves the body alive.
    BallHolderController& left = Body(gone);
    // Adds up the four events that mounting subscribes to, one listener each; destroying the model
    // must therefore lower the sum by 4.
    auto listeners = [&left] {
        return left.OnJumping.ListenerCount() + left.OnLanding.ListenerCount() + left.OnDead.ListenerCount() +
               left.OnKillPlayer.ListenerCount();
    };
    loop.Frame(kFrame);  // the body has started and listens to its own knock-outs
    const size_t mounted = listeners();
    engine::Destroy(&gone.gameObject());
    RunSeconds(1);
    // The body outlives its model: its events reach the model no more.
    EXPECT_EQ(listeners(), mounted - 4);
    // With its handlers gone, the destroyed model must neither be called nor rent new trails.
    left.OnJumping.Invoke(engine::Vector3(1, 0, 0));
    for (TrailForPool* trail : trails)
        EXPECT_TRUE(trail->IsInUse()) << "fading on the ground";
    // Each goes back within the cast-off time; the pool may rent it out again to a body that is blown later.
    std::vector<bool> returned(trails.size(), false);
    // 6 s at 60 frames a second makes 360 frames; rounding keeps a quotient just below 360 from
    // being cut to 359.
    for (long frame = 0; frame < std::lround(Model::CastOffSeconds / kFrame); ++frame) {
        RunFrames(1);
        for (size_t i = 0; i < trails.size(); ++i)
            returned[i] = returned[i] || !trails[i]->IsInUse();
    }
    for (size_t i = 0; i < trails.size(); ++i)
        EXPECT_TRUE(returned[i]) << "trail " << i;
}

TEST_F(ModelTest, OnlyAColourableBodyTakesAColourAndAModelWithoutARendererAnswersADefault) {
    Model& tinted = Skin("Snowman");
    tinted.SetColor(engine::Color::Red());
    EXPECT_EQ(tinted.GetColor(), engine::Color::Red());
    Model& plain = Skin("Robot");
    // Makes sure the chosen skin really has no colourable body, without which the check below
    // would test nothing.
    ASSERT_LT(plain.bodyMaterialIndex, 0);
    // With a negative index GetColor reads the first material, so the authored colour is taken
    // from there too.
    const engine::Color authored = plain.GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
    plain.SetColor(engine::Color::Red());
    EXPECT_EQ(plain.GetColor(), authored);
    // A bare model has no renderer and starts with index 0, so it reaches the white default first
    // and the black one once the index is negative.
    Model& bare = engine::GameObject::Create("Bare").AddComponent<Model>();
    EXPECT_EQ(bare.GetColor(), engine::Color::White());
    bare.bodyMaterialIndex = -1;
    EXPECT_EQ(bare.GetColor(), engine::Color::Black());
}

TEST_F(ModelTest, ASilhouetteIsBlackAllOverAndCastsNoShadow) {
    // Goes through every registered skin, so a newly added one is checked as well.
    for (const auto& skin : SkinPrefabs::All()) {
        Model& model = Skin(skin.name.c_str());
        model.SetupShadow();
        model.ShadowCastingModeOff();
        const auto renderers = model.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
        ASSERT_FALSE(renderers.empty()) << skin.name << ": the model draws";
        // With at least two materials per skin, painting just the body's material black would be
        // caught below.
        EXPECT_GE(renderers.front()->materialCount(), 2) << skin.name << ": the body and its fixed colours";
        for (engine::MeshRenderer* renderer : renderers) {
            EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
            for (engine::Material* material : renderer->materials()) {
                EXPECT_EQ(material->color(), engine::Color::Black()) << skin.name << " " << renderer->name();
            }
        }
        // Every skin is expected to have exactly two trail anchors, so a skin with another number
        // fails here.
        EXPECT_EQ(model.trailAnchors.size(), 2u) << skin.name;
    }
}

}  // namespace
