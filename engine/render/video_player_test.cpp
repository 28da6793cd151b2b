#include "engine/render/video_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"

namespace {

// Eight pictures at 8 a second, 64x36: a light square on dark blue, 6 pixels further right on each picture.
// Found from the source tree (the parent of its resources folder), wherever the tests run.
const std::string kClipFile = std::filesystem::path(TUNDRIX_RESOURCE_SOURCE).parent_path() / "engine" / "render" /
                              "testdata" / "stepping_square.mp4";
// The same pictures stored out of order (B-frames): the decoder holds packets back before giving a picture.
const std::string kReorderedClipFile =
    std::filesystem::path(kClipFile).replace_filename("stepping_square_reordered.mp4");
constexpr int kClipFrames = 8;
constexpr float kFrameSeconds = 1.0f / 32;  // four loop frames to a picture
// Where the clip's second and fourth pictures start in the file (its header comes first).
constexpr size_t kClipSecondPictureAt = 1583;
constexpr size_t kClipFourthPictureAt = 1629;

// What draws while the clip plays: a renderer that wants pixels (as a window's does), the null backend, or no
// renderer at all (a headless run).
enum class Drawing { Pixels, NullBackend, NoRenderer };

// A copy of the test clip cut at a byte, or with garbage from there to its end.
std::string DamagedClip(const std::string& name, size_t from, bool cut) {
    std::ifstream in(kClipFile, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (cut) {
        bytes.resize(from);
    } else {
        bytes.replace(from, bytes.size() - from, std::string(bytes.size() - from, '\x5a'));
    }
    const std::string file = ::testing::TempDir() + name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file;
}

class VideoPlayerTest : public ::testing::Test {
  protected:
    VideoPlayerTest() {
        engine::Time::Reset();
        Use(Drawing::Pixels);
    }
    ~VideoPlayerTest() override {
        Use(Drawing::NoRenderer);
        engine::Time::Reset();
    }

    // The renderer from now on; the player asks when it opens a clip.
    void Use(Drawing drawing) {
        renderer.reset();
        backend.reset();
        if (drawing != Drawing::NoRenderer) {
            backend.emplace(drawing == Drawing::Pixels);
            renderer.emplace(scene, *backend);
        }
    }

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
    std::optional<engine::NullBackend> backend;
    std::optional<engine::RenderSystem> renderer;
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
    for (const Drawing drawing : {Drawing::Pixels, Drawing::NoRenderer}) {
        for (const std::string& file : {missing, corrupt}) {
            SCOPED_TRACE(file + (drawing == Drawing::Pixels ? ", drawn" : ", headless"));
            Use(drawing);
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

// A player that nothing draws shows the same pictures at the same frames as a drawn one, to the end of the clip or
// round again, without a picture written into its texture; also for a clip whose pictures are stored out of order.
struct ClockCase {
    const char* name;
    Drawing drawing;
    bool looping;
    bool reordered = false;
};

class VideoPlayerClockTest : public VideoPlayerTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(VideoPlayerClockTest, ThePicturesFollowTheFrameClockWhetherOrNotAnythingDraws) {
    const ClockCase c = GetParam();
    Use(c.drawing);
    auto& player = Player(c.reordered ? kReorderedClipFile : kClipFile, c.looping);
    player.Play();
    Frames(player, 1);
    ASSERT_TRUE(player.isPrepared()) << player.error();
    ASSERT_EQ(player.frame(), 0);
    ASSERT_TRUE(player.texture());
    EXPECT_EQ(player.texture()->width(), 64);
    EXPECT_EQ(player.texture()->height(), 36);
    const uint64_t versionPrepared = player.texture()->version();

    // Three rounds of the clip: picture n shows from n / 8 s; a looping clip goes round after its eighth picture's
    // time, one that does not loop stops on it.
    const int roundFrames = kClipFrames * 4;
    const std::vector<int> shown = Frames(player, 3 * roundFrames);
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        const int expected = c.looping ? (i + 1) % roundFrames / 4 : std::min((i + 1) / 4, kClipFrames - 1);
        ASSERT_EQ(shown[static_cast<size_t>(i)], expected) << "frame " << i;
    }
    EXPECT_EQ(player.isPlaying(), c.looping);
    EXPECT_TRUE(player.error().empty()) << player.error();
    if (c.drawing == Drawing::Pixels) {
        EXPECT_GT(player.texture()->version(), versionPrepared);
        EXPECT_NEAR(SquareColumn(*player.texture()), c.looping ? 5 : 5 + 6 * (kClipFrames - 1), 1);
    } else {
        EXPECT_EQ(player.texture()->version(), versionPrepared) << "a picture was written that nothing draws";
    }
}

INSTANTIATE_TEST_SUITE_P(Players, VideoPlayerClockTest,
                         ::testing::Values(ClockCase{"DrawnOnce", Drawing::Pixels, false},
                                           ClockCase{"DrawnLooping", Drawing::Pixels, true},
                                           ClockCase{"NullBackendOnce", Drawing::NullBackend, false},
                                           ClockCase{"NullBackendLooping", Drawing::NullBackend, true},
                                           ClockCase{"HeadlessOnce", Drawing::NoRenderer, false},
                                           ClockCase{"HeadlessLooping", Drawing::NoRenderer, true},
                                           ClockCase{"ReorderedDrawnOnce", Drawing::Pixels, false, true},
                                           ClockCase{"ReorderedHeadlessOnce", Drawing::NoRenderer, false, true},
                                           ClockCase{"ReorderedHeadlessLooping", Drawing::NoRenderer, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file cut after its third picture ends there, drawn or not, and a looping one goes round on those three.
TEST_F(VideoPlayerTest, AClipCutShortEndsAfterItsLastWholePictureWhetherOrNotAnythingDraws) {
    const std::string cut = DamagedClip("cut_clip.mp4", kClipFourthPictureAt, true);
    for (const Drawing drawing : {Drawing::Pixels, Drawing::NoRenderer}) {
        for (const bool looping : {false, true}) {
            SCOPED_TRACE(std::string(drawing == Drawing::Pixels ? "drawn" : "headless") +
                         (looping ? ", looping" : ", once"));
            Use(drawing);
            engine::LogCapture log;
            auto& player = Player(cut, looping);
            player.Play();
            Frames(player, 1);
            ASSERT_TRUE(player.isPrepared()) << player.error();
            const std::vector<int> shown = Frames(player, 3 * 4 + 4);
            EXPECT_EQ(shown[10], 2);
            EXPECT_EQ(shown[11], looping ? 0 : 2);
            EXPECT_EQ(shown.back(), looping ? 1 : 2);
            EXPECT_EQ(player.isPlaying(), looping);
            EXPECT_TRUE(player.error().empty()) << player.error();
            EXPECT_TRUE(log.Lines().empty());
            player.Stop();
        }
    }
}

// Headless, only the first picture is decoded: garbage where the later pictures were goes unnoticed, and the clip
// plays its eight pictures to the end.
TEST_F(VideoPlayerTest, HeadlessAClipBrokenAfterItsFirstPicturePlaysOnItsPackets) {
    const std::string broken = DamagedClip("broken_after_first_clip.mp4", kClipSecondPictureAt, false);
    Use(Drawing::NoRenderer);
    engine::LogCapture log;
    auto& player = Player(broken);
    player.Play();
    const std::vector<int> shown = Frames(player, 1 + kClipFrames * 4);
    EXPECT_EQ(shown[1], 0);
    EXPECT_EQ(shown[kClipFrames * 4 - 1], kClipFrames - 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.error().empty()) << player.error();
    EXPECT_TRUE(log.Lines().empty());
}
