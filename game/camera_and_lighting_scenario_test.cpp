// The real scene's camera and lighting, run headless: the title and in-game views, the follow rig and the time of
// day over the matches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/prefabs/character_prefabs.h"
#include "game/testing/game_scene_fixture.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/presentation/camera_rig.h"
#include "match/presentation/camera_state.h"
#include "match/presentation/lighting_controller.h"

namespace {

using S = StateManager;
// One frame at 60 a second, stepped by hand, so a test decides exactly when the rig gets to move
// the camera.
constexpr float kFrame = 1.0f / 60;

class CameraAndLightingScenarioTest : public GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // A fatal failure here ends the set-up and skips the test body, so the tests may use the
        // state pointer without checking it.
        ASSERT_TRUE(WaitForState(S::Title));
        state = scene.FindObjectOfType<CameraState>();
        ASSERT_NE(state, nullptr);
    }
    // Shifts through the states in order with no frame run in between, so what a test reads
    // straight afterwards is the work of the shifts alone.
    static void Walk(std::initializer_list<S::State*> path) {
        for (S::State* s : path)
            S::Instance().ShiftTo(*s);
    }
    engine::Transform& Camera() const { return state->camera->transform(); }

    CameraState* state = nullptr;
};

TEST_F(CameraAndLightingScenarioTest, TheCameraFollowsTheHumanInGameBacksAwayAsItGrowsAndFreezesWhenTheMatchEnds) {
    EXPECT_EQ(engine::Camera::main(), state->camera.Get());
    EXPECT_EQ(state->index, CameraState::TitlePreset);
    EXPECT_EQ(Camera().position(), state->InTitleSetting.position);
    // The rig is off on the title, where the camera has to stay at the preset's own position.
    EXPECT_FALSE(state->cameraRig->enabled());

    // A bare object replaces the scene's human as the target, with no physics or controller on it,
    // so its place and scale are what the test sets.
    auto& human = engine::GameObject::Create("Human");
    human.transform().SetPosition(engine::Vector3(4, 0, -2));
    state->Player = &human.transform();
    Walk({&S::Matching, &S::CountDown});
    EXPECT_EQ(state->index, CameraState::InGamePreset);
    EXPECT_FLOAT_EQ(state->camera->fieldOfView, state->InGameSetting.FieldOfView);
    loop.Frame(kFrame);
    const engine::Vector3 offset = state->InGameSetting.position;
    const float authored = engine::math::Magnitude(offset);
    // At scale 1 the camera stands at 0.7 of the authored distance, in the authored direction.
    const engine::Vector3 expected = human.transform().position() + offset * 0.7f;
    // With the scene's offset of (0, 25, -22) and the human at (4, 0, -2), this is (4, 17.5,
    // -17.4).
    EXPECT_NEAR(engine::math::Distance(Camera().position(), expected), 0, 1e-3f);

    Walk({&S::Game});
    const float distances[] = {1, 3};
    std::vector<float> measured;
    for (float scale : distances) {
        human.transform().SetLocalScale(engine::Vector3(scale));
        human.transform().SetPosition(engine::Vector3(-3, 0, 5));
        // A single frame has to make up both the human's jump and its growth: the tight tolerances
        // below leave no room for easing.
        loop.Frame(kFrame);
        measured.push_back(engine::math::Distance(Camera().position(), human.transform().position()));
    }
    // The authored offset is about 33.3 m long, so the camera stands about 23.3 m away at scale 1
    // and 46.6 m at scale 3.
    EXPECT_NEAR(measured[1], measured[0] * 2, 1e-3f) << "scale 3 doubles the distance of scale 1";
    EXPECT_NEAR(measured[0], authored * 0.7f, 1e-3f);

    Walk({&S::LosePlayer});
    // Taken after the shift and before the human moves, so any following in the next frame would
    // show as a difference.
    const engine::Vector3 frozen = Camera().position();
    human.transform().SetPosition(engine::Vector3(8, 0, 8));
    loop.Frame(kFrame);
    EXPECT_EQ(Camera().position(), frozen);
    Walk({&S::Result, &S::Back});  // Back moves on to Title, which brings the title view back
    EXPECT_EQ(state->index, CameraState::TitlePreset);
    EXPECT_EQ(Camera().position(), state->InTitleSetting.position);
}

TEST_F(CameraAndLightingScenarioTest, AfterADefeatTheResultViewFollowsTheHumansAttackerUntilItFalls) {
    ASSERT_TRUE(state->Player);
    // The scene's own human is needed here, because the attacker is recorded on its
    // BallHolderController.
    auto* human = state->Player->gameObject().GetComponent<BallHolderController>();
    ASSERT_NE(human, nullptr);
    auto& attacker = *CharacterPrefabs::Character(nullptr, "Attacker").GetComponent<BallHolderController>();
    attacker.transform().SetPosition(engine::Vector3(5, 0, 5));
    SetTuningValue(SettingManager::Instance(), "enable_kill_camera_result", true);
    Walk({&S::Matching, &S::CountDown, &S::Game, &S::LosePlayer});
    // Set before the shift to Result, where the test expects the rig to be running on the
    // attacker.
    human->lastBlowPlayer = &attacker;
    ASSERT_TRUE(state->isKillCamMode());
    Walk({&S::Result});
    EXPECT_TRUE(state->cameraRig->enabled());
    attacker.transform().SetPosition(engine::Vector3(-6, 0, 2));
    loop.Frame(kFrame);
    // The distance is read from the rig itself, so the check is about whom the camera follows and
    // not about how far away it stands.
    const float followDistance = state->cameraRig->currentDistance;
    EXPECT_NEAR(engine::math::Distance(Camera().position(), attacker.transform().position()), followDistance, 1e-3f);
    // Raising the event by hand stops the camera without a real fall. The attacker then moves, and
    // a frame must leave the camera where it was.
    attacker.OnDead.Invoke();
    const engine::Vector3 frozen = Camera().position();
    attacker.transform().SetPosition(engine::Vector3(9, 0, 9));
    loop.Frame(kFrame);
    EXPECT_EQ(Camera().position(), frozen);
}

TEST_F(CameraAndLightingScenarioTest, AWinOrAFallenAttackerLeavesTheResultViewStill) {
    auto* human = state->Player->gameObject().GetComponent<BallHolderController>();
    auto& attacker = *CharacterPrefabs::Character(nullptr, "Attacker").GetComponent<BallHolderController>();
    SetTuningValue(SettingManager::Instance(), "enable_kill_camera_result", true);
    Walk({&S::Matching, &S::CountDown, &S::Game, &S::LosePlayer});
    human->lastBlowPlayer = &attacker;
    // Only the flag is set and OnDead is not raised, so the shift to Result has to notice an
    // attacker that is already dead.
    attacker.isDead = true;
    Walk({&S::Result});
    EXPECT_FALSE(state->cameraRig->enabled());
    // Title is not in the path because Back moves on to it by itself. This second match is won.
    Walk({&S::Back, &S::Matching, &S::CountDown, &S::Game, &S::Success});
    // The attacker counts as alive again, so its death cannot be what keeps the view still after
    // the win.
    attacker.isDead = false;
    Walk({&S::Result});
    EXPECT_FALSE(state->isKillCamMode());
    EXPECT_FALSE(state->cameraRig->enabled());
}

TEST_F(CameraAndLightingScenarioTest, TheTimeOfDayChangesEveryTwoMatchesFromDayToEveningToNightAndBack) {
    auto& lighting = LightingController::Instance();
    using T = LightingController::LightTime;
    // Each entry is the look before the next match: entry 0 after none, entry 2 after two, and
    // entry 6 after six, when the cycle starts again.
    const T expected[] = {T::Day, T::Day, T::Evening, T::Evening, T::Night, T::Night, T::Day};
    for (T time : expected) {
        const LightingController::LightSetting& setting = time == T::Day       ? lighting.Day
                                                          : time == T::Evening ? lighting.Evening
                                                                               : lighting.Night;
        EXPECT_EQ(lighting.timeIndex, static_cast<int>(time));
        EXPECT_EQ(lighting.Light->color, setting.SunColor);
        EXPECT_EQ(engine::RenderSettings::ambientLight, setting.Ambient);
        EXPECT_EQ(lighting.WaterMaterial->color(), setting.SeaColor);
        EXPECT_EQ(lighting.WaterMaterial->GetColor("_SunColor"), setting.SunColor);
        for (const auto* other : {&lighting.Day, &lighting.Evening, &lighting.Night}) {
            // Compares addresses, so exactly the scenery of the expected time may be active and
            // the other two sets must be hidden.
            EXPECT_EQ(other->MiscObjecs->activeSelf(), other == &setting);
        }
        // One whole lost match, ending back on the title, moves the count on by one. The walk
        // after the last entry is not checked.
        Walk({&S::Matching, &S::CountDown, &S::Game, &S::LosePlayer, &S::Result, &S::Back});
    }
}

}  // namespace
