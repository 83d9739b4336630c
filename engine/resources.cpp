/*
 * Finds resource files under a root folder and builds prefabs from builders registered by path.
 * LoadJson goes through LoadText and FindFile, and each lookup asks Root again. The root override
 * and the prefab table share one static state, while the default root is worked out once and kept.
 */
#include "engine/resources.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json/json_record.h"
#include "engine/log.h"
#include "engine/process_wide.h"
#include "engine/world.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct ResourceState {
  std::string rootOverride;
  std::unordered_map<std::string, PrefabBuilder> prefabs;
};
ResourceState& State() {
  static ResourceState state;
  // A reset clears only the root override; registered prefabs stay.
  static const ResetHook reset("engine.Resources", [] { state.rootOverride.clear(); });
  return state;
}

std::string ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the working directory stands in.
  return ec ? std::string(".") : exe.parent_path().string();
}

}  // namespace

std::string Resources::Root() {
  const ResourceState& s = State();
  if (!s.rootOverride.empty()) return s.rootOverride;
  // The first call without an override settles this for the process; later changes to the
  // environment variable or the folder have no effect.
  static const std::string defaultRoot = [] {
    std::string beside = ExecutableDir() + "/resources";  // not const: returned by move
    std::error_code ec;
    if (fs::is_directory(beside, ec)) return beside;
    if (const char* env = std::getenv("SKYLINE_RESOURCES"); env != nullptr && *env != '\0') return std::string(env);
    // With no folder and no variable, the path is returned anyway, and lookups under it simply
    // find no file.
    return beside;
  }();
  return defaultRoot;
}

void Resources::SetRoot(const std::string& root) { State().rootOverride = root; }

std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions) {
  // Resource paths are relative names inside the tree; nothing may climb out of it.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return std::nullopt;
  const std::string base = Root() + "/" + path;
  std::error_code ec;
  if (fs::is_regular_file(base, ec)) return base;
  // Order matters: for "ui/menu" LoadText tries ui/menu, then ui/menu.json, then ui/menu.txt, and
  // the first regular file wins.
  for (const std::string& ext : extensions) {
    const std::string candidate = base + ext;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  const auto file = FindFile(path, {".json", ".txt"});
  if (!file) return std::nullopt;
  return Files::ReadAllText(*file);
}

JsonResource Resources::LoadJson(const std::string& path) {
  JsonResource out;
  const auto text = LoadText(path);
  // A default JsonResource already says Missing.
  if (!text) return out;
  // Through the engine's parser, which bounds nesting: a deep file is malformed, not a stack overflow.
  const json::ReadResult parsed = json::Parse(*text, out.json);
  out.status = parsed.ok() ? JsonResource::Status::Ok : JsonResource::Status::Malformed;
  out.error = parsed.error;
  return out;
}

void Resources::RegisterPrefab(const std::string& path, PrefabBuilder builder) {
  State().prefabs[path] = std::move(builder);
}

bool Resources::HasPrefab(const std::string& path) { return State().prefabs.count(path) > 0; }

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  auto it = State().prefabs.find(path);
  if (it == State().prefabs.end()) return nullptr;
  const PrefabBuilder builder = it->second;  // a builder may register further prefabs
  return engine::Instantiate(builder, parent);
}

GameObject* Instantiate(const PrefabBuilder& builder, Transform* parent) {
  // The scope outlives the builder call, so the whole tree exists before it closes.
  World::BuildScope build(CurrentWorld());
  return builder(parent);
}

}  // namespace engine
