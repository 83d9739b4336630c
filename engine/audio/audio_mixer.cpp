/*
 * Models a tree of groups under "Master", where exposed parameters act as linear gains on the
 * group they name. The mixer owns its groups, and the pointers it hands out share ownership of the
 * whole mixer. Load reads a JSON resource and FromJson builds the mixer through the same AddGroup
 * and ExposeParameter calls that code can use, so both follow the same rules.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  // Multiplies the gains from this group up to the root: 0.5 here under a Master at 0.8 gives 0.4.
  // A zero anywhere on the way silences the group.
  for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_) gain *= mixer_->GroupGain(*g);
  return gain;
}

AudioMixer::AudioMixer(Token, std::string name) : name_(std::move(name)) {
  // The root has no parent, which is what ends the walk in EffectiveGain.
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, "Master", nullptr)));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  return std::make_shared<AudioMixer>(Token{}, std::move(name));
}

AudioMixerGroupPtr AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
  if (name.empty() || FindGroup(name)) return nullptr;
  // The parent must already exist, so groups are added top down and no cycle can form.
  const AudioMixerGroupPtr up = FindGroup(parent.empty() ? "Master" : parent);
  if (!up) return nullptr;
  // Each group has its own allocation, so the raw parent and parameter pointers stay valid as the
  // list grows.
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, name, up.get())));
  // This aliasing pointer refers to the group but counts as an owner of the mixer, so a held group
  // keeps its mixer alive.
  return AudioMixerGroupPtr(shared_from_this(), groups_.back().get());
}

AudioMixerGroupPtr AudioMixer::FindGroup(const std::string& name) {
  for (const auto& g : groups_) {
    if (g->name() == name) return AudioMixerGroupPtr(shared_from_this(), g.get());
  }
  return nullptr;
}

bool AudioMixer::ExposeParameter(const std::string& name, const std::string& group, float defaultValue) {
  if (name.empty() || FindParameter(name) != nullptr) return false;
  const AudioMixerGroupPtr g = FindGroup(group);
  if (!g) return false;
  // The last two fields are the default and the current value, equal at first. Several parameters
  // may name one group; their gains multiply.
  parameters_.push_back({name, g.get(), defaultValue, defaultValue});
  return true;
}

AudioMixer::Parameter* AudioMixer::FindParameter(const std::string& name) {
  for (Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(const std::string& name) const {
  for (const Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
  Parameter* p = FindParameter(name);
  if (p == nullptr) return false;
  // Stored as given, even if negative or NaN, so GetFloat returns exactly what was set; GroupGain
  // does the filtering.
  p->value = value;
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
  const Parameter* p = FindParameter(name);
  // For an unknown name the caller's variable is left untouched.
  if (p == nullptr) return false;
  value = p->value;
  return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
  Parameter* p = FindParameter(name);
  if (p == nullptr) return false;
  p->value = p->defaultValue;
  return true;
}

float AudioMixer::GroupGain(const AudioMixerGroup& group) const {
  // A group with no parameters stays at 1 and passes its parent's gain through unchanged.
  float gain = 1.0f;
  for (const Parameter& p : parameters_) {
    if (p.group != &group) continue;
    // A NaN or negative setting must not turn into noise: it plays as silence.
    gain *= std::isfinite(p.value) && p.value > 0.0f ? p.value : 0.0f;
  }
  return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::ordered_json& json, std::string* error) {
  auto fail = [error](const std::string& message) -> std::shared_ptr<AudioMixer> {
    if (error != nullptr) *error = message;
    return nullptr;
  };
  try {
    if (!json.is_object()) return fail("the mixer must be a JSON object");
    auto mixer = Create(json.value("name", std::string("AudioMixer")));
    if (const auto it = json.find("groups"); it != json.end()) {
      if (!it->is_array()) return fail("\"groups\" must be an array");
      for (const auto& g : *it) {
        const std::string name = g.at("name").get<std::string>();
        // The constructor already made this group and AddGroup would refuse the duplicate, so a
        // file may list it harmlessly.
        if (name == "Master") continue;
        // Also fails when the parent is listed later in the array, since groups are added in file
        // order.
        if (!mixer->AddGroup(name, g.value("parent", std::string()))) return fail("bad group \"" + name + "\"");
      }
    }
    // Comes after the groups because ExposeParameter looks its group up by name.
    if (const auto it = json.find("exposed"); it != json.end()) {
      if (!it->is_array()) return fail("\"exposed\" must be an array");
      for (const auto& p : *it) {
        const std::string name = p.at("name").get<std::string>();
        if (!mixer->ExposeParameter(name, p.at("group").get<std::string>(), p.value("default", 1.0f))) {
          return fail("bad exposed parameter \"" + name + "\"");
        }
      }
    }
    return mixer;
  } catch (const nlohmann::json::exception& e) {
    // A missing required key or a value of the wrong type throws; here it becomes an ordinary
    // failure and the half-built mixer is released.
    return fail(e.what());
  }
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& resourcePath) {
  const JsonResource resource = Resources::LoadJson(resourcePath);
  if (resource.status == JsonResource::Status::Missing) {
    Log::Error("Audio mixer not found: " + resourcePath);
    return nullptr;
  }
  // Starts with the loader's own message, so a file that didn't parse is logged with that reason;
  // FromJson replaces it if the content is at fault.
  std::string error = resource.error;
  std::shared_ptr<AudioMixer> mixer;
  if (resource.status == JsonResource::Status::Ok) mixer = FromJson(resource.json, &error);
  if (!mixer) Log::Error("Audio mixer is malformed: " + resourcePath + " (" + error + ")");
  return mixer;
}

}  // namespace engine
