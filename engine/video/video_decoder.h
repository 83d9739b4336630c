#pragma once
// Reads the video stream of a local file with FFmpeg, one frame at a time, and converts a decoded
// frame to RGBA8. Only the file protocol is allowed, so a playlist inside a file can never make the
// decoder open a network address.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class VideoDecoder {
 public:
  // Null with `error` set when the file cannot be opened or holds no decodable video.
  [[nodiscard]] static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string* error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] double frameRate() const { return frameRate_; }
  [[nodiscard]] double length() const { return length_; }  // seconds, as the container states it
  [[nodiscard]] std::int64_t frameCount() const { return frameCount_; }

  // Decodes the next frame and returns its presentation time in seconds from the clip's start;
  // empty at the end of the stream (the decoder is drained first, so no trailing frame is lost).
  [[nodiscard]] std::optional<double> Next();
  // Converts the frame Next() returned into `rgba` (width × height × 4 bytes).
  void CopyRgba(std::uint8_t* rgba);
  // Back to the first frame. False when the file cannot seek.
  bool Rewind();

  struct State;  // the FFmpeg objects

 private:
  VideoDecoder();
  std::unique_ptr<State> state_;
  int width_ = 0;
  int height_ = 0;
  double frameRate_ = 0.0;
  double length_ = 0.0;
  std::int64_t frameCount_ = 0;
  std::int64_t decoded_ = 0;  // frames returned since the last rewind, for streams without timestamps
};

}  // namespace engine
