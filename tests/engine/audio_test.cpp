/*
 * Checks the audio code from sound files to output device. The first tests write WAV bytes by
 * hand, or have ffmpeg make Ogg files, and read length and format back through AudioClip. The
 * playback tests use generated clips on the silent backend and advance them with Step, where a
 * plain Step is a sixtieth of a second. The mixer tests multiply gains down a group tree. The
 * final two replace the output, once with a backend that records what it is told and once with SDL
 * on its dummy driver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

// ---- sound files written by hand ----

void Put16(std::string& b, std::uint32_t v) {
  // WAV numbers are little-endian, so the low byte goes first: 8000 is 0x1F40 and becomes 40 1F.
  // Bits above the sixteenth are dropped.
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Low half first, which keeps the whole value little-endian: 48000 is 0x0000BB80 and becomes 80 BB
// 00 00.
void Put32(std::string& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The defaults describe half a second of sound, 4000 frames at 8000 per second, and tests change
// only the fields they care about.
struct WavLayout {
  std::uint32_t formatTag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  std::uint32_t subFormat = 1;  // for extensible
  std::uint32_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint32_t bits = 16;
  std::uint32_t frames = 4000;
  // The first four characters are the id and the rest is the body. Empty means no extra chunk; a
  // non-empty value shorter than four characters makes substr throw.
  std::string chunkBeforeData;  // an extra chunk id + body placed between fmt and data
};

// Assembles the file from the inside out, because each chunk states its size ahead of its content
// and the RIFF size needs the finished body.
std::string MakeWav(const WavLayout& s) {
  // Bytes per frame across the channels: 2 channels of 32 bits give 8.
  const std::uint32_t blockAlign = s.channels * s.bits / 8;
  std::string fmt;
  Put16(fmt, s.formatTag);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  Put32(fmt, s.rate * blockAlign);
  Put16(fmt, blockAlign);
  Put16(fmt, s.bits);
  if (s.formatTag == 0xFFFE) {
    // The extension is 22 bytes long: 2 for the bits, 4 for the zero field, 2 for the sub-format
    // and 14 of padding.
    Put16(fmt, 22);
    Put16(fmt, s.bits);
    Put32(fmt, 0);
    Put16(fmt, s.subFormat);
    fmt.append(14, '\0');  // the rest of the sub-format GUID
  }
  std::string body = "WAVE";
  body += "fmt ";
  Put32(body, static_cast<std::uint32_t>(fmt.size()));
  body += fmt;
  if (!s.chunkBeforeData.empty()) {
    const std::string payload = s.chunkBeforeData.substr(4);
    body += s.chunkBeforeData.substr(0, 4);
    // The stated size leaves out the pad byte: a body of "abc" is stored as 3 and followed by one
    // zero, since RIFF chunks start on even offsets.
    Put32(body, static_cast<std::uint32_t>(payload.size()));
    body += payload;
    if (payload.size() % 2 == 1) body.push_back('\0');
  }
  body += "data";
  Put32(body, s.frames * blockAlign);
  // Zero samples are silence; the tests look at the headers and not at the sound. The cast widens
  // the product before it is used as a length.
  body.append(static_cast<std::size_t>(s.frames) * blockAlign, '\0');
  std::string file = "RIFF";
  // The RIFF size counts from WAVE onward, without the 8 bytes of the RIFF id and the size itself.
  // For the default layout that is 4 + 24 + 8 + 8000 = 8036.
  Put32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

// Creates missing parent directories and replaces an existing file, so a path can be reused from
// row to row. The stream closes within the statement, which lets the caller read the file straight
// away.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class AudioTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    Resources::SetRoot("");
    EngineTest::TearDown();
  }
  // Each call makes a new object, so sources from several calls are independent. Tests start
  // playback themselves with Play.
  AudioSource* MakeSource(const AudioClipPtr& clip, bool loop = false) {
    AudioSource* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = loop;
    return s;
  }
};

// ---- clip lengths ----

TEST_F(AudioTest, WavLengthComesFromItsHeaders) {
  struct Row {
    const char* name;
    WavLayout layout;
    double length;
  };
  WavLayout pcm;
  WavLayout floatStereo;
  floatStereo.formatTag = 3;
  floatStereo.channels = 2;
  floatStereo.rate = 48000;
  floatStereo.bits = 32;
  floatStereo.frames = 36000;
  // The sub-format keeps its default of 1, so the samples are still PCM although the main tag says
  // extensible.
  WavLayout extensible = pcm;
  extensible.formatTag = 0xFFFE;
  extensible.frames = 12000;
  WavLayout oddChunk = pcm;
  oddChunk.chunkBeforeData = "LISTabc";  // three bytes of body: padded to an even size
  const Row rows[] = {
      {"pcm16 mono", pcm, 0.5},
      {"float stereo", floatStereo, 0.75},
      {"extensible pcm", extensible, 1.5},
      {"odd-sized chunk before the data", oddChunk, 0.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Every row overwrites the same file, and the clip takes its name from the file name without
    // the extension.
    const std::string path = dataDir() + "/clip.wav";
    WriteFile(path, MakeWav(row.layout));
    const AudioClipPtr clip = AudioClip::LoadFile(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->format(), AudioClipFormat::Wav);
    EXPECT_NEAR(clip->lengthAsDouble(), row.length, 1e-9);
    EXPECT_EQ(clip->frequency(), static_cast<int>(row.layout.rate));
    EXPECT_EQ(clip->channels(), static_cast<int>(row.layout.channels));
    EXPECT_EQ(clip->name(), "clip");
  }
}

// A file that exists but cannot be used gives null and an error with its full path; a resource
// that does not exist gives a different message with the resource path.
TEST_F(AudioTest, UnreadableSoundFilesAreRejectedWithAnError) {
  WavLayout adpcm;
  adpcm.formatTag = 2;
  const std::string full = MakeWav(WavLayout{});
  // The cut at 30 bytes falls inside the fmt chunk, after 10 of its 16 bytes. The headless file
  // has the Ogg page marker but only zeros behind it.
  const std::map<std::string, std::string> files = {
      {"adpcm.wav", MakeWav(adpcm)},
      {"truncated.wav", full.substr(0, 30)},
      {"noise.wav", std::string(64, 'x')},
      {"empty.ogg", ""},
      {"headless.ogg", std::string("OggS") + std::string(40, '\0')},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string path = dataDir() + "/" + name;
    WriteFile(path, bytes);
    EXPECT_EQ(AudioClip::LoadFile(path), nullptr);
    EXPECT_TRUE(LogHas("Audio clip has an unsupported format: " + path));
  }
  EXPECT_EQ(AudioClip::Load("Audio/NoSuchClip"), nullptr);
  EXPECT_TRUE(LogHas("Audio clip not found: Audio/NoSuchClip"));
}

TEST_F(AudioTest, ResourceClipsAreFoundByPathWithoutExtension) {
  const std::string root = dataDir() + "/resources";
  WriteFile(root + "/Audio/Menu.wav", MakeWav(WavLayout{}));
  Resources::SetRoot(root);
  const AudioClipPtr clip = AudioClip::Load("Audio/Menu");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Menu");
  EXPECT_NEAR(clip->length(), 0.5f, 1e-6f);
}

// Real encoders produce the input, so the test depends on the ffmpeg at hand: without the program
// it is skipped, and without one of the encoders only that row is.
TEST_F(AudioTest, OggLengthComesFromTheLastGranule) {
  if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  struct Row {
    const char* codec;
    AudioClipFormat format;
  };
  for (const Row& row : {Row{"libvorbis", AudioClipFormat::OggVorbis}, Row{"libopus", AudioClipFormat::OggOpus}}) {
    SCOPED_TRACE(row.codec);
    const std::string path = dataDir() + "/tone-" + row.codec + ".ogg";
    // The quotes keep a data directory with spaces in one argument, and -nostdin stops ffmpeg from
    // reading the test runner's input.
    const std::string command =
        std::string("ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:duration=1.5 ") +
        "-ar 48000 -c:a " + row.codec + " '" + path + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      std::cout << "ffmpeg has no " << row.codec << " encoder; row skipped\n";
      continue;
    }
    const AudioClipPtr clip = AudioClip::LoadFile(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->format(), row.format);
    // The tolerance of 2 ms is tighter than the priming, so a length that included those samples
    // would fail.
    EXPECT_NEAR(clip->lengthAsDouble(), 1.5, 0.002);  // Opus priming samples (6.5 ms here) are not sound
    EXPECT_EQ(clip->channels(), 1);
  }
}

// ---- playback state (silent output) ----

TEST_F(AudioTest, ClipPlaysOnRealTimeAndStopsAtItsEnd) {
  struct Row {
    const char* name;
    float timeScale;
    float dt;
    int framesToEnd;
  };
  const Row rows[] = {
      {"normal speed", 1.0f, 1.0f / 60.0f, 60},
      {"game paused at a hundredth, frame sum a hair short", 0.01f, 0.02f, 50},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RestartEngine();
    Time::timeScale = row.timeScale;
    AudioSource* source = MakeSource(AudioClip::Create("beep", 1.0f));
    source->Play();
    // The name is a C string, so it is wrapped to compare the text and not the pointer.
    EXPECT_EQ(Engine::Current().Service<AudioService>().backend().name(), std::string("silent"));
    Step(row.framesToEnd / 2, row.dt);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
    // Stops one frame before the end, so the next step shows that the clip ends on exactly that
    // frame.
    Step(row.framesToEnd / 2 - 1, row.dt);
    EXPECT_TRUE(source->isPlaying());
    Step(1, row.dt);
    EXPECT_FALSE(source->isPlaying());
    // A clip that has run out reads as rewound, not as standing at its length.
    EXPECT_EQ(source->time(), 0.0f);
  }
}

// 90 frames are 1.5 seconds, which wraps to 0.5 in a one second clip. The 600 frames after that
// are ten more passes.
TEST_F(AudioTest, LoopingClipWrapsAndPlaysOn) {
  AudioSource* source = MakeSource(AudioClip::Create("music", 1.0f), true);
  source->Play();
  Step(90);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
  Step(600);
  EXPECT_TRUE(source->isPlaying());
}

// Only unpaused frames move the clip: 30 give 0.5 seconds, the 60 while paused add nothing, and 30
// more give 1.0.
TEST_F(AudioTest, PauseHoldsTheClipWhereItWasAndStopRewindsIt) {
  AudioSource* source = MakeSource(AudioClip::Create("music", 2.0f), true);
  source->Play();
  Step(30);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Step(60);
  EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Step(30);
  EXPECT_NEAR(source->time(), 1.0f, 1e-4f);

  source->Play();  // from the start again
  EXPECT_EQ(source->time(), 0.0f);
  Step(30);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  source->UnPause();  // nothing to resume after a stop
  Step(10);
  EXPECT_FALSE(source->isPlaying());
}

// A listener pause differs from a source's own Pause: time stands still, but isPlaying stays true.
TEST_F(AudioTest, ListenerPauseFreezesEverySourceButLeavesThemPlaying) {
  AudioSource* music = MakeSource(AudioClip::Create("music", 1.0f), true);
  AudioSource* sfx = MakeSource(AudioClip::Create("boom", 0.5f));
  music->Play();
  sfx->Play();
  Step(15);
  AudioListener::pause = true;
  // Two seconds is longer than either clip, so the effect would have ended if the pause did not
  // hold it.
  Step(120);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(sfx->isPlaying());
  EXPECT_NEAR(music->time(), 0.25f, 1e-4f);
  EXPECT_NEAR(sfx->time(), 0.25f, 1e-4f);
  AudioListener::pause = false;
  // The effect had 0.25 seconds left, which is 15 frames, so it ends on the last of them while the
  // looping music reaches 0.5.
  Step(15);
  EXPECT_FALSE(sfx->isPlaying());
  EXPECT_NEAR(music->time(), 0.5f, 1e-4f);
}

TEST_F(AudioTest, ChangingTheClipOrDisablingTheSourceStopsIt) {
  const AudioClipPtr a = AudioClip::Create("a", 1.0f);
  const AudioClipPtr b = AudioClip::Create("b", 1.0f);
  AudioSource* source = MakeSource(a, true);
  source->Play();
  Step(10);
  // Assigning another clip stops playback at once, without waiting for a frame, and the new clip
  // does not start until Play is called.
  source->clip = b;
  EXPECT_FALSE(source->isPlaying());
  Step(10);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  Step(10);
  EXPECT_TRUE(source->isPlaying());

  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // With playOnAwake off, activating the object again leaves the source stopped; the interrupted
  // clip is not resumed.
  source->playOnAwake = false;
  source->gameObject()->SetActive(true);
  EXPECT_FALSE(source->isPlaying());
  source->playOnAwake = true;
  source->SetEnabled(false);
  source->SetEnabled(true);  // enabling with playOnAwake plays the clip from the start
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

// isPlaying covers one-shots as well as the source's clip, while time belongs to the clip alone. A
// click of 0.25 seconds ends after 15 frames.
TEST_F(AudioTest, OneShotsPlayOverTheClipUntilTheirOwnEnd) {
  AudioSource* source = MakeSource(AudioClip::Create("music", 4.0f));
  source->PlayOneShot(AudioClip::Create("click", 0.25f), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);  // the one-shot is not the source's clip
  Step(15);
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  source->PlayOneShot(AudioClip::Create("click", 0.25f));
  source->Stop();  // stops both
  EXPECT_FALSE(source->isPlaying());
  // A frame later the source is still silent, so neither sound comes back during the update.
  Step(1);
  EXPECT_FALSE(source->isPlaying());
}

// ---- mixer ----

TEST_F(AudioTest, MixerParametersAreGainsMultipliedDownTheGroups) {
  const AudioMixerPtr mixer = AudioMixer::Create("SoundMixer");
  ASSERT_TRUE(mixer->AddGroup("Music"));
  ASSERT_TRUE(mixer->AddGroup("Menu", "Music"));
  ASSERT_TRUE(mixer->ExposeParameter("MusicVolume", "Music"));
  ASSERT_TRUE(mixer->ExposeParameter("MasterVolume", "Master"));
  EXPECT_FALSE(mixer->ExposeParameter("MusicVolume", "Master"));  // taken
  EXPECT_FALSE(mixer->AddGroup("Orphan", "NoSuchGroup"));

  AudioSource* source = MakeSource(AudioClip::Create("music", 1.0f));
  source->outputAudioMixerGroup = mixer->FindGroup("Menu");
  source->volume = 0.5f;
  // Exposed parameters start at a gain of 1, which leaves only the source's volume.
  EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.5f);
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", 0.5f));
  EXPECT_TRUE(mixer->SetFloat("MasterVolume", 0.8f));
  // 0.5 from the source, 0.5 from Music and 0.8 from Master multiply to 0.2; the listener volume
  // set next halves that to 0.1.
  EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.2f);
  AudioListener::volume = 0.5f;
  EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.1f);
  source->mute = true;
  EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.0f);
  source->mute = false;

  // What is written reads back unchanged; what cannot be heard plays as silence.
  float value = 0.0f;
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -3.0f));
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
  EXPECT_FLOAT_EQ(value, -3.0f);
  EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.0f);

  // A marker value: a failed GetFloat must leave the caller's variable untouched.
  value = 42.0f;
  EXPECT_FALSE(mixer->SetFloat("Volume", 1.0f));
  EXPECT_FALSE(mixer->GetFloat("Volume", value));
  EXPECT_FLOAT_EQ(value, 42.0f);
  // Clearing goes back to the default of 1, not to the value that was set before.
  EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
  EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(AudioTest, MixerResourceDeclaresGroupsAndExposedParameters) {
  const std::string root = dataDir() + "/resources";
  WriteFile(root + "/Audio/SoundMixer.json", R"({ "name": "SoundMixer",
      "groups": [ { "name": "Music" }, { "name": "SFX", "parent": "Master" } ],
      "exposed": [ { "name": "MusicVolume", "group": "Music" }, { "name": "SFXVolume", "group": "SFX", "default": 0.5 } ] })");
  // One exposed parameter that names an undeclared group is enough to reject the whole mixer.
  WriteFile(root + "/Audio/Broken.json", R"({ "exposed": [ { "name": "X", "group": "Nowhere" } ] })");
  Resources::SetRoot(root);

  const AudioMixerPtr mixer = AudioMixer::Load("Audio/SoundMixer");
  ASSERT_NE(mixer, nullptr);
  float value = 0.0f;
  EXPECT_TRUE(mixer->GetFloat("SFXVolume", value));
  EXPECT_FLOAT_EQ(value, 0.5f);
  ASSERT_NE(mixer->FindGroup("SFX"), nullptr);
  // The declared default of 0.5 applies without a SetFloat call; Master stands at 1 and adds
  // nothing.
  EXPECT_FLOAT_EQ(mixer->FindGroup("SFX")->EffectiveGain(), 0.5f);

  EXPECT_EQ(AudioMixer::Load("Audio/Broken"), nullptr);
  EXPECT_TRUE(LogHas("Audio mixer is malformed: Audio/Broken"));
  EXPECT_EQ(AudioMixer::Load("Audio/Nothing"), nullptr);
  EXPECT_TRUE(LogHas("Audio mixer not found: Audio/Nothing"));
}

// ---- what the device is told ----

class RecordingBackend final : public AudioBackend {
 public:
  struct Voice {
    bool playing = false;
    bool paused = false;
    bool loop = false;
    float gain = 0.0f;
    double offset = 0.0;
  };
  // The map belongs to the test, which can go on reading it after the service has taken ownership
  // of the backend.
  std::map<VoiceId, Voice>* voices;
  explicit RecordingBackend(std::map<VoiceId, Voice>* out) : voices(out) {}
  [[nodiscard]] const char* name() const override { return "recording"; }
  [[nodiscard]] bool audible() const override { return true; }
  // Replaces the whole record, so a restarted voice begins playing and unpaused whatever it held
  // before.
  void Start(VoiceId id, const AudioClipPtr&, double offset, bool loop, float gain) override {
    (*voices)[id] = Voice{true, false, loop, gain, offset};
  }
  void SetGain(VoiceId id, float gain) override { (*voices)[id].gain = gain; }
  void SetPaused(VoiceId id, bool paused) override { (*voices)[id].paused = paused; }
  // The entry stays in the map with playing cleared, so a test can still look at a voice that has
  // been stopped.
  void Stop(VoiceId id) override { (*voices)[id].playing = false; }
};

TEST_F(AudioTest, DeviceFollowsVolumesPausesAndEnds) {
  std::map<VoiceId, RecordingBackend::Voice> voices;
  // The backend has to be in place before the first Play, or the voices would start on the
  // previous one.
  Engine::Current().Service<AudioService>().UseBackend(std::make_unique<RecordingBackend>(&voices));
  AudioSource* music = MakeSource(AudioClip::Create("music", 1.0f), true);
  AudioSource* sfx = MakeSource(AudioClip::Create("boom", 0.5f));
  music->volume = 0.5f;
  music->Play();
  sfx->Play();
  ASSERT_EQ(voices.size(), 2u);
  // The map is ordered by id and the music starts first, so this relies on later voices getting
  // higher ids.
  const VoiceId musicVoice = voices.begin()->first;
  const VoiceId sfxVoice = std::next(voices.begin())->first;
  EXPECT_TRUE(voices[musicVoice].loop);
  EXPECT_FLOAT_EQ(voices[musicVoice].gain, 0.5f);

  music->volume = 0.25f;  // a fade writes the volume every frame
  // A changed volume reaches the device with the next frame, not at the moment of assignment.
  Step();
  EXPECT_FLOAT_EQ(voices[musicVoice].gain, 0.25f);

  AudioListener::pause = true;
  Step();
  EXPECT_TRUE(voices[musicVoice].paused);
  EXPECT_TRUE(voices[sfxVoice].paused);
  AudioListener::pause = false;
  // The listener's pause ends as the music's own pause begins: after the next frame the effect's
  // voice runs again and the music's stays held.
  music->Pause();
  Step();
  EXPECT_TRUE(voices[musicVoice].paused);
  EXPECT_FALSE(voices[sfxVoice].paused);

  Step(30);  // the effect reaches its end: its voice is released
  EXPECT_FALSE(voices[sfxVoice].playing);
  // A paused source keeps its voice; destroying the object is what releases it.
  EXPECT_TRUE(voices[musicVoice].playing);
  Destroy(music->gameObject());
  Step();
  EXPECT_FALSE(voices[musicVoice].playing);
}

TEST_F(AudioTest, SdlOutputOnTheDummyDriverPlaysWithoutTrouble) {
  // The last argument of 0 keeps a driver chosen from outside. It has to be set before the new
  // engine opens its audio device.
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the test runner sets it; a hand run may not
  engine_.reset();
  testing_support::ResetProcessState();
  EngineOptions options;
  // The fixture's usual engine plays on the silent backend; a real output is tried only when the
  // engine is not headless.
  options.headless = false;
  engine_ = std::make_unique<Engine>(options);
  AudioService& service = Engine::Current().Service<AudioService>();
  if (std::string(service.backend().name()) != "sdl") GTEST_SKIP() << "no audio device could be opened";

  const std::string path = dataDir() + "/tone.wav";
  WavLayout layout;
  layout.rate = 22050;
  // 11025 frames at 22050 per second make a clip of half a second.
  layout.frames = 11025;
  WriteFile(path, MakeWav(layout));
  AudioSource* source = MakeSource(AudioClip::LoadFile(path));
  source->Play();
  source->PlayOneShot(AudioClip::Create("generated", 0.1f));  // nothing to decode: stays silent
  Step(10);
  source->volume = 0.3f;
  // Jumps to 0.25 seconds. The 5 paused frames add nothing and the next 10 lead to about 0.42,
  // still short of 0.5; the 30 after that pass the end.
  source->SetTime(0.25f);
  AudioListener::pause = true;
  Step(5);
  AudioListener::pause = false;
  Step(10);
  EXPECT_TRUE(source->isPlaying());
  Step(30);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  Step();
  engine_.reset();  // closes the device with a voice still playing
  // Gives the fixture a live engine again before its teardown runs.
  engine_ = std::make_unique<Engine>();
}

}  // namespace
