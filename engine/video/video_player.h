#pragma once
// VideoPlayer: plays the video of a local file into a texture, decoding on the main thread as the
// frames come due. Playback runs in real (unscaled) frame time at the clip's own frame rate, so a
// paused game (time scale near 0) does not freeze a house video ad.
//
//   auto* player = go->AddComponent<engine::VideoPlayer>();
//   player->source = engine::VideoSource::Url;
//   player->url = path;               // a file path, or a file:// URL
//   player->loopPointReached.Subscribe(this, &VideoAd::OnEnded);
//   player->Play();
//
// A file that is missing or cannot be decoded logs "VideoPlayer could not open <path>: <reason>",
// raises errorReceived and plays nothing. Other URL schemes are refused the same way: the player
// never reaches the network.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/image/texture.h"

namespace engine {

class VideoDecoder;

enum class VideoSource : std::int32_t {
  VideoClip = 0,  // `clip`: a resource path below the resources folder
  Url = 1,        // `url`: a file path or file:// URL
};
std::string ToString(VideoSource source);

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  VideoSource source = VideoSource::Url;
  std::string url;
  std::string clip;
  bool isLooping = false;
  bool playOnAwake = true;  // plays when enabled, once a source is set

  // Opens the source and shows its first frame without playing. False (after the error report)
  // when it cannot be opened. Play() prepares on its own.
  bool Prepare();
  void Play();   // from the start, from where it was paused, or again after the end
  void Pause();  // keeps the position and the frame on screen
  void Stop();   // back to the start; closes the file and drops the texture

  [[nodiscard]] bool isPlaying() const { return playing_; }
  [[nodiscard]] bool isPrepared() const { return decoder_ != nullptr; }
  [[nodiscard]] bool isPaused() const { return decoder_ != nullptr && !playing_ && !ended_; }
  [[nodiscard]] double time() const { return clock_; }         // seconds into the current pass
  [[nodiscard]] double length() const { return length_; }      // seconds; 0 until prepared
  [[nodiscard]] std::int64_t frame() const { return frame_; }  // index of the frame on screen; -1 for none
  [[nodiscard]] std::int64_t frameCount() const { return frameCount_; }
  [[nodiscard]] double frameRate() const { return frameRate_; }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  // The frame on screen as RGBA8; the same texture is rewritten (and Apply()'d) frame by frame.
  [[nodiscard]] std::shared_ptr<Texture> texture() const { return texture_; }

  Event<VideoPlayer&> loopPointReached;  // at the end of the clip, and at each end while looping
  Event<VideoPlayer&> prepareCompleted;
  Event<VideoPlayer&, const std::string&> errorReceived;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Advances playback by `seconds` of real time (Update calls it with the unscaled frame time).
  void Advance(double seconds);

 private:
  [[nodiscard]] std::string SourcePath() const;
  [[nodiscard]] std::optional<std::string> Resolve(std::string* error) const;
  void Fail(const std::string& path, const std::string& reason);
  void Close();
  void Show(double at);
  bool Rewind();

  std::unique_ptr<VideoDecoder> decoder_;
  std::string openedPath_;  // the source the decoder was opened for
  std::shared_ptr<Texture> texture_;
  std::optional<double> pending_;  // time of the decoded frame not shown yet
  bool endOfStream_ = false;
  bool playing_ = false;
  bool ended_ = false;
  double clock_ = 0.0;
  double endTime_ = 0.0;  // when the last frame's display time runs out
  double lastFrameAt_ = -1.0;
  double length_ = 0.0;
  double frameRate_ = 0.0;
  std::int64_t frame_ = -1;
  std::int64_t frameCount_ = 0;
  std::int64_t playFrame_ = -1;  // the engine frame Play() ran in: that frame's Update adds no time
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
