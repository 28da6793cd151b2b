/*
 * Drives the remote-config manager against an SDK whose behaviour is scripted in JSON: how long a
 * fetch takes, how it ends, which thread answers and which values it brings. A test scripts the
 * service, makes the analytics service ready, calls the manager and then moves time forward by
 * frames or seconds, because outcomes mostly arrive on a later frame. Results are read from three
 * places: the callbacks' records, the bound members of a component in the scene, and the log of
 * calls that reached the SDK. A fetch waits for the analytics service, so a test that leaves it
 * unready is checking that wait.
 */
#include "framework/remote_config/remote_config_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "framework/core/application_status_detector.h"
#include "framework/remote_config/remote_config_binding_factory.h"
#include "sdk/remote_config.h"
#include "sdk/worker.h"
#include "services/analytics/analytics_services.h"
#include "services/analytics/analytics_test_support.h"

namespace Corvane::RemoteConfig {
namespace {

using engine::LogLevel;
using engine::TimeSpan;
using Error = RemoteConfigManager::Error;

// The bound component. Its initial values, 60 and false, differ from the scripted 45 and true, so
// a member that was written can be told from one still at its default.
class Tuning : public engine::Component, public RemoteConfigurable<Tuning> {
public:
    int32_t timeOfOnePlayNew = 60;
    bool enableLevelSetting = false;
    static auto RemoteConfigValues() {
        // Each key must match a name under "values" in the scripts, or activation would have
        // nothing to write into the member.
        return std::tuple{Bind("time_of_one_play_new", &Tuning::timeOfOnePlayNew),
                          Bind("enable_level_setting", &Tuning::enableLevelSetting)};
    }
};

// The default script answers on the main thread 0.3 seconds after a fetch starts, which is why
// stepping 0.5 seconds is enough for an ordinary fetch to finish.
class RemoteConfigManagerTest : public Analytics::testing::AnalyticsTest {
protected:
    RemoteConfigManagerTest() {
        UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"},
                   "remote_config": {"fetch_seconds": 0.3, "answer_thread": "main",
                                     "values": {"time_of_one_play_new": 45, "enable_level_setting": true}}})");
    }

    // Looks the instance up on each call instead of keeping a reference, so it still gives the
    // current manager after the settings objects are reset.
    RemoteConfigManager& Manager() { return RemoteConfigManager::Instance(); }

    // The analytics service started with consent and ready.
    void MakeAnalyticsReady() {
        Analytics::AnalyticsServices::Instance().InitFirebaseAnalytics(true);
        // Readiness is checked only after one frame has passed. The ASSERT below returns from this
        // helper alone; the calling test goes on, with the failure recorded.
        StepFrame();
        ASSERT_TRUE(Analytics::AnalyticsServices::Instance().IsFirebaseAnalyticsInited());
    }

    // Takes the whole "remote_config" object as JSON text and puts it in place of the
    // constructor's script, so the delay and values a test relies on must be given again. Values
    // already fetched and a service already ready are kept.
    void UseRemoteConfig(const std::string& members) {
        UseSdk((R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"}, "remote_config": )" + members + "}")
                   .c_str());
    }

    // Records each outcome with the frame and thread it came on.
    struct Outcomes {
        // Lists, not single values, so that an outcome delivered twice shows up as a second
        // element.
        std::vector<Error> errors;
        std::vector<std::thread::id> threads;
        auto Handler() {
            // The handler holds a pointer to this record, so the record must outlive any fetch
            // that may still call it.
            return [this](Error e) {
                errors.push_back(e);
                threads.push_back(std::this_thread::get_id());
            };
        }
    };

    // Created without a parent, which makes it a root object, the only kind whose components are
    // registered. As a member initializer it runs before the constructor's body. The reference
    // doesn't own the component.
    Tuning& tuning = engine::GameObject::Create("SettingManager").AddComponent<Tuning>();
};

TEST_F(RemoteConfigManagerTest, RegistersTheRootComponentsMembersAsDefaults) {
    // The parent transform makes this object a non-root. Its 99 must not reach the defaults: they
    // keep the root's 60, and the two keys give two bindings, not four.
    auto& child = engine::GameObject::Create("Child", &tuning.transform()).AddComponent<Tuning>();
    child.timeOfOnePlayNew = 99;
    Manager().RegisterRemoteConfigValuesInCurrentScene();
    EXPECT_EQ(Manager().BindingCount(), 2u);
    auto sent = calls.Of("remote_config", "SetDefaults");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["defaults"], engine::Json::parse(R"({"enable_level_setting": false, "time_of_one_play_new": 60})"));
    EXPECT_EQ(Manager().GetInt("time_of_one_play_new", 0), 60);  // the default, before any fetch
}

TEST_F(RemoteConfigManagerTest, SuccessfulFetchAndActivationWriteTheMembersBeforeReportingSuccess) {
    Manager().RegisterRemoteConfigValuesInCurrentScene();
    MakeAnalyticsReady();
    Outcomes fetched;
    Manager().FetchAsync(fetched.Handler());
    StepSeconds(0.5f);
    ASSERT_EQ(fetched.errors, std::vector<Error>{Error::None});
    EXPECT_EQ(fetched.threads[0], std::this_thread::get_id());
    EXPECT_EQ(tuning.timeOfOnePlayNew, 60);  // fetched, not yet active

    // Empty until the callback runs, so a callback that never came can't pass for one that saw 45.
    // The value is read inside the callback because the order is what matters: members first, then
    // the report.
    std::optional<int> seenInCallback;
    Manager().ActivateFetched([&](bool ok) {
        EXPECT_TRUE(ok);
        seenInCallback = tuning.timeOfOnePlayNew;
    });
    StepFrame();
    StepFrame();
    EXPECT_EQ(seenInCallback, 45);
    EXPECT_TRUE(tuning.enableLevelSetting);
}

TEST_F(RemoteConfigManagerTest, WorkerThreadAnswersStillWriteTheMembersOnTheMainThread) {
    UseRemoteConfig(R"({"fetch_seconds": 0, "answer_thread": "worker", "values": {"time_of_one_play_new": 45}})");
    Manager().RegisterRemoteConfigValuesInCurrentScene();
    MakeAnalyticsReady();
    std::optional<std::thread::id> activatedOn;
    int valueWhenActivated = 0;
    Manager().FetchAsyncAndActivateFetched([&](bool ok) {
        EXPECT_TRUE(ok);
        activatedOn = std::this_thread::get_id();
        valueWhenActivated = tuning.timeOfOnePlayNew;
    });
    // Each round lets the worker finish its answer and then gives the main thread a frame to take
    // it. Fetch and activation are both answered by the worker, so more than one round is needed;
    // the bound of four stops the loop if no answer comes.
    for (int i = 0; i < 4 && !activatedOn; ++i) {
        ASSERT_TRUE(sdk::Worker::WaitIdle());
        StepFrame();
    }
    // An empty optional equals no id, so this also fails when the callback never ran.
    EXPECT_EQ(activatedOn, std::this_thread::get_id());
    EXPECT_EQ(valueWhenActivated, 45);
}

TEST_F(RemoteConfigManagerTest, FailureOutcomesOfTheServiceReachTheCaller) {
    MakeAnalyticsReady();
    struct Case {
        const char* outcome;
        Error expected;
    };
    // The service is made ready once, before the loop; changing the script between cases doesn't
    // undo that.
    for (const Case& c : {Case{"failure", Error::Faulted}, Case{"canceled", Error::Canceled}}) {
        UseRemoteConfig(std::string(R"({"fetch_seconds": 0.1, "answer_thread": "main", "outcome": ")") + c.outcome +
                        "\"}");
        Outcomes fetched;
        Manager().FetchAsync(fetched.Handler());
        StepSeconds(0.5f);
        EXPECT_EQ(fetched.errors, std::vector<Error>{c.expected}) << c.outcome;
    }
}

TEST_F(RemoteConfigManagerTest, HungFetchTimesOutOnceAfterTheLimit) {
    UseRemoteConfig(R"({"answer_thread": "main", "outcome": "timeout"})");
    MakeAnalyticsReady();
    Outcomes fetched;
    // The first span is the cache expiration, the second the limit. At 1.9 seconds nothing may
    // have come; by 6.9 seconds exactly one Timeout must have, with no repeat in the time after
    // the limit.
    Manager().FetchAsync(TimeSpan::Zero, TimeSpan::FromSeconds(2), fetched.Handler());
    StepSeconds(1.9f);
    EXPECT_TRUE(fetched.errors.empty());
    StepSeconds(5);
    EXPECT_EQ(fetched.errors, std::vector<Error>{Error::Timeout});
    EXPECT_EQ(fetched.threads[0], std::this_thread::get_id());
}

TEST_F(RemoteConfigManagerTest, FetchEndingJustAfterTheLimitIsTimedOutAndItsLateAnswerIsSilent) {
    // One millisecond past the one-second limit, so the time-out and the real answer fall almost
    // together and only the first may reach the caller.
    UseRemoteConfig(R"({"fetch_seconds": 1.001, "answer_thread": "main"})");
    MakeAnalyticsReady();
    Outcomes fetched;
    Manager().FetchAsync(TimeSpan::Zero, TimeSpan::FromSeconds(1), fetched.Handler());
    StepSeconds(3);
    EXPECT_EQ(fetched.errors, std::vector<Error>{Error::Timeout});
    EXPECT_EQ(sdk::RemoteConfig::FetchesAnswered(), 1u);  // the answer came, and was not delivered
}

TEST_F(RemoteConfigManagerTest, ServiceReadyOnlyAfterTheLimitTimesOutWithoutStartingAFetch) {
    Outcomes fetched;
    Manager().FetchAsync(TimeSpan::Zero, TimeSpan::FromSeconds(1), fetched.Handler());
    // The limit counts from the request, not from readiness: 1.5 seconds pass with the service
    // unready, so the one-second limit is already over when it becomes ready, and no Fetch call
    // may follow.
    StepSeconds(1.5f);
    MakeAnalyticsReady();
    StepSeconds(1);
    EXPECT_EQ(fetched.errors, std::vector<Error>{Error::Timeout});
    EXPECT_TRUE(calls.Of("remote_config", "Fetch").empty());
}

TEST_F(RemoteConfigManagerTest, ZeroLimitWaitsForTheServiceWithoutEnd) {
    Outcomes fetched;
    Manager().FetchAsync(TimeSpan::Zero, TimeSpan::Zero, fetched.Handler());
    // A zero limit means no limit, not an immediate time-out. 100 seconds is well past the
    // 30-second default, so the default isn't silently used instead.
    StepSeconds(100);
    EXPECT_TRUE(fetched.errors.empty());
    MakeAnalyticsReady();
    StepSeconds(0.5f);
    EXPECT_EQ(fetched.errors, std::vector<Error>{Error::None});
}

TEST_F(RemoteConfigManagerTest, YoungFetchIsTheCachedOutcomeAndADevelopmentBuildAlwaysAsksTheServers) {
    MakeAnalyticsReady();
    Outcomes fetched;
    Manager().FetchAsync(fetched.Handler());
    StepSeconds(0.5f);
    // The first fetch is about half a second old, far below the 12-hour expiration (43200
    // seconds), so the service answers from its cache and two frames are enough.
    Manager().FetchAsync(fetched.Handler());
    StepFrame();
    StepFrame();
    EXPECT_EQ(fetched.errors, (std::vector<Error>{Error::None, Error::None}));
    auto fetches = calls.Of("remote_config", "Fetch");
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_EQ(fetches[0]["cache_expiration_seconds"], 43200.0);
    EXPECT_EQ(fetches[1]["cached"], true);

    // From here the expiration is zero, so even a fetch this young is too old to reuse. The call
    // is logged as it is made, so the check needs no step.
    engine::Platform::Values().isDevelopmentBuild = true;
    EXPECT_EQ(Manager().GetCacheExpiration(), TimeSpan::Zero);
    Manager().FetchAsync(fetched.Handler());
    EXPECT_EQ(calls.Of("remote_config", "Fetch").back()["cached"], false);
}

TEST_F(RemoteConfigManagerTest, ActivationAfterATimedOutFetchStillBringsTheValuesFetchedBefore) {
    Manager().RegisterRemoteConfigValuesInCurrentScene();
    MakeAnalyticsReady();
    // Fetches 45 without activating it. The second fetch then times out after one second, and the
    // activation that follows still finds these earlier values, so it reports true.
    Manager().FetchAsync(TimeSpan::Zero, [](Error) {});
    StepSeconds(0.5f);
    UseRemoteConfig(R"({"answer_thread": "main", "outcome": "timeout"})");
    std::optional<bool> activated;
    Manager().FetchAsyncAndActivateFetched(TimeSpan::Zero, TimeSpan::FromSeconds(1), [&](bool ok) { activated = ok; });
    StepSeconds(2);
    EXPECT_EQ(activated, true);
    EXPECT_EQ(tuning.timeOfOnePlayNew, 45);
}

TEST_F(RemoteConfigManagerTest, FailedActivationLeavesTheMembers) {
    // The fetch itself succeeds and brings 45; only the activation fails, so the member must keep
    // 60.
    UseRemoteConfig(R"({"fetch_seconds": 0, "answer_thread": "main", "activate_outcome": "failure",
                        "values": {"time_of_one_play_new": 45}})");
    Manager().RegisterRemoteConfigValuesInCurrentScene();
    MakeAnalyticsReady();
    std::optional<bool> activated;
    Manager().FetchAsyncAndActivateFetched([&](bool ok) { activated = ok; });
    StepSeconds(0.5f);
    EXPECT_EQ(activated, false);
    EXPECT_EQ(tuning.timeOfOnePlayNew, 60);
}

TEST_F(RemoteConfigManagerTest, ABTestListenersHearOnceAfterTheValuesAreInTheirMembers) {
    Manager().RegisterRemoteConfigValuesInCurrentScene();
    MakeAnalyticsReady();
    // Listeners are counted separately, so a second call to the early listener can't be mistaken
    // for the late one's first.
    int successes = 0, failures = 0, lateSuccesses = 0;
    int valueSeen = 0;
    Manager().AddFetchedForABTestEventListener(
        [&] {
            ++successes;
            valueSeen = tuning.timeOfOnePlayNew;
        },
        [&](Error) { ++failures; });
    // Forced, because isABTesting is false by default and an unforced call would do nothing.
    Manager().FetchAsyncAndActivateForABTest(true);
    Manager().FetchAsyncAndActivateForABTest(true);  // one A/B-test fetch per run
    StepSeconds(1);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(valueSeen, 45);
    EXPECT_EQ(calls.Of("remote_config", "Fetch").size(), 1u);
    EXPECT_EQ(Manager().GetFetchStateForABTest(), RemoteConfigManager::FetchStateForABTest::Fetched);

    // A listener added afterwards runs at the next frame, not inside the call.
    Manager().AddFetchedForABTestEventListener([&] { ++lateSuccesses; }, [&](Error) { ++failures; });
    EXPECT_EQ(lateSuccesses, 0);
    StepFrame();
    EXPECT_EQ(lateSuccesses, 1);
    StepSeconds(1);
    // The sum stays at 2: neither listener is called again in the second that follows.
    EXPECT_EQ(successes + lateSuccesses, 2);
}

TEST_F(RemoteConfigManagerTest, ABTestFailureReachesEachListenerOnceWithItsError) {
    UseRemoteConfig(R"({"fetch_seconds": 0, "answer_thread": "worker", "outcome": "failure"})");
    MakeAnalyticsReady();
    std::vector<Error> failures;
    // One listener is added before the fetch and one after it has failed. Both must get the stored
    // Faulted, which is why the list ends with two entries.
    Manager().AddFetchedForABTestEventListener([] { FAIL(); }, [&](Error e) { failures.push_back(e); });
    Manager().FetchAsyncAndActivateForABTest(true);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sdk::Worker::WaitIdle());
        StepFrame();
    }
    Manager().AddFetchedForABTestEventListener([] { FAIL(); }, [&](Error e) { failures.push_back(e); });
    StepFrame();
    EXPECT_EQ(failures, (std::vector<Error>{Error::Faulted, Error::Faulted}));
    EXPECT_EQ(Manager().GetFetchStateForABTest(), RemoteConfigManager::FetchStateForABTest::Error);
}

TEST_F(RemoteConfigManagerTest, ABTestRunsOnlyWhenForcedOrConfiguredAndNeedsBothActions) {
    MakeAnalyticsReady();
    Manager().FetchAsyncAndActivateForABTest(false);
    EXPECT_EQ(Manager().GetFetchStateForABTest(), RemoteConfigManager::FetchStateForABTest::Idle);
    engine::LogCapture log;
    // An empty success action is refused with a logged error, even though the failure action is
    // given.
    Manager().AddFetchedForABTestEventListener({}, [](Error) {});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Actions must not be null."));
    Manager().isABTesting = true;
    Manager().FetchAsyncAndActivateForABTest(false);
    // The state turns to Fetching inside the call, before any frame passes.
    EXPECT_EQ(Manager().GetFetchStateForABTest(), RemoteConfigManager::FetchStateForABTest::Fetching);
}

TEST_F(RemoteConfigManagerTest, NoFetchInTheSensitiveRegionUnlessAllowed) {
    // The region's own check comes back however the test ends, so later tests ask the device's region again.
    struct RestoreCheck {
        // Copies the current check as the object is built, so it must be declared before the check
        // is replaced below. The check is static and would otherwise outlive this test.
        std::function<bool()> saved = RemoteConfigManager::SensitiveRegionCheck();
        ~RestoreCheck() { RemoteConfigManager::SensitiveRegionCheck() = saved; }
    } restore;
    RemoteConfigManager::SensitiveRegionCheck() = [] { return true; };
    MakeAnalyticsReady();
    Outcomes fetched;
    Manager().FetchAsync(fetched.Handler());
    EXPECT_EQ(fetched.errors, std::vector<Error>{Error::SensitiveRegion});  // at once
    Manager().usesInGoogleSensitiveRegion = true;
    Manager().FetchAsync(fetched.Handler());
    StepSeconds(0.5f);
    EXPECT_EQ(fetched.errors, (std::vector<Error>{Error::SensitiveRegion, Error::None}));
}

// Only rows and name are read from the JSON text; Json and ConfigKey come from the base and are
// set by GetJson.
struct Layout : RemoteConfigJson {
    int rows = 0;
    std::string name;
    TUNDRIX_JSON_FIELDS(Layout, rows, name)
};

TEST_F(RemoteConfigManagerTest, TypedReadsGiveTheDefaultForUnknownAndMalformedValues) {
    UseRemoteConfig(R"({"fetch_seconds": 0, "answer_thread": "main",
        "values": {"big": 4294967297, "ratio": 0.1, "flag": "true", "word": "fast", "layout": {"rows": 3, "name": "wide"},
                   "broken_layout": "{rows"}})");
    MakeAnalyticsReady();
    Manager().FetchAsyncAndActivateFetched({});
    StepSeconds(0.5f);
    auto& m = Manager();
    // 4294967297 is 2^32 + 1, so narrowing to 32 bits keeps 1, while GetLong returns the whole
    // number.
    EXPECT_EQ(m.GetInt("big", 0), 1);
    EXPECT_EQ(m.GetLong("big", 0), 4294967297);
    EXPECT_EQ(m.GetFloat("ratio", 0), 0.1f);
    EXPECT_EQ(m.GetDouble("ratio", 0), 0.1);
    // The scripted value is the text "true", not a JSON boolean; the typed read accepts it.
    EXPECT_TRUE(m.GetBool("flag", false));
    EXPECT_EQ(m.GetString("word", ""), "fast");
    engine::LogCapture log;
    EXPECT_EQ(m.GetInt("word", 7), 7);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"fast\" of word is not a whole number"));
    EXPECT_EQ(m.GetDouble("absent", 2.5), 2.5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "FirebaseRemoteConfig does not contains key: absent"));

    Layout fallback;
    // A parsed record without rows would hold 0, so -1 can only come from the fallback.
    fallback.rows = -1;
    Layout layout = m.GetJson("layout", fallback);
    EXPECT_EQ(layout.rows, 3);
    EXPECT_EQ(layout.name, "wide");
    EXPECT_EQ(layout.ConfigKey, "layout");
    EXPECT_EQ(layout.Json, R"({"rows":3,"name":"wide"})");
    // "{rows}" is not valid JSON, and an absent key reads as empty text; both ways lead to the
    // fallback.
    EXPECT_EQ(m.GetJson("broken_layout", fallback).rows, -1);
    EXPECT_EQ(m.GetJson("absent", fallback).rows, -1);
}

TEST_F(RemoteConfigManagerTest, InstallationTokenArrivesOnTheMainThreadAndIsNeverLogged) {
    UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "worker"},
               "installations": {"answer_thread": "worker"}})");
    engine::LogCapture log;
    std::optional<std::pair<bool, std::string>> got;
    std::thread::id thread;
    Manager().GetFirebaseToken([&](bool ok, std::string token) {
        got = {ok, token};
        thread = std::this_thread::get_id();
    });
    for (int i = 0; i < 3 && !got; ++i) {
        ASSERT_TRUE(sdk::Worker::WaitIdle());
        StepFrame();
    }
    // Stops the test before the token is read from an empty optional.
    ASSERT_TRUE(got && got->first);
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_FALSE(got->second.empty());
    EXPECT_TRUE(log.Contains("FirebaseInstallations: GetFirebaseToken START"));
    EXPECT_TRUE(log.Contains("FirebaseInstallations: GetTokenAsync.task.Status: RanToCompletion"));
    EXPECT_TRUE(log.Contains("FirebaseInstallations: GetFirebaseToken END"));
    // The token obtained above is searched for in both the engine's log and the SDK's call log;
    // the messages around the request may appear, the token may not.
    EXPECT_FALSE(log.Contains(got->second));
    EXPECT_EQ(sdk::testing::CallLogText().find(got->second), std::string::npos);

    UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"},
               "installations": {"answer_thread": "main", "outcome": "failure"}})");
    // Clears the first answer, so the check below can't pass on a stale one.
    got.reset();
    Manager().GetFirebaseToken([&](bool ok, std::string reason) { got = {ok, reason}; });
    for (int i = 0; i < 6; ++i) StepFrame();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, std::make_pair(false, std::string("GetTokenAsync's is not completed.")));
}

TEST_F(RemoteConfigManagerTest, DevelopmentBuildAsksForTheTokenTenSecondsAfterTheServiceIsReady) {
    engine::Platform::Values().isDevelopmentBuild = true;
    // Called for its effect alone: the manager must exist before the service becomes ready, or
    // nothing would be there to schedule the request.
    Manager();
    MakeAnalyticsReady();
    // 9.5 seconds is just short of the ten-second delay and the next step brings it to 10.5, so
    // the request must fall between the two checks.
    StepSeconds(9.5f);
    EXPECT_TRUE(calls.Of("installations").empty());
    StepSeconds(1);
    EXPECT_EQ(calls.Of("installations", "GetToken").size(), 1u);
}

TEST_F(RemoteConfigManagerTest, TheAssetsTimeSpansApplyAndTheCodeDefaultsStandWithoutIt) {
    EXPECT_EQ(Manager().GetCacheExpiration(), TimeSpan::FromHours(12));
    EXPECT_EQ(Manager().timeout.ToTimeSpan(), TimeSpan::FromSeconds(30));

    const std::string previousRoot = engine::Resources::Root();
    const std::string root = storage.Path() + "/resources";
    std::filesystem::create_directories(root + "/Settings");
    sdk::testing::WriteFile(root + "/Settings/RemoteConfigManager.json",
                            R"({"cacheExpiration": {"unit": 2, "value": 1}, "timeout": {"unit": 4, "value": 2},
                                "isABTesting": true})");
    engine::Resources::SetRoot(root);
    // The order matters: the new root is set first, then the loaded settings are dropped, so that
    // the next Manager() call reads the file written above. The old root is put back once that
    // load is done.
    SettingsObjects::ResetAll();
    auto& authored = Manager();
    engine::Resources::SetRoot(previousRoot);
    EXPECT_EQ(authored.GetCacheExpiration(), TimeSpan::FromHours(1));
    EXPECT_TRUE(authored.IsABTesting());

    UseRemoteConfig(R"({"answer_thread": "main", "outcome": "timeout"})");
    MakeAnalyticsReady();
    Outcomes fetched;
    authored.FetchAsync(fetched.Handler());
    // The file's limit is two seconds: nothing at 1.9, Timeout by 2.4. The 30-second code default
    // would still be waiting.
    StepSeconds(1.9f);
    EXPECT_TRUE(fetched.errors.empty());
    StepSeconds(0.5f);
    EXPECT_EQ(fetched.errors, std::vector<Error>{Error::Timeout});
}

TEST_F(RemoteConfigManagerTest, QuittingActivatesTheLastFetchedValues) {
    // Creates the manager so that it is there to react to the quit. Nothing has been fetched and
    // no frame is stepped, so the Activate call must be made during the quit itself.
    Manager();
    ApplicationStatusDetector::Instance().OnApplicationQuit();
    EXPECT_EQ(calls.Of("remote_config", "Activate").size(), 1u);
}

}  // namespace
}  // namespace Corvane::RemoteConfig
