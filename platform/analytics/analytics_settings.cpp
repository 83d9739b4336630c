/*
 * Loads the analytics settings from a JSON resource and lets environment variables replace the two
 * keys. The result's status separates a missing resource from an unreadable one, and settings are
 * filled in only on success.
 */
#include "platform/analytics/analytics_settings.h"

#include <cstdlib>

#include "engine/resources.h"

namespace platform::analytics {
namespace {

// A text field of the resource; a missing key keeps the default, any other type makes it unreadable.
bool ReadText(const nlohmann::ordered_json& json, const char* key, std::string& out) {
  const auto it = json.find(key);
  // An explicit null counts as missing, so out keeps its value.
  if (it == json.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// A variable set to an empty text counts as unset and cannot blank a key.
void OverrideFromEnvironment(const char* variable, std::string& out) {
  const char* value = std::getenv(variable);
  if (value != nullptr && *value != '\0') out = value;
}

}  // namespace

AnalyticsSettingsLoad LoadAnalyticsSettings(const std::string& resourcePath) {
  AnalyticsSettingsLoad load;
  const engine::JsonResource resource = engine::Resources::LoadJson(resourcePath);
  // Returns before the environment is read, so variables alone cannot supply settings.
  if (resource.status == engine::JsonResource::Status::Missing) return load;
  // Filled as a local, so a wrong type in a later field leaves no half-read settings in the
  // result.
  AnalyticsSettings settings;
  const bool readable = resource.status == engine::JsonResource::Status::Ok && resource.json.is_object() &&
                        ReadText(resource.json, "GameKey", settings.GameKey) &&
                        ReadText(resource.json, "SecretKey", settings.SecretKey) &&
                        ReadText(resource.json, "Build", settings.Build);
  if (!readable) {
    load.status = AnalyticsSettingsLoad::Status::Unreadable;
    return load;
  }
  OverrideFromEnvironment(kGameKeyVariable, settings.GameKey);
  OverrideFromEnvironment(kSecretKeyVariable, settings.SecretKey);
  load.status = AnalyticsSettingsLoad::Status::Ok;
  load.settings = std::move(settings);
  return load;
}

}  // namespace platform::analytics
