#pragma once
// The house-ad records as the project server sends them; the JSON keys are the field names.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json_record.h"

namespace LumoraInteractive::LumoraAds {

// One promoted project (the server sends it as "Id"; the reader renames the key).
struct CrossPromoId {
  std::int32_t Project = 0;
};

// One promo statement of a project.
struct PromoText {
  std::int32_t Project = 0;
  std::string PromoMessage;
};

// A promoted project with all its statements, in server order.
struct CrossPromoData {
  std::int32_t Project = 0;
  std::vector<std::string> PromoMessage;
  CrossPromoData() = default;
  explicit CrossPromoData(int project) : Project(project) {}
};

// One media entry. AdType is an AdTypes value: 1 icon picture, 2 interstitial picture, 4 video; other
// values are carried along but never shown. FileLink is "<project id>/<file name>", the same below the
// server's media folder and below the persistent data folder.
struct CrossPromoURL {
  std::string Name;          // the promoted game's name, shown in the ad
  std::int32_t Project = 0;  // the promoted project's id
  std::int32_t AdType = 0;
  std::string FileLink;
  std::string DownloadLink;  // opened when the player taps the ad
};

ENGINE_JSON_FIELDS(CrossPromoId, Project)
ENGINE_JSON_FIELDS(PromoText, Project, PromoMessage)
ENGINE_JSON_FIELDS(CrossPromoData, Project, PromoMessage)
ENGINE_JSON_FIELDS(CrossPromoURL, Name, Project, AdType, FileLink, DownloadLink)

}  // namespace LumoraInteractive::LumoraAds
