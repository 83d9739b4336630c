#pragma once
// AudioMixer: a tree of groups that sources route into, with exposed float parameters that scale the
// groups' loudness.
//
// Every exposed parameter is bound to one group, and its value is a linear gain (0 silent, 1 as
// recorded) on that group. A group's gain is the product of its parameters' values; what a source
// finally plays at is its own volume times the gains of its group and of every group above it, times
// AudioListener::volume, clamped to 0..1. GetFloat returns exactly what SetFloat stored (values are
// not clamped there), so a settings screen reads back what it wrote.
//
// Mixers are resources (JSON, loaded by path) or built in code:
//
//   { "name": "SoundMixer",
//     "groups": [ { "name": "Music", "parent"?: "Master" }, { "name": "SFX" } ],   // "Master" always exists
//     "exposed": [ { "name": "MusicVolume", "group": "Music", "default"?: 1.0 },
//                  { "name": "SFXVolume",   "group": "SFX" } ] }
//
// Groups are handed out as shared pointers that keep their mixer alive.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] AudioMixer& audioMixer() const { return *mixer_; }
  [[nodiscard]] const AudioMixerGroup* parent() const { return parent_; }
  // This group's gain times its ancestors' gains.
  [[nodiscard]] float EffectiveGain() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup(AudioMixer* mixer, std::string name, const AudioMixerGroup* parent)
      : mixer_(mixer), name_(std::move(name)), parent_(parent) {}

  AudioMixer* mixer_;
  std::string name_;
  const AudioMixerGroup* parent_;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // A mixer with only its "Master" group.
  static std::shared_ptr<AudioMixer> Create(std::string name);
  // Loads a mixer resource by path (".json"). Missing or malformed: logs an error, yields null.
  static std::shared_ptr<AudioMixer> Load(const std::string& resourcePath);
  // Builds a mixer from JSON in the format above; on failure returns null and sets `error`.
  static std::shared_ptr<AudioMixer> FromJson(const nlohmann::ordered_json& json, std::string* error);

  [[nodiscard]] const std::string& name() const { return name_; }

  // Adds a group under `parent` ("Master" when empty); null when the name is taken or the parent unknown.
  AudioMixerGroupPtr AddGroup(const std::string& name, const std::string& parent = "");
  [[nodiscard]] AudioMixerGroupPtr FindGroup(const std::string& name);
  [[nodiscard]] AudioMixerGroupPtr master() { return FindGroup("Master"); }

  // Exposes a parameter on a group; false when the name is taken or the group unknown.
  bool ExposeParameter(const std::string& name, const std::string& group, float defaultValue = 1.0f);

  // Both return false, and change nothing, for a name that is not exposed.
  bool SetFloat(const std::string& name, float value);
  bool GetFloat(const std::string& name, float& value) const;
  bool ClearFloat(const std::string& name);  // back to the parameter's default

  // The product of the values of the parameters bound to `group` (1 with none).
  [[nodiscard]] float GroupGain(const AudioMixerGroup& group) const;

 private:
  struct Parameter {
    std::string name;
    const AudioMixerGroup* group;
    float value;
    float defaultValue;
  };
  struct Token {};

 public:
  AudioMixer(Token, std::string name);  // use Create

 private:
  [[nodiscard]] Parameter* FindParameter(const std::string& name);
  [[nodiscard]] const Parameter* FindParameter(const std::string& name) const;

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Parameter> parameters_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace engine
