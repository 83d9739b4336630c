// Header readers for the sound files clips come from. They look at headers only and check every
// offset against the bytes they were given: sound files come from outside the program.

#include <cstring>

#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/enum_names.h"

namespace engine {
namespace {

std::uint32_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8);
}
std::uint32_t U32(const std::string& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }
std::uint64_t U64(const std::string& b, std::size_t at) {
  return U32(b, at) | (static_cast<std::uint64_t>(U32(b, at + 4)) << 32);
}
bool Has(const std::string& b, std::size_t at, const char* tag, std::size_t n) {
  return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

constexpr std::uint32_t kWavPcm = 1;
constexpr std::uint32_t kWavFloat = 3;
constexpr std::uint32_t kWavExtensible = 0xFFFE;

// An Ogg page header: "OggS", version, flags, granule position, serial, sequence, checksum, segments.
constexpr std::size_t kOggHeader = 27;

struct OggPage {
  std::size_t start = 0;
  std::int64_t granule = 0;
  std::uint32_t serial = 0;
  std::size_t bodyStart = 0;
  std::size_t bodySize = 0;
};

std::optional<OggPage> ReadPage(const std::string& b, std::size_t at) {
  if (!Has(b, at, "OggS", 4) || at + kOggHeader > b.size() || b[at + 4] != 0) return std::nullopt;
  OggPage page;
  page.start = at;
  page.granule = static_cast<std::int64_t>(U64(b, at + 6));
  page.serial = U32(b, at + 14);
  const std::size_t segments = static_cast<std::uint8_t>(b[at + 26]);
  if (at + kOggHeader + segments > b.size()) return std::nullopt;
  std::size_t size = 0;
  for (std::size_t i = 0; i < segments; ++i) size += static_cast<std::uint8_t>(b[at + kOggHeader + i]);
  page.bodyStart = at + kOggHeader + segments;
  page.bodySize = size;
  if (page.bodyStart + size > b.size()) return std::nullopt;
  return page;
}

}  // namespace

constexpr std::array<EnumMember<AudioClipFormat>, 4> kAudioClipFormatNames{{
    {AudioClipFormat::Generated, "Generated"},
    {AudioClipFormat::Wav, "Wav"},
    {AudioClipFormat::OggVorbis, "OggVorbis"},
    {AudioClipFormat::OggOpus, "OggOpus"},
}};

std::string ToString(AudioClipFormat format) { return NameIn(kAudioClipFormatNames, format); }

std::optional<AudioFileInfo> ReadWavInfo(const std::string& b) {
  if (!Has(b, 0, "RIFF", 4) || !Has(b, 8, "WAVE", 4)) return std::nullopt;
  AudioFileInfo info;
  info.format = AudioClipFormat::Wav;
  std::uint32_t blockAlign = 0;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    if (Has(b, at, "fmt ", 4)) {
      if (size < 16 || body + 16 > b.size()) return std::nullopt;
      std::uint32_t tag = U16(b, body);
      if (tag == kWavExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (size < 40 || body + 26 > b.size()) return std::nullopt;
        tag = U16(b, body + 24);
      }
      if (tag != kWavPcm && tag != kWavFloat) return std::nullopt;
      info.channels = static_cast<int>(U16(b, body + 2));
      info.frequency = static_cast<int>(U32(b, body + 4));
      blockAlign = U16(b, body + 12);
      if (info.channels <= 0 || info.frequency <= 0 || blockAlign == 0) return std::nullopt;
      haveFormat = true;
    } else if (Has(b, at, "data", 4)) {
      if (!haveFormat) return std::nullopt;
      // A writer that streamed the file may leave the size unset; the rest of the file is the data.
      const std::size_t available = b.size() - body;
      const std::size_t dataSize = size > available ? available : size;
      info.samples = static_cast<std::int64_t>(dataSize / blockAlign);
      return info;
    }
    const std::size_t next = body + static_cast<std::size_t>(size) + (size & 1u);
    if (next <= at) return std::nullopt;
    at = next;
  }
  return std::nullopt;
}

std::optional<AudioFileInfo> ReadOggInfo(const std::string& b) {
  const auto first = ReadPage(b, 0);
  if (!first) return std::nullopt;
  AudioFileInfo info;
  std::int64_t preSkip = 0;
  const std::size_t p = first->bodyStart;
  if (first->bodySize >= 16 && Has(b, p, "\x01vorbis", 7)) {
    info.format = AudioClipFormat::OggVorbis;
    info.channels = static_cast<std::uint8_t>(b[p + 11]);
    info.frequency = static_cast<int>(U32(b, p + 12));
  } else if (first->bodySize >= 19 && Has(b, p, "OpusHead", 8)) {
    // Opus counts granules at 48 kHz whatever the input rate, after a pre-skip of priming samples.
    info.format = AudioClipFormat::OggOpus;
    info.channels = static_cast<std::uint8_t>(b[p + 9]);
    preSkip = U16(b, p + 10);
    info.frequency = 48000;
  } else {
    return std::nullopt;
  }
  if (info.channels <= 0 || info.frequency <= 0) return std::nullopt;

  // The length is the granule position of the stream's last page: search back from the end.
  std::int64_t last = -1;
  for (std::size_t at = b.size() >= 4 ? b.size() - 4 : 0; at > first->start; --at) {
    if (b[at] != 'O') continue;
    const auto page = ReadPage(b, at);
    if (!page || page->serial != first->serial || page->granule < 0) continue;
    last = page->granule;
    break;
  }
  if (last < 0) return std::nullopt;
  info.samples = last > preSkip ? last - preSkip : 0;
  return info;
}

}  // namespace engine
