/*
 * Plays a clip by running a clock and showing each decoded frame once its time has come. Play
 * opens the source through Prepare when needed, and Rewind puts the first picture on the texture
 * at once. From then on Update feeds frame time to Advance, which decodes one frame ahead: its
 * time waits in pending_ while its picture stays in the decoder. Failures to open or rewind end in
 * Fail, which closes the decoder before it reports.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/enum_names.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/video/video_decoder.h"

namespace engine {
namespace {
// A frame may be due a hair before the clock reaches it in floating point.
constexpr double kSlack = 1e-6;
// A very long frame (a stall, a debugger) catches up over several updates instead of decoding the
// whole clip in one.
constexpr int kMaxFramesPerAdvance = 240;
}  // namespace

constexpr std::array<EnumMember<VideoSource>, 2> kVideoSourceNames{{
    {VideoSource::VideoClip, "VideoClip"},
    {VideoSource::Url, "Url"},
}};

std::string ToString(VideoSource source) { return NameIn(kVideoSourceNames, source); }

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

// The source as the caller set it, not the resolved file; Play compares it with openedPath_ to
// notice a change.
std::string VideoPlayer::SourcePath() const { return source == VideoSource::Url ? url : clip; }

std::optional<std::string> VideoPlayer::Resolve(std::string* error) const {
  if (source == VideoSource::VideoClip) {
    if (clip.empty()) {
      *error = "no clip is set";
      return std::nullopt;
    }
    auto file = Resources::FindFile(clip, {".mp4", ".webm", ".mov", ".mkv"});
    if (!file) *error = "no such resource";
    return file;
  }
  if (url.empty()) {
    *error = "no file is set";
    return std::nullopt;
  }
  std::string path = url;
  if (path.starts_with("file://")) {
    path.erase(0, 7);
    if (path.starts_with("localhost/")) path.erase(0, 9);
  } else if (path.find("://") != std::string::npos) {
    *error = "only local files can be played";
    return std::nullopt;
  }
  return path;
}

// Closing first means a handler of errorReceived already sees an unprepared, stopped player, and a
// later Play tries the file afresh.
void VideoPlayer::Fail(const std::string& path, const std::string& reason) {
  Close();
  playing_ = false;
  const std::string message = "VideoPlayer could not open " + path + ": " + reason;
  Log::Error(message);
  errorReceived.Invoke(*this, message);
}

// Leaves the texture alone, so the last picture remains after a failure; Stop drops it separately.
void VideoPlayer::Close() {
  decoder_.reset();
  openedPath_.clear();
  pending_.reset();
}

bool VideoPlayer::Prepare() {
  Close();
  ended_ = false;
  clock_ = 0.0;
  // Here -1 marks a decoder nothing was shown from, which lets Rewind skip the seek. A file that
  // cannot seek can therefore still play once.
  frame_ = -1;
  std::string reason;
  const std::optional<std::string> path = Resolve(&reason);
  if (!path) {
    Fail(SourcePath(), reason);
    return false;
  }
  decoder_ = VideoDecoder::Open(*path, &reason);
  if (!decoder_) {
    Fail(SourcePath(), reason);
    return false;
  }
  openedPath_ = SourcePath();
  width_ = decoder_->width();
  height_ = decoder_->height();
  frameRate_ = decoder_->frameRate();
  length_ = decoder_->length();
  frameCount_ = decoder_->frameCount();
  // A texture of the same size is kept, so those already holding it see the new clip too.
  if (!texture_ || texture_->width() != width_ || texture_->height() != height_) {
    texture_ = std::make_shared<Texture>(width_, height_,
                                         std::vector<std::uint8_t>(static_cast<std::size_t>(width_) * height_ * 4, 0));
  }
  if (!Rewind()) return false;
  prepareCompleted.Invoke(*this);
  return true;
}

bool VideoPlayer::Rewind() {
  if (frame_ >= 0 && !decoder_->Rewind()) {
    Fail(SourcePath(), "the file cannot seek back to its start");
    return false;
  }
  clock_ = 0.0;
  endOfStream_ = false;
  ended_ = false;
  // Provisional: Advance corrects it from the last frame's time when the stream runs out.
  endTime_ = length_;
  lastFrameAt_ = -1.0;
  pending_ = decoder_->Next();
  if (pending_) {
    // The first picture is shown right away, even if its timestamp lies after 0.
    Show(*pending_);
    pending_.reset();
  } else {
    endOfStream_ = true;
  }
  return true;
}

void VideoPlayer::Play() {
  // A changed source takes effect here, not when the property is set. A paused clip matches
  // neither branch and runs on from its clock.
  if (!decoder_ || openedPath_ != SourcePath()) {
    if (!Prepare()) return;
  } else if (ended_) {
    if (!Rewind()) return;
  }
  playing_ = true;
  playFrame_ = Time::frameCount;
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
  Close();
  playing_ = false;
  ended_ = false;
  clock_ = 0.0;
  frame_ = -1;
  texture_.reset();
}

void VideoPlayer::Show(double at) {
  decoder_->CopyRgba(texture_->pixels().data());
  texture_->Apply();
  // The index comes from the time rather than from a count, so 0.5 s at 30 frames per second is
  // frame 15 even if frames were missing before it.
  frame_ = std::llround(at * frameRate_);
  lastFrameAt_ = at;
}

void VideoPlayer::Advance(double seconds) {
  if (!playing_ || !decoder_) return;
  clock_ += seconds;
  bool looped = false;
  for (int n = 0; n < kMaxFramesPerAdvance; ++n) {
    if (!pending_ && !endOfStream_) {
      pending_ = decoder_->Next();
      if (!pending_) {
        endOfStream_ = true;
        // The container's length can be off; the last frame's own time is not.
        if (lastFrameAt_ >= 0.0) endTime_ = lastFrameAt_ + 1.0 / frameRate_;
      }
    }
    if (pending_) {
      // If the clock goes from 0 to 0.1 s at 25 frames per second, the frames at 0.04 and 0.08 are
      // shown in turn and the one at 0.12 stays pending.
      if (*pending_ > clock_ + kSlack) return;
      Show(*pending_);
      pending_.reset();
      continue;
    }
    // All frames are out, but the last one still has display time left.
    if (clock_ + kSlack < endTime_) return;

    // The end of the clip. State is settled before the event, whose handlers may stop, restart or
    // destroy the player.
    if (!isLooping) {
      playing_ = false;
      ended_ = true;
      clock_ = endTime_;
      loopPointReached.Invoke(*this);
      return;
    }
    if (looped) return;  // one loop per update; the rest of the time carries into the next
    // Must be computed before Rewind, which resets both values. A clock of 10.03 s on a 10 s clip
    // carries 0.03 s into the next pass.
    const double over = std::clamp(clock_ - endTime_, 0.0, endTime_);
    if (!Rewind()) return;
    clock_ = over;
    looped = true;
    loopPointReached.Invoke(*this);
    if (!playing_ || !decoder_) return;
  }
}

void VideoPlayer::OnEnable() {
  if (playOnAwake && !playing_ && !SourcePath().empty()) Play();
}

void VideoPlayer::Update() {
  if (playFrame_ == Time::frameCount) return;  // Play() showed this frame's picture already
  Advance(Time::unscaledDeltaTime);
}

// Closes the file as well, so enabling the component again with playOnAwake starts the clip from
// its beginning.
void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { Close(); }

}  // namespace engine
