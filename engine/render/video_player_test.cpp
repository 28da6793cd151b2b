#include "engine/render/video_player.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/time/time.h"

namespace {

class VideoPlayerTest : public ::testing::Test {
  protected:
    VideoPlayerTest() { engine::Time::Reset(); }
    ~VideoPlayerTest() override { engine::Time::Reset(); }

    engine::VideoPlayer& Player(float length, bool looping = false) {
        auto& player = engine::GameObject::Create("Video").AddComponent<engine::VideoPlayer>();
        player.clip = std::make_shared<engine::VideoClip>(engine::VideoClip{"clip", length, 64, 36});
        player.isLooping = looping;
        return player;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            loop.Frame(0.1f);
    }

    engine::Scene scene;
    engine::Loop loop{scene};
};

TEST_F(VideoPlayerTest, AClipIsPreparedOnTheNextFrameWithAPictureOfItsSizeAndPlaysForItsLength) {
    auto& player = Player(0.5f);
    Frames(1);  // started
    player.Prepare();
    EXPECT_FALSE(player.isPrepared());
    Frames(1);
    ASSERT_TRUE(player.isPrepared());
    EXPECT_EQ(player.texture()->width(), 64);
    EXPECT_EQ(player.texture()->height(), 36);
    player.Play();
    Frames(4);
    EXPECT_TRUE(player.isPlaying());
    Frames(1);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(VideoPlayerTest, ALoopingClipGoesRoundAndStopEndsIt) {
    auto& player = Player(0.2f, true);
    Frames(1);
    player.Play();
    Frames(10);
    EXPECT_TRUE(player.isPlaying());
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isPrepared());
}

TEST_F(VideoPlayerTest, WithoutAClipNothingPlays) {
    auto& player = Player(1);
    player.clip.reset();
    Frames(1);
    player.Prepare();
    player.Play();
    Frames(2);
    EXPECT_FALSE(player.isPrepared());
    EXPECT_FALSE(player.isPlaying());
}

}  // namespace
