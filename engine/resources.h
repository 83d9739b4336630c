#pragma once
// Built-in resources loaded by path, as "LumoraInteractive/Forgeline/FGLSettings" (no extension).
// Data assets are JSON files under the resources folder; prefab resources (faders, dialogues, ad views,
// listener objects) are builders registered under their path. A missing resource yields empty.
//
// The resources folder is found beside the executable (the build copies it there), else through
// SKYLINE_RESOURCES; tests may point it elsewhere.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"

namespace engine {

// A prefab: builds an object tree under `parent` (may be null) and returns its root.
using PrefabBuilder = std::function<GameObject*(Transform* parent)>;

struct JsonResource {
  enum class Status : int { Ok = 0, Missing = 1, Malformed = 2 };
  Status status = Status::Missing;
  nlohmann::ordered_json json;
  std::string error;  // the parser's message when malformed
};

class Resources {
 public:
  static std::string Root();
  static void SetRoot(const std::string& root);  // empty: back to the default

  // The file behind a resource path: the path itself if it names a file, else the first of the given
  // extensions that exists.
  [[nodiscard]] static std::optional<std::string> FindFile(const std::string& path,
                                                           const std::vector<std::string>& extensions);
  [[nodiscard]] static std::optional<std::string> LoadText(const std::string& path);  // "<path>.json" or ".txt"
  [[nodiscard]] static JsonResource LoadJson(const std::string& path);

  static void RegisterPrefab(const std::string& path, PrefabBuilder builder);
  [[nodiscard]] static bool HasPrefab(const std::string& path);
  // Builds the prefab inside a build scope: Awake and OnEnable of its components run before this
  // returns (unless an outer scene build is open). Returns null for an unknown path.
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
};

// Builds any object tree the same way prefab instances are built.
GameObject* Instantiate(const PrefabBuilder& builder, Transform* parent = nullptr);

}  // namespace engine
