#include "match/flow/state_manager.h"

#include <gtest/gtest.h>

#include "engine/loop/loop.h"
#include "engine/time/time.h"

namespace {

using S = StateManager;

class StateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StateManager::ResetForTests();
        scene.BeginLoad();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        scene.FinishLoad();
        loop.Frame(1.0f / 60);  // the component starts and registers its own subscribers
    }
    void TearDown() override { StateManager::ResetForTests(); }

    // Records "start:X" and "end:X" for the given states.
    void Watch(std::initializer_list<S::State*> states) {
        for (S::State* s : states) {
            s->OnStart().Subscribe([this, s] { log.push_back("start:" + s->Name()); }).AddTo(subs);
            s->OnEnd().Subscribe([this, s] { log.push_back("end:" + s->Name()); }).AddTo(subs);
        }
    }
    void Walk(std::initializer_list<S::State*> path) {
        for (S::State* s : path) S::Instance().ShiftTo(*s);
    }

    engine::Scene scene;
    engine::Loop loop{scene};
    engine::rx::CompositeDisposable subs;
    std::vector<std::string> log;
};

TEST_F(StateManagerTest, ShiftsFollowOnlyTheTable) {
    EXPECT_EQ(S::Current(), &S::Init);
    S::Instance().ShiftTo(S::Game);
    EXPECT_EQ(S::Current(), &S::Init);
    Walk({&S::Title});
    EXPECT_EQ(S::Current(), &S::Title);
    Watch({&S::Title});
    S::Instance().ShiftTo(S::Title);  // no state shifts to itself
    S::Instance().ShiftTo(S::Game);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(S::Instance().NowStateIs(S::Title));
    Walk({&S::TournamentUI, &S::RouletteUI});
    EXPECT_EQ(S::Current(), &S::RouletteUI);
}

TEST_F(StateManagerTest, EnteringBackEndsInTitleWithinTheSameCall) {
    Walk({&S::Title, &S::Matching, &S::CountDown, &S::Game, &S::Success, &S::Result});
    Watch({&S::Result, &S::Back, &S::Title});
    S::Instance().ShiftTo(S::Back);
    EXPECT_EQ(S::Current(), &S::Title);
    // The state machine subscribed to Back's start before this test did, so its shift to Title runs first.
    EXPECT_EQ(log, (std::vector<std::string>{"end:Result", "end:Back", "start:Title", "start:Back"}));
}

TEST_F(StateManagerTest, AShiftFromAStartSubscriberRunsBeforeTheRemainingStartSubscribers) {
    Walk({&S::Title, &S::Matching});
    S::CountDown.OnStart().Subscribe([] { S::Instance().ShiftTo(S::Game); }).AddTo(subs);
    S::CountDown.OnStart()
        .Subscribe([this] { log.push_back("late subscriber sees " + S::Current()->Name()); })
        .AddTo(subs);
    Watch({&S::Game});
    S::Instance().ShiftTo(S::CountDown);
    EXPECT_EQ(log, (std::vector<std::string>{"start:Game", "late subscriber sees Game"}));
}

TEST_F(StateManagerTest, AShiftFromAnEndSubscriberFiresTheEndAgainAndTheOuterRequestWins) {
    Walk({&S::Title, &S::Matching, &S::CountDown, &S::Game});
    bool once = false;
    S::Game.OnEnd()
        .Subscribe([&] {
            log.push_back("end:Game current " + S::Current()->Name());
            if (!once) {
                once = true;
                S::Instance().ShiftTo(S::LosePlayer);  // tested against Game, which is still current
            }
        })
        .AddTo(subs);
    Watch({&S::LosePlayer, &S::Success});
    S::Instance().ShiftTo(S::Success);
    std::vector<std::string> expected = {"end:Game current Game", "end:Game current Game", "start:Lose",
                                         "start:Success"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(S::Current(), &S::Success);
}

TEST_F(StateManagerTest, LosingLeadsToTheResultOneSecondOfGameTimeLater) {
    Walk({&S::Title, &S::Matching, &S::CountDown, &S::Game, &S::LosePlayer});
    S::Result.OnStart()
        .Subscribe([this] { log.push_back(S::Instance().NowStateIs(S::LosePlayer) ? "still lose" : "result"); })
        .AddTo(subs);
    engine::Time::SetTimeScale(0.5f);
    loop.RunFrames(110, 1.0f / 60);  // 0.92 s of game time
    EXPECT_EQ(S::Current(), &S::LosePlayer);
    loop.RunFrames(15, 1.0f / 60);
    EXPECT_EQ(S::Current(), &S::Result);
    EXPECT_EQ(log, (std::vector<std::string>{"result"}));
}

TEST_F(StateManagerTest, FrameCallsGoToTheCurrentStateAndAShiftTakesEffectForTheNextCall) {
    int titleFrames = 0;
    int settingFrames = 0;
    S::Title.OnUpdate()
        .Subscribe([&] {
            ++titleFrames;
            S::Instance().ShiftTo(S::SettingUI);
        })
        .AddTo(subs);
    S::Title.OnUpdate().Subscribe([&] { ++titleFrames; }).AddTo(subs);  // still runs in the same notification
    S::SettingUI.OnUpdate().Subscribe([&] { ++settingFrames; }).AddTo(subs);
    int steps = 0;
    S::SettingUI.OnPhysicsStep().Subscribe([&] { ++steps; }).AddTo(subs);
    Walk({&S::Title});
    loop.Frame(0.02f);
    EXPECT_EQ(titleFrames, 2);
    EXPECT_EQ(settingFrames, 0);
    loop.Frame(0.02f);
    EXPECT_EQ(settingFrames, 1);
    EXPECT_EQ(steps, 1);
}

TEST_F(StateManagerTest, TheCurrentStateInsideAnEndSubscriberIsTheStateBeingLeft) {
    Walk({&S::Title, &S::Matching, &S::CountDown, &S::Game});
    S::Game.OnEnd().Subscribe([this] { log.push_back(S::Current()->Name()); }).AddTo(subs);
    Walk({&S::Success});
    EXPECT_EQ(log, (std::vector<std::string>{"Game"}));
}

}  // namespace
