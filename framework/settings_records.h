#pragma once
// Records of the project settings and of the project server's placement reply.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/json/json_record.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::Forgeline {

using ::LumoraInteractive::Shared::PlacementNames;
using ::LumoraInteractive::Shared::PlacementTypes;

// One framework screen's ad placement: whether it shows ads at all, and of which kind.
struct AdPlacements {
  bool Use = false;
  PlacementNames PlacementName = PlacementNames::MainMenu;
  PlacementTypes PlacementType = PlacementTypes::Network;

  AdPlacements() = default;
  AdPlacements(bool use, PlacementNames placementName, PlacementTypes placementType)
      : Use(use), PlacementName(placementName), PlacementType(placementType) {}
};
ENGINE_JSON_FIELDS(AdPlacements, Use, PlacementName, PlacementType)

// The same placement as the server sends it, as member names and a use flag (non-zero: use).
struct AdPlacementsServer {
  std::string Placement;
  std::string PlacementType;
  std::int32_t Use = 0;

  AdPlacementsServer() = default;
  AdPlacementsServer(std::string placment, std::string placementType, std::int32_t use)
      : Placement(std::move(placment)), PlacementType(std::move(placementType)), Use(use) {}
};
ENGINE_JSON_FIELDS(AdPlacementsServer, Placement, PlacementType, Use)

struct MoreFunURL {
  std::string Platform;
  std::string Link;
};
ENGINE_JSON_FIELDS(MoreFunURL, Platform, Link)

struct SocialMediaURL {
  std::string SMName;
  std::string Link;
};
ENGINE_JSON_FIELDS(SocialMediaURL, SMName, Link)

}  // namespace LumoraInteractive::Forgeline
