#pragma once
// The editor-side sync bookkeeping: which kinds of data the developer's tooling has pushed to the
// project server for which store. The running game only reads it (SharedUtils::GetMeta / IsSynced).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/json_record.h"

namespace LumoraInteractive::Shared {

struct ProjectComplete {
  std::string Platform;  // a Platforms member name
  std::string SyncType;  // a SyncTypes member name
  bool IsSynced = false;

  ProjectComplete() = default;
  ProjectComplete(std::string platform, std::string syncType, bool isSynced)
      : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}
};
ENGINE_JSON_FIELDS(ProjectComplete, Platform, SyncType, IsSynced)

struct AdComplete {
  std::string Platform;
  std::string SyncType;
  bool IsSynced = false;
  std::int32_t SyncCounter = 0;
  std::vector<std::string> FileName;

  AdComplete() = default;
  AdComplete(std::string platform, std::string syncType, bool isSynced)
      : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}
};
ENGINE_JSON_FIELDS(AdComplete, Platform, SyncType, IsSynced, SyncCounter, FileName)

struct ProjectMeta {
  std::int32_t ProjectId = 0;
  std::string ProjectVersion;
  std::vector<ProjectComplete> CheckList;
  std::vector<AdComplete> AdCompleted;  // "unset" by the short constructor: an empty list here

  ProjectMeta() = default;
  ProjectMeta(std::int32_t projectId, std::string projectVersion, std::vector<ProjectComplete> checkList,
              std::vector<AdComplete> adCompleted)
      : ProjectId(projectId),
        ProjectVersion(std::move(projectVersion)),
        CheckList(std::move(checkList)),
        AdCompleted(std::move(adCompleted)) {}
  ProjectMeta(std::int32_t projectId, std::string projectVersion)
      : ProjectId(projectId), ProjectVersion(std::move(projectVersion)) {}
};
ENGINE_JSON_FIELDS(ProjectMeta, ProjectId, ProjectVersion, CheckList, AdCompleted)

}  // namespace LumoraInteractive::Shared
