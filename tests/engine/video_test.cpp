#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/video/video_player.h"
#include "tests/common/engine_test.h"

extern char** environ;

using namespace engine;

namespace {

// Runs a program with an argument vector (no shell). False when it cannot start or fails.
bool RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class VideoPlayerTest : public testing_support::EngineTest {
 protected:
  // A 64×48 clip of `frames` frames at 25 fps, mpeg4 with B-frames, so the decoder holds the last
  // frames back until it is drained.
  std::string MakeClip(int frames, const std::vector<std::string>& extra = {}) {
    const std::string path = (std::filesystem::path(dataDir()) / "clip.mp4").string();
    std::vector<std::string> args = {"ffmpeg",
                                     "-v",
                                     "error",
                                     "-nostdin",
                                     "-y",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "testsrc=size=64x48:rate=25",
                                     "-frames:v",
                                     std::to_string(frames),
                                     "-c:v",
                                     "mpeg4",
                                     "-bf",
                                     "2",
                                     "-pix_fmt",
                                     "yuv420p"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(path);
    return RunProgram(args) ? path : std::string();
  }

  VideoPlayer* MakePlayer(const std::string& url) {
    auto* player = GameObject::Create("video")->AddComponent<VideoPlayer>();
    player->playOnAwake = false;
    player->url = url;
    player->loopPointReached.Subscribe([this](VideoPlayer&) { ++loops; }, player);
    player->errorReceived.Subscribe([this](VideoPlayer&, const std::string& message) { errors.push_back(message); },
                                    player);
    return player;
  }

  int loops = 0;
  std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, PlaysEveryFrameInRealTimeAndRaisesLoopPointOnceAtTheEnd) {
  const std::string clip = MakeClip(10);
  if (clip.empty()) GTEST_SKIP() << "ffmpeg is not available to make a test clip";
  VideoPlayer* player = MakePlayer(clip);
  Time::timeScale = 0.0f;  // a paused game: the video still runs on real time

  player->Play();
  ASSERT_TRUE(player->isPlaying());
  EXPECT_TRUE(player->isPrepared());
  EXPECT_EQ(player->width(), 64);
  EXPECT_EQ(player->height(), 48);
  EXPECT_NEAR(player->length(), 0.4, 1e-6);
  ASSERT_NE(player->texture(), nullptr);
  EXPECT_EQ(player->texture()->width(), 64);
  EXPECT_EQ(player->texture()->height(), 48);
  EXPECT_EQ(player->texture()->pixels().size(), 64u * 48u * 4u);
  EXPECT_EQ(player->frame(), 0);  // the first picture is there as soon as Play returns
  const std::vector<std::uint8_t> first = player->texture()->pixels();

  std::vector<std::int64_t> shown;
  for (int i = 0; i < 60; ++i) {  // one second at 60 frames a second
    Step();
    if (shown.empty() || shown.back() != player->frame()) shown.push_back(player->frame());
    if (i == 12) {
      EXPECT_EQ(player->frame(), 5) << "13 frames of 1/60 s are 0.217 s: frame 5 of 25 fps";
    }
  }
  EXPECT_EQ(shown, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));  // the last ones too (drained)
  EXPECT_EQ(loops, 1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NE(player->texture()->pixels(), first);  // the picture really changed
  EXPECT_TRUE(errors.empty());

  player->Play();  // again from the start after the end
  EXPECT_EQ(player->frame(), 0);
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndLoopingRaisesLoopPointEachPass) {
  const std::string clip = MakeClip(10);
  if (clip.empty()) GTEST_SKIP() << "ffmpeg is not available to make a test clip";
  VideoPlayer* player = MakePlayer(clip);
  player->isLooping = true;
  player->Play();
  Step(10);
  const std::int64_t held = player->frame();
  player->Pause();
  Step(30);
  EXPECT_EQ(player->frame(), held);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(player->isPaused());

  player->Play();
  Step(60);  // 1 s from 10/60 s in: the 0.4 s clip ends at 0.4 s and 0.8 s and 1.2 s of play time
  EXPECT_EQ(loops, 2);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_GE(player->frame(), 0);
  EXPECT_LE(player->frame(), 9);
}

TEST_F(VideoPlayerTest, StopDropsThePictureAndRaisesNothingUntilPlayedAgain) {
  const std::string clip = MakeClip(10);
  if (clip.empty()) GTEST_SKIP() << "ffmpeg is not available to make a test clip";
  VideoPlayer* player = MakePlayer(clip);
  player->Play();
  Step(15);
  ASSERT_GT(player->frame(), 0);
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->frame(), -1);
  EXPECT_EQ(player->texture(), nullptr);
  EXPECT_EQ(player->time(), 0.0);
  Step(60);  // well past where the clip would have ended
  EXPECT_EQ(loops, 0);

  player->Play();  // from the first frame, and on to the end
  EXPECT_EQ(player->frame(), 0);
  ASSERT_NE(player->texture(), nullptr);
  Step(30);
  EXPECT_EQ(loops, 1);
}

// A download cut short: the frames that arrived play, and the end still comes, so whatever waits
// for it (an ad's close) is never left hanging.
TEST_F(VideoPlayerTest, ATruncatedFilePlaysWhatItHasAndEnds) {
  const std::string clip = MakeClip(50, {"-movflags", "+faststart"});  // index first, as streamed files are
  if (clip.empty()) GTEST_SKIP() << "ffmpeg is not available to make a test clip";
  const std::string bytes = Files::ReadAllText(clip).value_or("");
  ASSERT_FALSE(bytes.empty());
  const std::string cut = (std::filesystem::path(dataDir()) / "cut.mp4").string();
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

  VideoPlayer* player = MakePlayer(cut);
  player->Play();
  ASSERT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->length(), 2.0, 1e-6);  // what the index promises
  std::int64_t last = -1;
  for (int i = 0; i < 180 && player->isPlaying(); ++i) {
    Step();
    last = std::max(last, player->frame());
  }
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(loops, 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_GT(last, 0);
  EXPECT_LT(last, 49);
}

TEST_F(VideoPlayerTest, AMissingOrUndecodableSourceLogsAndPlaysNothing) {
  const std::string garbage = (std::filesystem::path(dataDir()) / "garbage.mp4").string();
  std::ofstream(garbage, std::ios::binary) << "this is not a video at all";
  struct Case {
    std::string url;
    std::string reason;  // empty: whatever FFmpeg says
  };
  const std::vector<Case> cases = {
      {(std::filesystem::path(dataDir()) / "missing.mp4").string(), "No such file or directory"},
      {garbage, ""},
      {"http://127.0.0.1:9/ad.mp4", "only local files can be played"},
      {"", "no file is set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    errors.clear();
    VideoPlayer* player = MakePlayer(c.url);
    player->Play();
    Step(3);
    const std::string prefix = "VideoPlayer could not open " + c.url + ": ";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with(prefix)) << errors[0];
    EXPECT_GT(errors[0].size(), prefix.size());
    if (!c.reason.empty()) {
      EXPECT_EQ(errors[0], prefix + c.reason);
    }
    EXPECT_EQ(LogCount(errors[0]), 1u);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->frame(), -1);
  }
  EXPECT_EQ(loops, 0);
}

}  // namespace
