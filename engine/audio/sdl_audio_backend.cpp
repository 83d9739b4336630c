// The device backend: SDL_mixer channels, one per voice. The engine owns playback state; this file
// only makes it heard, so every call tolerates voices it could not start (no free channel, a clip
// that does not decode, a generated clip without samples).

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkBytes = 1024;

class SdlAudioBackend final : public AudioBackend {
 public:
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Info(std::string("Audio device unavailable, playing silently: ") + SDL_GetError());
      return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);  // formats built in need no library; a failure here is fine
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkBytes) != 0) {
      Log::Info(std::string("Audio device unavailable, playing silently: ") + Mix_GetError());
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    deviceFrequency_ = frequency;
    bytesPerFrame_ = static_cast<std::size_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    Mix_AllocateChannels(kChannels);
    owner_.assign(kChannels, 0);
    opened_ = true;
    return true;
  }

  ~SdlAudioBackend() override {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_) {
      if (v.partial != nullptr) Mix_FreeChunk(v.partial);
    }
    for (auto& [id, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  [[nodiscard]] const char* name() const override { return "sdl"; }
  [[nodiscard]] bool audible() const override { return true; }

  void Start(VoiceId voice, const AudioClipPtr& clip, double offset, bool loop, float gain) override {
    Stop(voice);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return;
    const int channel = FreeChannel();
    if (channel < 0) {
      if (!warnedBusy_) Log::Warning("Audio: every channel is busy; a sound is skipped");
      warnedBusy_ = true;
      return;
    }
    Playing p;
    p.channel = channel;
    p.clip = clip;
    Mix_Chunk* play = chunk;
    // SDL_mixer always starts a chunk at its beginning; a late start plays the rest of the samples.
    // A looping voice restarts whole, which is what the listener hears on the next pass anyway.
    if (offset > 0.0 && !loop && bytesPerFrame_ > 0) {
      const auto frames = static_cast<std::size_t>(offset * deviceFrequency_);
      const std::size_t skip = frames * bytesPerFrame_;
      if (skip >= chunk->alen) return;
      p.partial = Mix_QuickLoad_RAW(chunk->abuf + skip, static_cast<Uint32>(chunk->alen - skip));
      if (p.partial == nullptr) return;
      play = p.partial;
    }
    Mix_Volume(channel, ToMixVolume(gain));
    if (Mix_PlayChannel(channel, play, loop ? -1 : 0) < 0) {
      if (p.partial != nullptr) Mix_FreeChunk(p.partial);
      return;
    }
    owner_[channel] = voice;
    voices_.emplace(voice, p);
  }

  void SetGain(VoiceId voice, float gain) override {
    if (const Playing* p = Find(voice)) Mix_Volume(p->channel, ToMixVolume(gain));
  }

  void SetPaused(VoiceId voice, bool paused) override {
    const Playing* p = Find(voice);
    if (p == nullptr) return;
    if (paused) {
      Mix_Pause(p->channel);
    } else {
      Mix_Resume(p->channel);
    }
  }

  void Stop(VoiceId voice) override {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Mix_HaltChannel(it->second.channel);
    owner_[it->second.channel] = 0;
    if (it->second.partial != nullptr) Mix_FreeChunk(it->second.partial);
    voices_.erase(it);
  }

  void EndFrame() override {
    // Decoded clips stay while any clip object or voice still uses them.
    std::unordered_set<std::uint64_t> inUse;
    for (const auto& [id, v] : voices_) inUse.insert(v.clip->id());
    for (auto it = chunks_.begin(); it != chunks_.end();) {
      if (it->second.clip.expired() && inUse.count(it->first) == 0) {
        Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Playing {
    int channel = -1;
    AudioClipPtr clip;
    Mix_Chunk* partial = nullptr;  // the rest of the clip for a late start; borrows the clip's samples
  };
  struct Decoded {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };

  static int ToMixVolume(float gain) {
    const float g = std::isfinite(gain) ? std::fmin(std::fmax(gain, 0.0f), 1.0f) : 0.0f;
    return static_cast<int>(std::lround(g * MIX_MAX_VOLUME));
  }

  const Playing* Find(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
  }

  // Channels are handed out here rather than by SDL_mixer: a channel that fell silent on its own
  // stays ours until the engine stops its voice, so stopping never cuts another voice's sound.
  int FreeChannel() const {
    for (int i = 0; i < kChannels; ++i) {
      if (owner_[i] == 0) return i;
    }
    return -1;
  }

  Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
    if (!clip || clip->filePath().empty()) return nullptr;
    if (const auto it = chunks_.find(clip->id()); it != chunks_.end()) return it->second.chunk;
    Mix_Chunk* chunk = Mix_LoadWAV(clip->filePath().c_str());
    if (chunk == nullptr) {
      if (undecodable_.insert(clip->id()).second) {
        Log::Warning("Audio clip could not be decoded: " + clip->filePath() + " (" + Mix_GetError() + ")");
      }
      return nullptr;
    }
    chunks_.emplace(clip->id(), Decoded{clip, chunk});
    return chunk;
  }

  bool opened_ = false;
  bool warnedBusy_ = false;
  int deviceFrequency_ = kFrequency;
  std::size_t bytesPerFrame_ = 0;
  std::vector<VoiceId> owner_;  // voice on each channel, 0 for a free one
  std::unordered_map<VoiceId, Playing> voices_;
  std::unordered_map<std::uint64_t, Decoded> chunks_;  // by clip id
  std::unordered_set<std::uint64_t> undecodable_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend() {
  auto backend = std::make_unique<SdlAudioBackend>();
  if (!backend->Open()) return nullptr;
  return backend;
}

}  // namespace engine
