/*
 * Creates immutable, shared clips from a resource path, a file or a bare length. Load resolves the
 * path and passes it to LoadFile, which reads the whole file but keeps only what the header
 * readers report. Create fills in the same info without a file.
 */
#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cmath>
#include <filesystem>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace engine {
namespace {
// Starts at 1 and is atomic, so clips created on different threads still get distinct ids.
std::atomic<std::uint64_t> g_nextClipId{1};
}  // namespace

AudioClip::AudioClip(std::string name, std::string filePath, AudioFileInfo info)
    : name_(std::move(name)), filePath_(std::move(filePath)), info_(info), id_(g_nextClipId++) {}

AudioClipPtr AudioClip::Load(const std::string& resourcePath) {
  const auto file = Resources::FindFile(resourcePath, {".ogg", ".wav"});
  if (!file) {
    Log::Error("Audio clip not found: " + resourcePath);
    return nullptr;
  }
  return LoadFile(*file);
}

AudioClipPtr AudioClip::LoadFile(const std::string& filePath) {
  const auto bytes = Files::ReadAllText(filePath);
  if (!bytes) {
    Log::Error("Audio clip could not be read: " + filePath);
    return nullptr;
  }
  // The bytes decide the format, not the extension: a WAV file named .ogg still loads through the
  // second reader.
  std::optional<AudioFileInfo> info = ReadOggInfo(*bytes);
  if (!info) info = ReadWavInfo(*bytes);
  if (!info) {
    Log::Error("Audio clip has an unsupported format: " + filePath);
    return nullptr;
  }
  std::string name = std::filesystem::path(filePath).stem().string();
  // The constructor is private, so make_shared could not call it.
  return AudioClipPtr(new AudioClip(std::move(name), filePath, *info));
}

AudioClipPtr AudioClip::Create(std::string name, float lengthSeconds, int frequency, int channels) {
  AudioFileInfo info;
  info.format = AudioClipFormat::Generated;
  info.frequency = frequency > 0 ? frequency : 44100;
  info.channels = channels > 0 ? channels : 1;
  // 0.5 seconds at 44100 Hz gives 22050 samples. Zero, negative and NaN lengths fail the
  // comparison and give an empty clip.
  info.samples = lengthSeconds > 0.0f
                     ? static_cast<std::int64_t>(std::llround(static_cast<double>(lengthSeconds) * info.frequency))
                     : 0;
  return AudioClipPtr(new AudioClip(std::move(name), std::string(), info));
}

}  // namespace engine
