#pragma once
// FGL_Initializer: at every launch, asks the project server for this project's remote configuration
// and lays it over the shipped settings, in memory only:
//   1. the project record (test ads, ads on/off, house ads on/off, logging, campaign scope) into
//      FGLSettings;
//   2. the ad placements of the framework screens into FGLSettings.AdPlacement;
//   3. the network data - per ad kind and placement the ordered networks to try - into CWSettings.
// When the project record has been handled, whatever the answer, it starts the ad mediator
// (Coinwell::Init); a project without an id (-1) sends nothing and starts nothing.
//
// The scene author places it on an object of the first scene; nothing creates it by code. Each fetch
// routine holds its request in its own frame, so destroying the component before a reply arrives
// cancels the request and leaves the shipped values in force.
//
// Wire protocol (POST, URL-encoded form, fields in this order; replies read as text):
//   fgl/fetchproject.php                    ProjectId Signature Version Platform -> FGLVariables
//   fgl/fetchadplacements.php               ProjectId Signature Platform         -> {"Data":[AdPlacementsServer]}
//   lumoraads/scripts/fetchnetworkdata.php  ProjectId Signature Platform Brand   -> {"Data":[NetworkServerDataFetch]}
// A refusal comes with a normal status and one of the words "failed", "sorry", "invalid", "mismatch"
// in the text ("failed" does not count for placements and network data).
//
// Replies are outside input. One that does not parse, carries a value of the wrong type, names a
// member that does not exist, or (network data) holds no rows is given up as a whole: nothing of it is
// applied and no success line is written. The signature only goes where ServerSettings allows it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/json/json_record.h"
#include "engine/routine.h"
#include "engine/web/web_form.h"
#include "framework/settings_records.h"
#include "mediation/ad_sequences.h"

namespace LumoraInteractive::Forgeline {

class FGL_Initializer : public engine::Component {
 public:
  static constexpr const char* ProjectPath = "fgl/fetchproject.php";
  static constexpr const char* PlacementsPath = "fgl/fetchadplacements.php";
  static constexpr const char* NetworkDataPath = "lumoraads/scripts/fetchnetworkdata.php";

  // The project record. A key the reply lacks keeps its initial value; ShowAds alone starts true.
  struct FGLVariables {
    bool TestAds = false;
    bool ShowAds = true;
    bool ShowCrossPromo = false;
    bool EnableLog = false;
    std::int32_t CampaignType = 0;
    std::int32_t CampaignOverride = 0;
  };

  // One network row. SortIndex is the server's rank; the game relies on the row order instead.
  struct NetworkServerDataFetch {
    std::string Placement;
    std::string IterationType;
    std::int32_t Adtype = 0;
    std::int32_t SortIndex = 0;
    std::string Network;
    std::int32_t NetworkListId = 0;
  };

  // The four lists the network data replaces, in the order they are installed.
  struct AdSequenceLists {
    std::vector<Coinwell::BannerAdSequence> Banner;
    std::vector<Coinwell::InterstitialAdSequence> Interstitial;
    std::vector<Coinwell::RewardedAdSequence> Rewarded;
    std::vector<Coinwell::NativeAdSequence> Native;
  };

  void Start() override;

  engine::Routine FetchProjectData();
  engine::Routine FetchProjectPlacements();
  engine::Routine FetchNetworkData();

  // --- reading replies: empty when the reply is given up as a whole ---
  [[nodiscard]] static std::optional<FGLVariables> ReadProjectRecord(std::string_view text);
  [[nodiscard]] static std::optional<std::vector<AdPlacements>> ReadPlacements(std::string_view text);
  [[nodiscard]] static std::optional<std::vector<NetworkServerDataFetch>> ReadNetworkRows(std::string_view text);
  // Builds the sequences from rows that come grouped by list: a new sequence starts at the first row
  // of a handled kind, and whenever the list id or the kind changes from the last handled row. Rows of
  // other kinds (icon, video) are skipped and change nothing. Empty when a handled row names a
  // placement, iteration type or network that does not exist.
  [[nodiscard]] static std::optional<AdSequenceLists> BuildSequences(const std::vector<NetworkServerDataFetch>& rows);
};

ENGINE_JSON_FIELDS(FGL_Initializer::FGLVariables, TestAds, ShowAds, ShowCrossPromo, EnableLog, CampaignType,
                   CampaignOverride)
ENGINE_JSON_FIELDS(FGL_Initializer::NetworkServerDataFetch, Placement, IterationType, Adtype, SortIndex, Network,
                   NetworkListId)

}  // namespace LumoraInteractive::Forgeline
