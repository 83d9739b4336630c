#pragma once
// AudioClip: a sound the game can play. Its length, rate and channel count are read from the file's
// headers when it loads (RIFF WAVE with PCM or float samples; Ogg Vorbis or Ogg Opus), so they are
// known without an audio device and without decoding. The samples themselves are decoded only by an
// audio device that plays the clip.
//
// Clips are shared: sources and game data hold AudioClipPtr.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

enum class AudioClipFormat : std::int32_t { Generated = 0, Wav = 1, OggVorbis = 2, OggOpus = 3 };
std::string ToString(AudioClipFormat format);

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// What the headers of a sound file say.
struct AudioFileInfo {
  AudioClipFormat format = AudioClipFormat::Generated;
  int frequency = 0;  // samples per second per channel
  int channels = 0;
  std::int64_t samples = 0;  // sample frames per channel
  [[nodiscard]] double length() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0.0; }
};

// Header readers over a file's bytes; nullopt when the bytes are not a readable file of that kind.
std::optional<AudioFileInfo> ReadWavInfo(const std::string& bytes);
std::optional<AudioFileInfo> ReadOggInfo(const std::string& bytes);

class AudioClip {
 public:
  // Loads a resource by path without extension ("Audio/Menu" tries Audio/Menu.ogg, then .wav). A
  // missing or unreadable clip logs an error and yields null.
  static AudioClipPtr Load(const std::string& resourcePath);
  // Loads a sound file by its file-system path.
  static AudioClipPtr LoadFile(const std::string& filePath);
  // A silent clip of the given length, for generated content and tests.
  static AudioClipPtr Create(std::string name, float lengthSeconds, int frequency = 44100, int channels = 1);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] float length() const { return static_cast<float>(info_.length()); }  // seconds
  [[nodiscard]] double lengthAsDouble() const { return info_.length(); }
  [[nodiscard]] int frequency() const { return info_.frequency; }
  [[nodiscard]] int channels() const { return info_.channels; }
  [[nodiscard]] std::int64_t samples() const { return info_.samples; }
  [[nodiscard]] AudioClipFormat format() const { return info_.format; }
  [[nodiscard]] const std::string& filePath() const { return filePath_; }  // empty for generated clips
  [[nodiscard]] std::uint64_t id() const { return id_; }                   // unique for the process

 private:
  AudioClip(std::string name, std::string filePath, AudioFileInfo info);

  std::string name_;
  std::string filePath_;
  AudioFileInfo info_;
  std::uint64_t id_ = 0;
};

}  // namespace engine
