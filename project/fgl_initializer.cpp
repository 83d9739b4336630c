/*
 * Fetches the project's remote configuration at launch and lays it over the settings held in
 * memory. Start launches the project record request; only a record that can be read is applied,
 * and it then launches the placement and network data requests, which run independently of each
 * other. Each routine posts a form, sorts the reply into network failure, refusal or data, and
 * hands data to a static reader that returns either a complete result or nothing. Settings are
 * therefore replaced only after a whole reply has been understood. The ad mediator is started
 * after the record has been dealt with, without waiting for the other two replies.
 */
#include "project/fgl_initializer.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/web/web_form.h"
#include "engine/web/web_request.h"
#include "framework/framework_enums.h"
#include "mediation/coinwell.h"
#include "mediation/cw_settings.h"
#include "project/fgl_settings.h"
#include "project/server_exchange.h"
#include "project/server_settings.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Forgeline {
namespace {

using ::LumoraInteractive::Coinwell::CWSettings;
using ::LumoraInteractive::Coinwell::IterationTypes;
using ::LumoraInteractive::Shared::PostToProjectServer;
using ::LumoraInteractive::Shared::ReadDataRows;
using ::LumoraInteractive::Shared::ServerSettings;
using ::LumoraInteractive::Shared::SharedUtils;

constexpr const char* kNoProjectId = "Project Id hasn't been assigned. Please sync this project !";

// " for Project ID: <id> - Platform: <name>" closes every line about one of the three requests.
std::string PlatformName() { return ::LumoraInteractive::Shared::ToString(FGLSettings::GetPlatform()); }

std::string ForProject() {
  return "for Project ID: " + std::to_string(FGLSettings::GetProjectID()) + " - Platform: " + PlatformName();
}

using Reply = LumoraInteractive::Shared::ServerReply;

// A failure already marked as reported gets no second line here.
void LogNetworkFailure(const Reply& reply) {
  if (!reply.reported) SharedUtils::ShowError_FGL(reply.text);
}

// Holds the two fields that open all three requests; callers append their own afterwards, which
// keeps the field order of the wire protocol.
engine::WebForm IdentityForm() {
  engine::WebForm form;
  form.AddField("ProjectId", FGLSettings::GetProjectID());
  form.AddField("Signature", FGLSettings::GetSignature());
  return form;
}

// The server's refusal text goes to the log whatever the logging switch says; a server that echoes
// the request back must not put the signature there with it.
std::string WithoutSignature(std::string text) {
  const std::string& signature = FGLSettings::GetSignature();
  // An empty search text is found at every position, so without this return the loop would insert
  // masks without end.
  if (signature.empty()) return text;
  for (std::size_t at = text.find(signature); at != std::string::npos; at = text.find(signature, at + 3)) {
    // With the signature "abc", the text "id=abc&x" becomes "id=***&x". The search resumes three
    // characters on, just past the mask, so a signature made of asterisks cannot match its own
    // replacement forever.
    text.replace(at, signature.size(), "***");
  }
  return text;
}

// Adds one network to the newest sequence of a list, opening that sequence first when asked. The
// network is checked before anything is added, so an unknown name returns false with the list
// untouched. The first call for a list must pass startsSequence as true, because back() needs an
// element; BuildSequences ensures this by starting a sequence at every change of kind.
template <class Sequence>
bool AppendNetwork(std::vector<Sequence>& list, bool startsSequence, IterationTypes iteration, PlacementNames placement,
                   std::optional<typename Sequence::AdvertType> network) {
  if (!network) return false;
  if (startsSequence) list.emplace_back(iteration, placement);
  list.back().NetworkList->push_back(*network);
  return true;
}

// A number that matches none of the four kinds simply gives false, so raw server values can be
// passed in without a range check.
bool IsHandledKind(std::int32_t adtype) {
  using ::LumoraInteractive::Shared::AdTypes;
  const auto kind = static_cast<AdTypes>(adtype);
  return kind == AdTypes::INTERSTITIAL || kind == AdTypes::NATIVE || kind == AdTypes::BANNER ||
         kind == AdTypes::REWARDED;
}

}  // namespace

// The shared copies are filled from the current settings before the request, so identity and
// switches are in place there even if no record ever arrives.
void FGL_Initializer::Start() {
  FGLSettings::OverrideSharedData();
  StartCoroutine(FetchProjectData());
}

namespace {

// The project record reads "failed" as an error; placements and network data do not.
engine::Routine Exchange(const char* path, engine::WebForm form, bool ignoreFailed, Reply* reply) {
  // The reply pointer leads into the frame of the awaiting routine, which lives on until the
  // exchange returns; callers read the reply only after their co_await.
  return PostToProjectServer(path, std::move(form),
                             "Forgeline: Project server request not sent: ", &SharedUtils::HasError_FGL, ignoreFailed,
                             reply);
}

}  // namespace

engine::Routine FGL_Initializer::FetchProjectData() {
  if (FGLSettings::GetProjectID() == -1) {
    SharedUtils::ShowError_FGL(kNoProjectId);
    co_return;
  }
  engine::WebForm form = IdentityForm();
  form.AddField("Version", engine::Application::version);
  form.AddField("Platform", PlatformName());
  Reply reply;
  co_await Exchange(ProjectPath, std::move(form), false, &reply);

  if (reply.kind == Reply::Kind::NetworkFailure) {
    LogNetworkFailure(reply);
  } else if (reply.kind == Reply::Kind::ErrorReply) {
    SharedUtils::ShowError_FGL("Project record not synced to server " + ForProject());
  } else if (const std::optional<FGLVariables> record = ReadProjectRecord(reply.text)) {
    // Both casts yield listed members, because ReadProjectRecord has already refused campaign
    // numbers outside the enumeration.
    FGLSettings::OverrideProjectSettings(record->TestAds, record->ShowAds, record->ShowCrossPromo, record->EnableLog,
                                         static_cast<CampaignType>(record->CampaignType),
                                         static_cast<CampaignType>(record->CampaignOverride));
    SharedUtils::ShowMessage_FGL("Project record fetched from server " + ForProject());
    // SharedUtils holds copies that do not follow FGLSettings, so the new test ads and logging
    // switches must be pushed again.
    FGLSettings::OverrideSharedData();
    // Neither routine is awaited: the mediator start below does not depend on their replies, and a
    // failure in one does not stop the other.
    StartCoroutine(FetchProjectPlacements());
    StartCoroutine(FetchNetworkData());
  } else {
    SharedUtils::ShowError_FGL("Project record reply could not be read " + ForProject());
  }

  // Whatever the answer, ads start - with the shipped settings when the record did not arrive.
  if (auto* mediator = ::LumoraInteractive::Coinwell::Coinwell::Instance()) {
    mediator->Init();
  } else {
    engine::Log::Error("Forgeline: Coinwell is not present, ads will not start !");
  }
}

engine::Routine FGL_Initializer::FetchProjectPlacements() {
  // Repeated here because the routine is public and can be started without going through
  // FetchProjectData.
  if (FGLSettings::GetProjectID() == -1) {
    SharedUtils::ShowError_FGL(kNoProjectId);
    co_return;
  }
  engine::WebForm form = IdentityForm();
  form.AddField("Platform", PlatformName());
  Reply reply;
  co_await Exchange(PlacementsPath, std::move(form), true, &reply);

  if (reply.kind == Reply::Kind::NetworkFailure) {
    LogNetworkFailure(reply);
  } else if (reply.kind == Reply::Kind::ErrorReply) {
    SharedUtils::ShowError_FGL("Project ad placements were not synced to server " + ForProject());
  } else if (std::optional<std::vector<AdPlacements>> placements = ReadPlacements(reply.text)) {
    // The whole list is swapped, not merged, so a screen that the reply leaves out no longer has
    // an entry.
    FGLSettings::OverridePlacements(std::move(*placements));
    SharedUtils::ShowMessage_FGL("Project ad placements fetched from server " + ForProject());
  } else {
    SharedUtils::ShowError_FGL("Project ad placements reply could not be read " + ForProject());
  }
}

engine::Routine FGL_Initializer::FetchNetworkData() {
  if (FGLSettings::GetProjectID() == -1) {
    SharedUtils::ShowError_FGL(kNoProjectId);
    co_return;
  }
  engine::WebForm form = IdentityForm();
  form.AddField("Platform", PlatformName());
  form.AddField("Brand", ::LumoraInteractive::Shared::ToString(FGLSettings::GetBrand()));
  Reply reply;
  co_await Exchange(NetworkDataPath, std::move(form), true, &reply);

  if (reply.kind == Reply::Kind::NetworkFailure) {
    LogNetworkFailure(reply);
    co_return;
  }
  if (reply.kind == Reply::Kind::ErrorReply) {
    engine::Log::Info("********" + WithoutSignature(reply.text));
    SharedUtils::ShowError_FGL("Project network data was not synced on server " + ForProject());
    co_return;
  }
  std::optional<AdSequenceLists> lists;
  // Unreadable rows and rows that name something unknown both leave lists empty, so a single test
  // below covers the two cases.
  if (const auto rows = ReadNetworkRows(reply.text)) lists = BuildSequences(*rows);
  if (!lists) {
    SharedUtils::ShowError_FGL("Project network data reply could not be read " + ForProject());
    co_return;
  }
  // All four lists are replaced, including kinds the reply did not mention: a reply with banner
  // rows only leaves the interstitial, rewarded and native lists empty.
  CWSettings::OverrideBannerAdSequences(std::move(lists->Banner));
  CWSettings::OverrideInterstitialAdSequences(std::move(lists->Interstitial));
  CWSettings::OverrideRewardedVideoSequences(std::move(lists->Rewarded));
  CWSettings::OverrideNativeAdSequences(std::move(lists->Native));
  SharedUtils::ShowMessage_FGL("Project network data fetched from server " + ForProject());
}

std::optional<FGL_Initializer::FGLVariables> FGL_Initializer::ReadProjectRecord(std::string_view text) {
  nlohmann::ordered_json json;
  // Valid JSON is not enough: a bare number or an array parses as well, but has no named fields to
  // read, so it is refused here.
  if (!engine::json::Parse(text, json).ok() || !json.is_object()) return std::nullopt;
  FGLVariables record;
  if (!engine::json::FromJsonOverwrite(json, record).ok()) return std::nullopt;
  // A campaign number outside the enumeration names no member: the record is not understood.
  using ::LumoraInteractive::Shared::EnumIsDefined;
  if (!EnumIsDefined(static_cast<CampaignType>(record.CampaignType)) ||
      !EnumIsDefined(static_cast<CampaignType>(record.CampaignOverride))) {
    return std::nullopt;
  }
  return record;
}

std::optional<std::vector<AdPlacements>> FGL_Initializer::ReadPlacements(std::string_view text) {
  const std::optional<std::vector<AdPlacementsServer>> rows = ReadDataRows<AdPlacementsServer>(text);
  // Only unreadable rows are refused. A readable reply without rows passes as an empty list, and
  // applying it removes all placements; ReadNetworkRows treats that case as a failure instead.
  if (!rows) return std::nullopt;
  std::vector<AdPlacements> placements;
  placements.reserve(rows->size());
  for (const AdPlacementsServer& row : *rows) {
    const auto name = ::LumoraInteractive::Shared::ParsePlacementNames(row.Placement);
    const auto type = ::LumoraInteractive::Shared::ParsePlacementTypes(row.PlacementType);
    // One unknown placement or type gives up the whole reply, including the rows already
    // converted, so no partial list reaches the settings.
    if (!name || !type) return std::nullopt;
    // Use arrives as a number, and any value other than 0 turns the placement on.
    placements.emplace_back(row.Use != 0, *name, *type);
  }
  return placements;
}

std::optional<std::vector<FGL_Initializer::NetworkServerDataFetch>> FGL_Initializer::ReadNetworkRows(
    std::string_view text) {
  auto rows = ReadDataRows<NetworkServerDataFetch>(text);
  // Zero rows would build four empty lists, and installing those would wipe every configured
  // sequence.
  if (!rows || rows->empty()) return std::nullopt;
  return rows;
}

std::optional<FGL_Initializer::AdSequenceLists> FGL_Initializer::BuildSequences(
    const std::vector<NetworkServerDataFetch>& rows) {
  using ::LumoraInteractive::Shared::AdTypes;
  namespace cw = ::LumoraInteractive::Coinwell;
  AdSequenceLists lists;
  // Optional rather than a reserved number, so that a first row with list id 0 still starts a
  // sequence.
  std::optional<std::int32_t> currentList;
  std::int32_t currentKind = 0;
  for (const NetworkServerDataFetch& row : rows) {
    // Skipped before the list id and kind are recorded, so an icon row between two banner rows of
    // list 7 does not split their sequence. Its names are not parsed either, so an unknown name
    // there does no harm.
    if (!IsHandledKind(row.Adtype)) continue;
    const std::optional<IterationTypes> iteration = cw::ParseIterationTypes(row.IterationType);
    const std::optional<PlacementNames> placement = ::LumoraInteractive::Shared::ParsePlacementNames(row.Placement);
    if (!iteration || !placement) return std::nullopt;
    // A list id shared by rows of two kinds is outside the reply format; each kind then gets its own
    // sequence rather than a network appended to a sequence of another list.
    const bool startsSequence = !currentList || *currentList != row.NetworkListId || currentKind != row.Adtype;
    // Remembered for the next handled row. Banner rows with list ids 5, 5, 6 give two sequences,
    // the first with two networks; another 5 after that opens a third, since only neighbouring
    // rows are joined. Iteration type and placement are taken from the row that opens a sequence,
    // and those of later rows are checked but not stored.
    currentList = row.NetworkListId;
    currentKind = row.Adtype;
    bool known = false;
    switch (static_cast<AdTypes>(row.Adtype)) {
      case AdTypes::BANNER:
        known =
            AppendNetwork(lists.Banner, startsSequence, *iteration, *placement, cw::ParseBannerAdvertType(row.Network));
        break;
      case AdTypes::INTERSTITIAL:
        known = AppendNetwork(lists.Interstitial, startsSequence, *iteration, *placement,
                              cw::ParseInterstitialAdvertType(row.Network));
        break;
      case AdTypes::REWARDED:
        known = AppendNetwork(lists.Rewarded, startsSequence, *iteration, *placement,
                              cw::ParseRewardedAdvertType(row.Network));
        break;
      case AdTypes::NATIVE:
        known =
            AppendNetwork(lists.Native, startsSequence, *iteration, *placement, cw::ParseNativeAdvertType(row.Network));
        break;
      default:
        break;
    }
    // Reached with false when the network name is unknown for this kind; sequences built so far
    // are dropped with lists.
    if (!known) return std::nullopt;
  }
  return lists;
}

}  // namespace LumoraInteractive::Forgeline
