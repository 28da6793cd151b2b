#include <gtest/gtest.h>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/loop/loop.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/testing/allocation_counter.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

// A frame of the presentation systems with tweens running, a sound playing, a body falling and the pointer held
// allocates nothing.
TEST(SteadyFrameTest, AFrameOfInputTweensSoundAndBodiesAllocatesNothing) {
    if (!testing::AllocationCounter::Available()) {
        GTEST_SKIP() << "allocations are counted in sanitized builds";
    }
    Scene scene;
    Loop loop(scene);
    InputSystem input;
    InputScript script;
    TweenManager tweens;
    AudioSystem audio;
    Physics2D physics;
    input.SetScript(&script);
    loop.AddSystem(input);
    loop.AddSystem(physics);
    loop.AddSystem(tweens);
    loop.AddSystem(audio);

    GameObject& object = GameObject::Create("Widget");
    tween::LocalMoveX(object.transform(), 100, 1.0f).SetLoops(-1, LoopType::Yoyo);
    tween::Scale(object.transform(), 2, 0.5f).SetLoops(-1, LoopType::Yoyo);
    GameObject::Create("Logo").AddComponent<Rigidbody2D>();
    AudioSource& source = GameObject::Create("Sound").AddComponent<AudioSource>();
    source.clip = AudioClips::Get("Victory_Text");
    source.loop = true;
    source.Play();
    script.Press(1, {10, 10});
    loop.RunFrames(3);

    testing::AllocationCounter counter;
    loop.RunFrames(60);
    EXPECT_EQ(counter.Allocations(), 0);
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace engine
