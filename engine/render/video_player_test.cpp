#include "engine/render/video_player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/time/time.h"

namespace {

// Eight pictures at 8 a second, 64x36: a light square on dark blue, 6 pixels further right on each picture.
// Found from the source tree (the parent of its resources folder), wherever the tests run.
const std::string kClipFile = std::filesystem::path(TUNDRIX_RESOURCE_SOURCE).parent_path() / "engine" / "render" /
                              "testdata" / "stepping_square.mp4";
constexpr int kClipFrames = 8;
constexpr float kFrameSeconds = 1.0f / 32;  // four loop frames to a picture

class VideoPlayerTest : public ::testing::Test {
  protected:
    VideoPlayerTest() { engine::Time::Reset(); }
    ~VideoPlayerTest() override { engine::Time::Reset(); }

    engine::VideoPlayer& Player(const std::string& file, bool looping = false) {
        auto& player = engine::GameObject::Create("Video").AddComponent<engine::VideoPlayer>();
        player.clip = std::make_shared<engine::VideoClip>(engine::VideoClip{"stepping_square", file});
        player.isLooping = looping;
        loop.Frame(kFrameSeconds);  // started
        return player;
    }
    // Steps the loop n frames and returns the picture indices shown after each.
    std::vector<int> Frames(engine::VideoPlayer& player, int n) {
        std::vector<int> shown;
        for (int i = 0; i < n; ++i) {
            loop.Frame(kFrameSeconds);
            shown.push_back(player.frame());
        }
        return shown;
    }
    // The column of the square's middle in the picture shown, from its brightest pixels on row 17.
    static int SquareColumn(const engine::Texture2D& picture) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.GetPixel(x, 17).r > 0.7f) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        return first < 0 ? -1 : (first + last) / 2;
    }

    engine::Scene scene;
    engine::Loop loop{scene};
};

TEST_F(VideoPlayerTest, PreparingDecodesTheFirstPictureOnTheNextFrameAtTheClipsSize) {
    auto& player = Player(kClipFile);
    player.Prepare();
    EXPECT_FALSE(player.isPrepared());
    Frames(player, 1);
    ASSERT_TRUE(player.isPrepared()) << player.error();
    EXPECT_EQ(player.frame(), 0);
    EXPECT_EQ(player.frameCount(), kClipFrames);
    EXPECT_DOUBLE_EQ(player.frameRate(), 8);
    ASSERT_TRUE(player.texture());
    EXPECT_EQ(player.texture()->width(), 64);
    EXPECT_EQ(player.texture()->height(), 36);
    // Not blank: the light square on the dark background, near its first place.
    EXPECT_LT(player.texture()->GetPixel(40, 5).r, 0.3f);
    EXPECT_NEAR(SquareColumn(*player.texture()), 5, 1);
}

TEST_F(VideoPlayerTest, PlayingShowsEveryPictureInTurnOnTheFrameClockAndEndsAfterTheLast) {
    auto& player = Player(kClipFile);
    player.Play();
    Frames(player, 1);  // prepared: picture 0
    std::vector<int> shown = Frames(player, kClipFrames * 4 - 1);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown[3], 1);  // 4 frames of 1/32 s make the eighth of a second a picture lasts
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), static_cast<size_t>(kClipFrames));
    EXPECT_EQ(shown.back(), kClipFrames - 1);
    // The square has moved on by 6 pixels a picture.
    EXPECT_NEAR(SquareColumn(*player.texture()), 5 + 6 * (kClipFrames - 1), 1);
    Frames(player, 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.frame(), kClipFrames - 1);  // the last picture stays
    EXPECT_TRUE(player.error().empty());
}

TEST_F(VideoPlayerTest, ALoopingClipGoesRoundToItsFirstPictureAndStopEndsIt) {
    auto& player = Player(kClipFile, true);
    player.Play();
    Frames(player, 1);
    std::vector<int> shown = Frames(player, kClipFrames * 4 + 4);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(shown[kClipFrames * 4 - 1], 0);
    EXPECT_EQ(shown.back(), 1);
    EXPECT_NEAR(SquareColumn(*player.texture()), 11, 1);
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isPrepared());
    EXPECT_EQ(player.frame(), -1);
}

TEST_F(VideoPlayerTest, AClipThatCannotBeDecodedLogsAnErrorAndNeverPlays) {
    const std::string missing = ::testing::TempDir() + "no_such_clip.mp4";
    const std::string corrupt = ::testing::TempDir() + "corrupt_clip.mp4";
    {
        // The real clip's first bytes, then garbage where its pictures were.
        std::ifstream in(kClipFile, std::ios::binary);
        std::string head(64, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream out(corrupt, std::ios::binary | std::ios::trunc);
        out << head << std::string(4096, '\x5a');
    }
    for (const std::string& file : {missing, corrupt}) {
        SCOPED_TRACE(file);
        engine::LogCapture log;
        auto& player = Player(file);
        player.Play();
        Frames(player, 3);
        EXPECT_FALSE(player.isPrepared());
        EXPECT_FALSE(player.isPlaying());
        EXPECT_FALSE(player.error().empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text.rfind("VideoPlayer: cannot play the clip \"stepping_square\": ", 0), 0u)
            << log.Lines()[0].text;
    }
}

TEST_F(VideoPlayerTest, WithoutAClipNothingPlays) {
    auto& player = Player(kClipFile);
    player.clip.reset();
    player.Prepare();
    player.Play();
    Frames(player, 2);
    EXPECT_FALSE(player.isPrepared());
    EXPECT_FALSE(player.isPlaying());
}

}  // namespace

TEST_F(VideoPlayerTest, ALoopingClipShowsTheSamePicturesInEveryRound) {
    auto& player = Player(kClipFile, true);
    player.Play();
    Frames(player, 1);
    // Each picture's pixels as first shown, then as shown in the next two rounds.
    std::vector<std::vector<uint8_t>> firstRound(kClipFrames);
    int checked = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kClipFrames * 4; ++i) {
            ASSERT_TRUE(player.isPlaying()) << player.error();
            const int index = player.frame();
            ASSERT_GE(index, 0);
            const uint8_t* pixels = player.texture()->Pixels();
            const std::vector<uint8_t> now(pixels, pixels + 64 * 36 * 4);
            if (round == 0) {
                firstRound[static_cast<size_t>(index)] = now;
            } else {
                EXPECT_EQ(now, firstRound[static_cast<size_t>(index)]) << "round " << round << ", picture " << index;
                ++checked;
            }
            Frames(player, 1);
        }
    }
    EXPECT_EQ(checked, 2 * kClipFrames * 4);
    EXPECT_TRUE(player.error().empty());
}
