/*
 * Fetches the house ads of one launch and keeps their media files in a disk cache with one folder
 * per project. Three routines form a chain: the first turns a server reply into crossPromoData,
 * the second asks for media entries of those projects and fills crossPromoURLs, the third
 * downloads what is not on disk and then sets FetchCompleted. The later two start only once the
 * list they read is filled. Links from the server are filtered before the list is stored, and
 * LocalPath and the downloads rely on that.
 */
#include "crosspromo/lumora_ads.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include "crosspromo/lumora_ads_templates.h"
#include "engine/application.h"
#include "engine/files.h"
#include "engine/json/json_record.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/web/web_request.h"
#include "project/server_exchange.h"
#include "project/server_settings.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::LumoraAds {
namespace {

namespace fs = std::filesystem;
using ::LumoraInteractive::Shared::Orientation;
using ::LumoraInteractive::Shared::PostToProjectServer;
using ::LumoraInteractive::Shared::ReadDataRows;
using ::LumoraInteractive::Shared::ServerSettings;
using ::LumoraInteractive::Shared::SharedUtils;
using Reply = LumoraInteractive::Shared::ServerReply;

constexpr const char* kOffline = "No project server is set: the game runs offline";
constexpr std::string_view kNoPromo = "No Promo Message Synced";

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not expanded again. from must not be empty, since that matches everywhere.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Server text in a log line: control characters (a forged line break) become '?'.
std::string Printable(std::string_view text) {
  std::string out(text.substr(0, 200));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

// The file name as one URL path segment: what is not unreserved is percent-encoded, so a '?', '#' or
// blank in a name cannot change which file is asked for.
std::string EncodePathSegment(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      // The high four bits come first, then the low four: a blank, 0x20, gives %20. The unsigned c
      // keeps both indexes within 0 to 15.
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

std::string DataFolder() { return engine::Application::persistentDataPath(); }

std::string ProjectFolder(std::int32_t project) { return (fs::path(DataFolder()) / std::to_string(project)).string(); }

// Accepts a name only when the whole of it is a number that fits 32 bits: 42 is read, while 42a
// stops short of the end and 99999999999 is out of range. CleanExtraAds uses this to tell project
// folders from others.
std::optional<std::int32_t> ParseProjectId(const std::string& name) {
  std::int32_t value = 0;
  const char* end = name.data() + name.size();
  const auto [ptr, ec] = std::from_chars(name.data(), end, value);
  if (name.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> LumoraAds::AdDownloadBaseLink() { return ServerSettings::Endpoint(MediaFolderPath); }

void LumoraAds::LumoraAdsInit() {
  // One pass per launch: a second would append every project and entry to the lists again.
  if (started_) {
    SharedUtils::ShowWarning_CW("LumoraAds already initialised");
    return;
  }
  // Set before the routine starts and not cleared when the pass fails, so a later call does not
  // retry it.
  started_ = true;
  StartCoroutine(InitializeLumoraAds());
}

// Registers the templates first, then looks up each view's prefab. A missing one is stored as an
// empty path, which Build later answers with a warning.
void LumoraAds::CacheAdTemplates() {
  RegisterLumoraAdsTemplates();
  const bool portrait = SharedUtils::GameOrientation() == Orientation::Portrait;
  auto load = [portrait](const char* view) {
    std::string path = TemplatePath(view, portrait);
    return engine::Resources::HasPrefab(path) ? path : std::string();
  };
  IconTemplate = load("IconAd");
  BannerTemplate = load("BannerAd");
  InterstitialTemplate = load("InterstitialAd");
  NativeAdTemplate = load("NativeAd");
  VideoAdTemplate = load("VideoAd");
}

namespace {

// Both POSTs of the pass go through here. The result is written through the reply pointer, so the
// caller must await the routine while its own Reply is alive.
engine::Routine Exchange(const char* path, engine::WebForm form, Reply* reply) {
  return PostToProjectServer(
      path, std::move(form), "Coinwell: Cross-promotion request not sent: ",
      [](std::string_view text, bool) { return SharedUtils::HasError_CW(text); }, false, reply);
}

}  // namespace

engine::Routine LumoraAds::InitializeLumoraAds() {
  CacheAdTemplates();
  if (SharedUtils::ProjectID == -1) {
    SharedUtils::ShowError_CW("Project Id Not Created. Sync Project First");
    co_return;
  }
  engine::WebForm form;
  form.AddField("ProjectId", SharedUtils::ProjectID);
  form.AddField("Signature", SharedUtils::Signature);
  form.AddField("Platform", ToString(SharedUtils::Platform));
  form.AddField("Brand", ToString(SharedUtils::Brand));
  form.AddField("Category", ToString(SharedUtils::Category));
  Reply reply;
  co_await Exchange(ProjectsPath, std::move(form), &reply);
  if (reply.kind == Reply::Kind::NetworkFailure) {
    if (!reply.reported) SharedUtils::ShowError_CW(reply.text);
    co_return;
  }
  if (reply.kind == Reply::Kind::ErrorReply) co_return;
  // Tested before parsing, so this answer ends the pass quietly and is not logged as an unreadable
  // reply.
  if (reply.text.find(kNoPromo) != std::string::npos) co_return;
  std::optional<ProjectsReply> projects = ReadProjects(reply.text);
  if (!projects) {
    SharedUtils::ShowError_CW("Cross-promotion projects reply could not be read");
    co_return;
  }
  // Joins the two lists by project id. A project without statements stays, with an empty
  // PromoMessage; a statement for an unlisted project is dropped.
  for (const CrossPromoId& id : projects->ids) {
    CrossPromoData& data = crossPromoData.emplace_back(id.Project);
    for (const PromoText& statement : projects->statements) {
      if (statement.Project == id.Project) data.PromoMessage.push_back(statement.PromoMessage);
    }
  }
  StartCoroutine(ConfigureBaseAds());
}

engine::Routine LumoraAds::ConfigureBaseAds() {
  engine::WebForm form;
  for (std::size_t i = 0; i < crossPromoData.size(); ++i) {
    // Field numbers start at 1: projects 7 and 9 are sent as ProjectId1=7 and ProjectId2=9, with
    // Count=2.
    form.AddField("ProjectId" + std::to_string(i + 1), crossPromoData[i].Project);
  }
  form.AddField("Signature", SharedUtils::Signature);
  form.AddField("Platform", ToString(SharedUtils::Platform));
  form.AddField("Count", static_cast<int>(crossPromoData.size()));
  Reply reply;
  co_await Exchange(MediaListPath, std::move(form), &reply);
  if (reply.kind == Reply::Kind::NetworkFailure) {
    if (!reply.reported) SharedUtils::ShowError_CW(reply.text);
    co_return;
  }
  if (reply.kind == Reply::Kind::ErrorReply) co_return;
  std::optional<std::vector<CrossPromoURL>> entries = ReadMediaList(reply.text);
  if (!entries) {
    SharedUtils::ShowError_CW("Cross-promotion media list reply could not be read");
    co_return;
  }
  // An entry whose file would land outside its project's folder is not taken at all, so it can
  // neither be written nor read later.
  std::erase_if(*entries, [](const CrossPromoURL& entry) {
    if (IsSafeFileLink(entry)) return false;
    SharedUtils::ShowWarning_CW("Ad entry dropped, its file link is not <project>/<file name>: " +
                                Printable(entry.FileLink));
    return true;
  });
  // Eligibility is judged on the filtered list, so an icon dropped above no longer counts for its
  // project. A project with three entries and no icon warns three times, once per entry.
  for (const CrossPromoURL& entry : *entries) {
    if (IsAdEligible(entry.Project, *entries)) crossPromoURLs.push_back(entry);
  }
  // Must follow the loop above, since a folder is kept only if crossPromoURLs names its project.
  // An empty list therefore marks all numbered folders for removal, while a failed request returns
  // earlier and leaves the cache alone.
  CleanExtraAds();
  if (crossPromoURLs.empty()) {
    SharedUtils::ShowWarning_CW("No Id Fetch. Check the server");
    co_return;
  }
  StartCoroutine(DownloadAds());
}

engine::Routine LumoraAds::DownloadAds() {
  const std::optional<std::string> base = AdDownloadBaseLink();
  // Indexes, not iterators: nothing else touches the list during the pass, but a frame passes per file.
  for (std::size_t i = 0; i < crossPromoURLs.size(); ++i) {
    const CrossPromoURL entry = crossPromoURLs[i];
    const std::string local = LocalPath(entry);
    std::error_code ec;
    // symlink_status looks at the name itself, so a dangling link also counts as present and is
    // left alone.
    if (fs::exists(fs::symlink_status(local, ec))) continue;  // cached files are never refreshed

    const std::string folder = ProjectFolder(entry.Project);
    const fs::file_status folderStatus = fs::symlink_status(folder, ec);
    if (fs::exists(folderStatus) && !fs::is_directory(folderStatus)) {
      SharedUtils::ShowWarning_CW("Ads download Failed. " + folder + " is not a folder");
      continue;
    }
    if (!fs::exists(folderStatus)) engine::Files::CreateDirectories(folder);
    if (!base) {
      SharedUtils::ShowWarning_CW(std::string("Ads download Failed.") + kOffline);
      continue;
    }
    // IsSafeFileLink has ensured the slash. For project 42 the link "42/icon 1.png" gives the name
    // "icon 1.png", requested as 42/icon%201.png after the base.
    const std::string fileName = entry.FileLink.substr(entry.FileLink.find('/') + 1);
    std::unique_ptr<engine::WebRequest> request =
        engine::WebRequest::Get(*base + std::to_string(entry.Project) + "/" + EncodePathSegment(fileName));
    co_await request->SendAndWait();
    if (request->isNetworkError() || request->isHttpError()) {
      SharedUtils::ShowWarning_CW("Ads download Failed." + request->error());
      continue;
    }
    // Written beside the target and renamed only when whole, so a broken write is never taken for a
    // cached file by the next launch; the rename never replaces what appeared meanwhile.
    const std::string partial = local + ".download";
    std::string error;
    // The move runs only if the write succeeded. Whichever fails, the partial file is deleted.
    if (!engine::Files::WriteAllBytesAtomic(partial, request->data(), &error) ||
        !engine::Files::MoveNoReplace(partial, local, &error)) {
      engine::Files::Delete(partial);
      SharedUtils::ShowWarning_CW("Ads download Failed." + error);
    }
  }
  // Set even when some downloads failed; the Show methods deal with a missing file themselves.
  FetchCompleted = true;
}

// Needs the whole reply list, because the icon and the interstitial are separate entries. The scan
// stops once both are found, in either order.
bool LumoraAds::IsAdEligible(int project, const std::vector<CrossPromoURL>& crossPromoURLs) {
  bool icon = false;
  bool interstitial = false;
  for (const CrossPromoURL& entry : crossPromoURLs) {
    if (entry.Project != project) continue;
    icon = icon || entry.AdType == IconEntry;
    interstitial = interstitial || entry.AdType == InterstitialEntry;
    if (icon && interstitial) return true;
  }
  SharedUtils::ShowWarning_CW(std::string(icon ? "" : "Icon Ad") + (interstitial ? "" : "Interstitial Ad") +
                              " Hasn't Been Synced");
  return false;
}

void LumoraAds::CleanExtraAds() const {
  std::error_code ec;
  fs::directory_iterator it(DataFolder(), ec);
  if (ec) return;
  for (const fs::directory_entry& item : it) {
    // A link is never followed: only real folders of this game's own cache are removed.
    if (!item.is_directory(ec) || item.is_symlink(ec)) continue;
    const std::optional<std::int32_t> project = ParseProjectId(item.path().filename().string());
    if (!project) continue;
    // Compared with crossPromoURLs, not crossPromoData: a promoted project that was not eligible
    // loses its folder as well.
    const bool promoted = std::any_of(crossPromoURLs.begin(), crossPromoURLs.end(),
                                      [&](const CrossPromoURL& entry) { return entry.Project == *project; });
    if (promoted) continue;
    fs::remove_all(item.path(), ec);
    if (ec) SharedUtils::ShowWarning_CW("Cached ads of project " + std::to_string(*project) + " not removed");
  }
}

// Expects ids on the first line and statements on the second, and ignores further lines. Both must
// parse, or the whole reply is refused.
std::optional<LumoraAds::ProjectsReply> LumoraAds::ReadProjects(std::string_view text) {
  const std::size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos) return std::nullopt;
  std::string first(text.substr(0, lineEnd));
  // The rows arrive keyed Id while the record is read by Project: {"Id":7} becomes {"Project":7}.
  // Only the first line is rewritten, so the letters Id inside a promo statement stay.
  ReplaceAll(first, "Id", "Project");
  std::string_view second = text.substr(lineEnd + 1);
  second = second.substr(0, second.find('\n'));
  ProjectsReply reply;
  std::optional<std::vector<CrossPromoId>> ids = ReadDataRows<CrossPromoId>(first);
  std::optional<std::vector<PromoText>> statements = ReadDataRows<PromoText>(second);
  if (!ids || !statements) return std::nullopt;
  reply.ids = std::move(*ids);
  reply.statements = std::move(*statements);
  return reply;
}

std::optional<std::vector<CrossPromoURL>> LumoraAds::ReadMediaList(std::string_view text) {
  return ReadDataRows<CrossPromoURL>(text);
}

// For project 42, 42/icon.png passes. 420/icon.png fails because the prefix includes the slash,
// and 42/ fails because the name must have at least one character, which name.front() below relies
// on.
bool LumoraAds::IsSafeFileLink(const CrossPromoURL& entry) {
  const std::string prefix = std::to_string(entry.Project) + "/";
  const std::string& link = entry.FileLink;
  if (link.size() <= prefix.size() || link.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string_view name = std::string_view(link).substr(prefix.size());
  if (name.front() == '.' || name.find("..") != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c == '/' || c == '\\' || c < 0x20 || c == 0x7f;
  });
}

// Needs a link that passed IsSafeFileLink: joining a folder with an absolute path would discard
// the folder.
std::string LumoraAds::LocalPath(const CrossPromoURL& entry) {
  return (fs::path(DataFolder()) / entry.FileLink).string();
}

}  // namespace LumoraInteractive::LumoraAds
