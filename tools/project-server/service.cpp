/*
 * Answers the game's POST requests and media downloads from the Store. A POST handler first checks
 * that its form fields arrive exactly once, then checks the caller's signature, and only then
 * reads rows and builds the JSON reply. The checking helpers write the refusal into the response
 * themselves, so a handler that gets false or an empty optional just returns. Handlers run on the
 * HTTP library's worker threads and share the Store, which does its own locking.
 */
#include "tools/project-server/service.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "project/shared_enums.h"

namespace project_server {
namespace {

namespace fs = std::filesystem;
namespace shared = LumoraInteractive::Shared;
using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxRequestBytes = std::size_t{64} * 1024;
constexpr std::int64_t kMaxProjectsPerRequest = 256;
// Used for its length, to cut the link out of the path: "/lumoraads/ads/7/a.png" leaves "7/a.png".
// It must stay in step with the route pattern in Install.
constexpr const char* kMediaPrefix = "/lumoraads/ads/";
// Only these fields are written to the log; the signature never is.
constexpr const char* kLoggedFields[] = {"ProjectId", "Platform", "Brand", "Category", "Version", "Count"};

// Sets no status, so the library sends 200 unless the handler chose another. LogLine relies on the
// exact type "text/plain" to tell a refusal from data.
void Refuse(httplib::Response& res, const std::string& text) { res.set_content(text, "text/plain"); }

void ReplyJson(httplib::Response& res, const Json& json) { res.set_content(json.dump(), "application/json"); }

// The whole text must be one decimal number: "12" gives 12, while "12a", " 12", "+12", an empty
// text and a value beyond 64 bits give nothing. A leading minus is accepted, so callers check the
// range where it matters.
std::optional<std::int64_t> ParseInteger(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// The form fields a request must carry, once each; the first one missing or doubled is named.
bool HasFields(const httplib::Request& req, std::initializer_list<const char*> names, httplib::Response& res) {
  // An empty value still counts as present. Refusing doubles matters because get_param_value reads
  // the first value and would silently ignore the second.
  for (const char* name : names) {
    const std::size_t count = req.get_param_value_count(name);
    if (count == 0) {
      Refuse(res, std::string("Invalid request: missing field ") + name);
      return false;
    }
    if (count > 1) {
      Refuse(res, std::string("Invalid request: field ") + name + " sent more than once");
      return false;
    }
  }
  return true;
}

// The caller's project after the id, store and signature were checked; empty when refused.
std::optional<ProjectRecord> Authenticate(Store& store, const httplib::Request& req, httplib::Response& res) {
  const std::optional<std::int64_t> id = ParseInteger(req.get_param_value("ProjectId"));
  if (!id) {
    Refuse(res, "Invalid project id");
    return std::nullopt;
  }
  const std::string platform = req.get_param_value("Platform");
  if (!shared::EnumParse<shared::Platforms>(platform)) {
    Refuse(res, "Invalid platform");
    return std::nullopt;
  }
  // A project is found by id and platform together, so the same id on another platform is a
  // separate record with its own signature digest.
  std::optional<ProjectRecord> project = store.FindProject(*id, platform);
  if (!project) {
    Refuse(res, "Invalid project: no project " + std::to_string(*id) + " for " + platform);
    return std::nullopt;
  }
  // Sha256Hex writes lower-case hex and the comparison is byte for byte, so the stored digest must
  // be lower case too.
  if (!SameDigest(project->signatureSha256, Sha256Hex(req.get_param_value("Signature")))) {
    Refuse(res, "Signature mismatch");
    return std::nullopt;
  }
  return project;
}

// The extension is compared case-sensitively: "a.png" is sent as image/png, "a.PNG" as
// application/octet-stream.
const char* ContentType(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".mp4") return "video/mp4";
  if (ext == ".webm") return "video/webm";
  return "application/octet-stream";
}

// The media file for a request path, only when the database lists it and it lies inside the media
// folder once every link and ".." is resolved.
std::optional<fs::path> MediaFile(Store& store, const std::string& mediaDir, const std::string& fileLink) {
  // The database is asked first, so a link it doesn't list never reaches the file system.
  if (fileLink.empty() || !store.HasMediaFile(fileLink)) return std::nullopt;
  std::error_code ec;
  const fs::path root = fs::canonical(mediaDir, ec);
  if (ec) return std::nullopt;
  const fs::path file = fs::canonical(root / fileLink, ec);
  if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
  // Compares whole path components, not characters. With root /srv/media, the file
  // /srv/media2/a.png differs at the second name and is refused, though its text starts with the
  // root's.
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (rootEnd != root.end()) return std::nullopt;
  return file;
}

std::string LogLine(const httplib::Request& req, const httplib::Response& res) {
  std::string line = req.method + " " + req.path;
  for (const char* name : kLoggedFields) {
    if (!req.has_param(name)) continue;
    std::string value = req.get_param_value(name).substr(0, 40);
    // Control bytes become '?', so a line feed inside a field value cannot start a new log line.
    for (char& c : value) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    line += std::string(" ") + name + "=" + value;
  }
  line += " -> " + std::to_string(res.status);
  if (res.get_header_value("Content-Type") == "text/plain") {
    line += " \"" + res.body.substr(0, 80) + "\"";
  } else {
    line += " " + std::to_string(res.body.size()) + " bytes";
  }
  return line;
}

}  // namespace

// The handlers keep a reference to the store but their own copies of the media folder and the log
// sink. The sink may be called from several threads at once, so it has to do its own locking.
void Install(httplib::Server& server, Store& store, const std::string& mediaDir, const LogSink& log) {
  server.set_payload_max_length(kMaxRequestBytes);
  server.set_logger([log](const httplib::Request& req, const httplib::Response& res) { log(LogLine(req, res)); });

  server.Post("/fgl/fetchproject.php", [&store](const httplib::Request& req, httplib::Response& res) {
    // Version must be sent although the handler doesn't read it; it only shows up in the log line.
    if (!HasFields(req, {"ProjectId", "Signature", "Version", "Platform"}, res)) return;
    const std::optional<ProjectRecord> p = Authenticate(store, req, res);
    if (!p) return;
    // Json is the ordered variant, so the keys go out in the order written here.
    ReplyJson(res, Json{{"TestAds", p->testAds},
                        {"ShowAds", p->showAds},
                        {"ShowCrossPromo", p->showCrossPromo},
                        {"EnableLog", p->enableLog},
                        {"CampaignType", p->campaignType},
                        {"CampaignOverride", p->campaignOverride}});
  });

  server.Post("/fgl/fetchadplacements.php", [&store](const httplib::Request& req, httplib::Response& res) {
    if (!HasFields(req, {"ProjectId", "Signature", "Platform"}, res)) return;
    const std::optional<ProjectRecord> p = Authenticate(store, req, res);
    if (!p) return;
    // A project without placements gets an empty Data array, not a refusal.
    Json data = Json::array();
    for (const PlacementRow& row : store.Placements(p->id, p->platform)) {
      data.push_back(Json{{"Placement", row.placement}, {"PlacementType", row.placementType}, {"Use", row.use}});
    }
    ReplyJson(res, Json{{"Data", std::move(data)}});
  });

  server.Post("/lumoraads/scripts/fetchnetworkdata.php", [&store](const httplib::Request& req, httplib::Response& res) {
    if (!HasFields(req, {"ProjectId", "Signature", "Platform", "Brand"}, res)) return;
    const std::optional<ProjectRecord> p = Authenticate(store, req, res);
    if (!p) return;
    // Must equal the brand in the project's record exactly, so a valid brand of another project is
    // refused as well.
    if (req.get_param_value("Brand") != p->brand) {
      Refuse(res, "Invalid brand for this project");
      return;
    }
    Json data = Json::array();
    for (const NetworkRow& row : store.NetworkRows(p->id, p->platform)) {
      data.push_back(Json{{"Placement", row.placement},
                          {"IterationType", row.iterationType},
                          {"Adtype", row.adType},
                          {"SortIndex", row.sortIndex},
                          {"Network", row.network},
                          {"NetworkListId", row.networkListId}});
    }
    ReplyJson(res, Json{{"Data", std::move(data)}});
  });

  server.Post("/lumoraads/scripts/fetchcpproject.php", [&store](const httplib::Request& req, httplib::Response& res) {
    if (!HasFields(req, {"ProjectId", "Signature", "Platform", "Brand", "Category"}, res)) return;
    const std::optional<ProjectRecord> p = Authenticate(store, req, res);
    if (!p) return;
    // Here the two names only have to be known ones; they are not compared with the project's
    // record and don't filter the promoted list.
    if (!shared::EnumParse<shared::Brands>(req.get_param_value("Brand")) ||
        !shared::EnumParse<shared::ProjectCategory>(req.get_param_value("Category"))) {
      Refuse(res, "Invalid brand or category");
      return;
    }
    // Both lists are flat, and each statement carries its project id to tie them together. If 7
    // has two statements and 9 has none, the ids are 7 and 9 and both statement rows name 7.
    Json ids = Json::array();
    Json statements = Json::array();
    for (const std::int64_t promoted : store.PromotedProjects(p->id, p->platform)) {
      ids.push_back(Json{{"Id", promoted}});
      for (const Statement& s : store.Statements(promoted)) {
        statements.push_back(Json{{"Project", s.project}, {"PromoMessage", s.message}});
      }
    }
    if (ids.empty() || statements.empty()) {
      Refuse(res, "No Promo Message Synced");
      return;
    }
    // Two lines; JSON escapes every line feed inside a statement, so the split stays at this one.
    res.set_content(Json{{"Data", ids}}.dump() + "\n" + Json{{"Data", statements}}.dump(), "application/json");
  });

  server.Post("/lumoraads/scripts/fetchcpadurl.php", [&store](const httplib::Request& req, httplib::Response& res) {
    if (!HasFields(req, {"Signature", "Platform", "Count"}, res)) return;
    const std::string platform = req.get_param_value("Platform");
    if (!shared::EnumParse<shared::Platforms>(platform)) {
      Refuse(res, "Invalid platform");
      return;
    }
    // No project of its own is named here: the signature must be one of a project on this store.
    if (!store.KnownSignature(platform, Sha256Hex(req.get_param_value("Signature")))) {
      Refuse(res, "Signature mismatch");
      return;
    }
    const std::optional<std::int64_t> count = ParseInteger(req.get_param_value("Count"));
    // The upper bound limits the database lookups one request can cause. Zero passes and gives an
    // empty Data array.
    if (!count || *count < 0 || *count > kMaxProjectsPerRequest) {
      Refuse(res, "Invalid count");
      return;
    }
    Json data = Json::array();
    // The fields are numbered from 1: Count=2 needs ProjectId1 and ProjectId2, and a ProjectId3
    // would be ignored. One missing or malformed id refuses the whole request, dropping the rows
    // gathered so far.
    for (std::int64_t i = 1; i <= *count; ++i) {
      const std::string field = "ProjectId" + std::to_string(i);
      if (!HasFields(req, {field.c_str()}, res)) return;
      const std::optional<std::int64_t> id = ParseInteger(req.get_param_value(field));
      if (!id) {
        Refuse(res, "Invalid project id in " + field);
        return;
      }
      // An id without media on this platform adds no rows and is no error; an id sent twice adds
      // its rows twice.
      for (const MediaEntry& m : store.Media(*id, platform)) {
        data.push_back(Json{{"Name", m.name},
                            {"Project", m.project},
                            {"AdType", m.adType},
                            {"FileLink", m.fileLink},
                            {"DownloadLink", m.downloadLink}});
      }
    }
    ReplyJson(res, Json{{"Data", std::move(data)}});
  });

  server.Get(R"(/lumoraads/ads/(.*))", [&store, mediaDir](const httplib::Request& req, httplib::Response& res) {
    // The route pattern guarantees the prefix, so substr stays in range. A path that ends right
    // after it gives an empty link, which MediaFile turns down.
    const std::string fileLink = req.path.substr(std::string(kMediaPrefix).size());
    const std::optional<fs::path> file = MediaFile(store, mediaDir, fileLink);
    if (!file) {
      // Set before Refuse, which leaves the status alone, so a missing file is a real 404, unlike
      // the refusals of the POST routes.
      res.status = 404;
      Refuse(res, "Sorry, no such media file");
      return;
    }
    // The whole file is read into memory before it is sent, so large media cost that much memory
    // per request.
    std::ifstream in(*file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    res.set_content(bytes.str(), ContentType(*file));
  });
}

}  // namespace project_server
