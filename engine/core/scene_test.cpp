#include "engine/core/scene.h"

#include <gtest/gtest.h>

#include "engine/loop/loop.h"
#include "engine/time/time.h"

namespace engine {
namespace {

std::vector<std::string>* journal = nullptr;

// Writes every life-cycle call it receives into the journal.
class Recorder : public Component {
public:
    std::string label = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &calls; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> calls;
    Scene scene;
    Loop loop{scene};
};

TEST_F(SceneTest, EveryComponentOfALoadingSceneWakesBeforeAnyStarts) {
    scene.BeginLoad();
    auto& a = GameObject::Create("A").AddComponent<Recorder>();
    a.label = "a";  // authored after adding, in place when it wakes
    auto& b = GameObject::Create("B").AddComponent<Recorder>();
    b.label = "b";
    scene.AddAfterWakeHook([&] { calls.push_back("hook"); });
    EXPECT_TRUE(calls.empty());
    scene.FinishLoad();
    loop.Frame(1.0f / 60);
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "hook",
                                         "a.Start", "b.Start",    "a.Update", "b.Update"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SceneTest, AComponentAddedToALiveSceneWakesAtOnceAndStartsBeforeItsFirstFrame) {
    auto& r = GameObject::Create("A").AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    loop.Frame(1.0f / 60);
    EXPECT_EQ(calls.back(), "r.Update");
    EXPECT_EQ(calls[2], "r.Start");
    (void)r;
}

TEST_F(SceneTest, DeactivatingAParentDisablesItsChildrenAndAnInactiveObjectWakesOnlyWhenActivated) {
    auto& parent = GameObject::Create("P");
    auto& child = GameObject::Create("C", &parent.transform());
    parent.SetActive(false);
    child.AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(calls.back(), "r.OnDisable");
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesReferences) {
    auto& object = GameObject::Create("A");
    auto& r = object.AddComponent<Recorder>();
    auto& child = GameObject::Create("Child", &object.transform());
    Ref<Recorder> ref(&r);
    Ref<GameObject> childRef(&child);
    loop.Frame(1.0f / 60);
    calls.clear();
    Destroy(&object);
    EXPECT_TRUE(ref);  // still there until the frame ends
    loop.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    // destroyed in the frame it was asked for: no Update in that frame
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, ADelayedDestroyWaitsForGameTime) {
    auto& object = GameObject::Create("A");
    Ref<GameObject> ref(&object);
    Destroy(&object, 2.0f);
    Time::SetTimeScale(0.5f);
    loop.RunFrames(39, 0.1f);  // 1.95 s of game time
    EXPECT_TRUE(ref);
    loop.RunFrames(1, 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, ADuplicateDestroyedWhileWakingGetsNoFurtherCallbacks) {
    struct SelfDestroying : Component {
        void Awake() override { Destroy(this); }
        void OnEnable() override { ADD_FAILURE() << "OnEnable after Destroy"; }
        void Start() override { ADD_FAILURE() << "Start after Destroy"; }
    };
    auto& object = GameObject::Create("A");
    object.AddComponent<SelfDestroying>();
    loop.Frame(1.0f / 60);
    EXPECT_EQ(object.GetComponent<SelfDestroying>(), nullptr);
    EXPECT_NE(scene.Find("A"), nullptr);  // the object stays
}

TEST_F(SceneTest, ChildrenFollowTheirParentsTransform) {
    auto& parent = GameObject::Create("P");
    auto& child = GameObject::Create("C", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(math::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_EQ(scene.Roots(), (std::vector<Transform*>{&parent.transform()}));
    child.transform().SetParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().x, 12, 1e-4);
    EXPECT_EQ(scene.Roots(), (std::vector<Transform*>{&parent.transform(), &child.transform()}));
    EXPECT_NEAR(child.transform().localScale().x, 2, 1e-4);
}

// Takes only the late call; its Update and FixedUpdate are the base ones, which the scene stops making.
class LateOnly : public Component {
public:
    int lateCalls = 0;
    void LateUpdate() override { ++lateCalls; }
};

class FixedOnly : public Component {
public:
    int fixedCalls = 0;
    void FixedUpdate() override { ++fixedCalls; }
};

TEST_F(SceneTest, ATypeThatTakesOnlySomePerFrameCallsKeepsGettingThoseItTakes) {
    auto& object = GameObject::Create("A");
    auto& late = object.AddComponent<LateOnly>();
    auto& fixed = object.AddComponent<FixedOnly>();
    loop.RunFrames(10, 0.02f);  // one fixed step a frame
    EXPECT_EQ(late.lateCalls, 10);
    EXPECT_EQ(fixed.fixedCalls, 10);
    // Disabled and enabled again, each is back in its own calls only.
    late.SetEnabled(false);
    fixed.SetEnabled(false);
    loop.RunFrames(2, 0.02f);
    late.SetEnabled(true);
    fixed.SetEnabled(true);
    loop.RunFrames(3, 0.02f);
    EXPECT_EQ(late.lateCalls, 13);
    EXPECT_EQ(fixed.fixedCalls, 13);
}

// Enables (or disables) others from its Update, and attaches a new one.
class Switcher : public Recorder {
public:
    std::vector<Component*> toEnable;
    Component* toDisable = nullptr;
    bool attach = false;
    void Update() override {
        Recorder::Update();
        for (Component* c : toEnable) c->SetEnabled(true);
        if (toDisable) toDisable->SetEnabled(false);
        if (attach) {
            auto& added = gameObject().AddComponent<Recorder>();
            added.label = "added";
        }
        toEnable.clear();
        toDisable = nullptr;
        attach = false;
    }
};

TEST_F(SceneTest, AComponentEnabledDuringUpdateIsCalledInThatPassOnlyIfItComesAfterTheOneCalled) {
    auto& a = GameObject::Create("A").AddComponent<Recorder>();
    a.label = "a";
    auto& b = GameObject::Create("B").AddComponent<Switcher>();
    b.label = "b";
    auto& c = GameObject::Create("C").AddComponent<Recorder>();
    c.label = "c";
    auto& d = GameObject::Create("D").AddComponent<Recorder>();
    d.label = "d";
    loop.Frame(1.0f / 60);  // all started
    a.SetEnabled(false);
    c.SetEnabled(false);
    calls.clear();

    b.toEnable = {&a, &c};  // a comes before b: the pass has gone by it
    b.toDisable = &d;       // d comes after b: the pass skips it
    b.attach = true;        // a new one starts before its first Update, in the next frame
    loop.Frame(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Update", "a.OnEnable", "c.OnEnable", "d.OnDisable", "r.Awake",
                                               "r.OnEnable", "c.Update"}));
    calls.clear();
    loop.Frame(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"added.Start", "a.Update", "b.Update", "c.Update", "added.Update"}));
}

TEST(Math, EulerAnglesRoundTripInTheEnginesOrder) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {80, 5, 350}, {0, 0, 45}};
    for (const auto& e : cases) {
        Vector3 back = math::EulerAngles(math::Euler(e));
        EXPECT_NEAR(back.x, e.x, 1e-2);
        EXPECT_NEAR(back.y, e.y, 1e-2);
        EXPECT_NEAR(back.z, e.z, 1e-2);
    }
    // y first turns forward towards +x
    Vector3 f = math::Euler(0, 90, 0) * math::kForward;
    EXPECT_NEAR(f.x, 1, 1e-5);
    Quaternion look = math::LookRotation({1, 0, 0});
    EXPECT_NEAR(math::EulerAngles(look).y, 90, 1e-3);
}

}  // namespace
}  // namespace engine
