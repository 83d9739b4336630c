/*
 * Reads projects.json and crosspromo.json from a folder, checks every value it takes, and loads
 * the result into the store. Small typed readers throw on the first bad value, with a message that
 * says where it sits; ReadDataset turns the exception into a false return and an error text.
 * Import then copies the listed media files and replaces the store's contents last, so bad data or
 * a failed copy leaves the stored rows as they were.
 */
#include "tools/project-server/import.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "mediation/ad_sequences.h"
#include "project/shared_enums.h"

namespace project_server {
namespace {

namespace fs = std::filesystem;
namespace shared = LumoraInteractive::Shared;
namespace cw = LumoraInteractive::Coinwell;
using Json = nlohmann::json;

// Thrown by the readers below and caught in ReadDataset, so it does not leave this code. Its text
// becomes the error the caller sees.
struct ImportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Json ReadJsonFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ImportError("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions switched off, the parser reports bad input as a discarded value, which lets
  // the message name the file.
  Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) throw ImportError(file.string() + " is not JSON");
  return json;
}

// Returns a reference into the given object, so that object must outlive the result. The where
// text is the path to the object, for example "projects.json Projects[0]", and the other readers
// extend it in their messages.
const Json& Member(const Json& object, const char* key, const std::string& where) {
  if (!object.is_object()) throw ImportError(where + " is not an object");
  const auto found = object.find(key);
  if (found == object.end()) throw ImportError(where + " has no " + key);
  return *found;
}

std::string Text(const Json& object, const char* key, const std::string& where) {
  const Json& value = Member(object, key, where);
  if (!value.is_string()) throw ImportError(where + "." + key + " is not a text");
  return value.get<std::string>();
}

std::int64_t Integer(const Json& object, const char* key, const std::string& where) {
  const Json& value = Member(object, key, where);
  // No conversion takes place: 3.0 and "3" are both refused, only a JSON integer passes.
  if (!value.is_number_integer()) throw ImportError(where + "." + key + " is not an integer");
  return value.get<std::int64_t>();
}

bool Flag(const Json& object, const char* key, const std::string& where) {
  const Json& value = Member(object, key, where);
  if (!value.is_boolean()) throw ImportError(where + "." + key + " is not true or false");
  return value.get<bool>();
}

const Json& Array(const Json& object, const char* key, const std::string& where) {
  const Json& value = Member(object, key, where);
  if (!value.is_array()) throw ImportError(where + "." + key + " is not an array");
  return value;
}

// A text that must be a member name of E, exactly as the game parses it.
template <class E>
std::string Name(const Json& object, const char* key, const std::string& where) {
  std::string name = Text(object, key, where);
  // Parsing serves only as a check; the text itself is returned and stored.
  if (!shared::EnumParse<E>(name)) throw ImportError(where + "." + key + " names no member: " + name);
  return name;
}

std::int32_t Campaign(const Json& object, const char* key, const std::string& where) {
  const std::int64_t value = Integer(object, key, where);
  // The range is checked on the 64-bit value, before narrowing, so a huge number cannot wrap into
  // 0 to 3.
  if (value < 0 || value > 3) throw ImportError(where + "." + key + " is not a campaign type");
  return static_cast<std::int32_t>(value);
}

// Accepts exactly 64 characters from 0-9 and a-f. Upper-case digits are refused, which leaves one
// spelling per digest, and a signature written in plain text is normally caught here as well.
bool IsHexDigest(const std::string& text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The ad type decides which enum the name must belong to, so a banner name under type 2 is refused
// unless the interstitial enum has it too. Types without a case, such as 4, only need some text.
std::string NetworkName(const Json& row, std::int64_t adType, const std::string& where) {
  switch (adType) {
    case 2:
      return Name<cw::InterstitialAdvertType>(row, "Network", where);
    case 3:
      return Name<cw::NativeAdvertType>(row, "Network", where);
    case 5:
      return Name<cw::BannerAdvertType>(row, "Network", where);
    case 6:
      return Name<cw::RewardedAdvertType>(row, "Network", where);
    default:
      return Text(row, "Network", where);  // the game skips other kinds
  }
}

Dataset::Project ReadProject(const Json& p, const std::string& where) {
  Dataset::Project out;
  ProjectRecord& r = out.record;
  r.id = Integer(p, "Id", where);
  r.platform = Name<shared::Platforms>(p, "Platform", where);
  r.signatureSha256 = Text(p, "SignatureSHA256", where);
  if (!IsHexDigest(r.signatureSha256)) throw ImportError(where + ".SignatureSHA256 is not a lower-case SHA-256 hex");
  r.name = Text(p, "Name", where);
  r.brand = Name<shared::Brands>(p, "Brand", where);
  r.category = Name<shared::ProjectCategory>(p, "Category", where);
  r.testAds = Flag(p, "TestAds", where);
  r.showAds = Flag(p, "ShowAds", where);
  r.showCrossPromo = Flag(p, "ShowCrossPromo", where);
  r.enableLog = Flag(p, "EnableLog", where);
  r.campaignType = Campaign(p, "CampaignType", where);
  r.campaignOverride = Campaign(p, "CampaignOverride", where);
  std::size_t i = 0;
  for (const Json& row : Array(p, "Placements", where)) {
    // Gives each row its own path, such as "projects.json Projects[0].Placements[2]", so a message
    // points to the exact entry.
    const std::string at = where + ".Placements[" + std::to_string(i++) + "]";
    out.placements.push_back({Name<shared::PlacementNames>(row, "Placement", at),
                              Name<shared::PlacementTypes>(row, "PlacementType", at), Integer(row, "Use", at)});
  }
  // The counter is shared by both loops and has to start again at zero, or the paths of the
  // network rows would be off.
  i = 0;
  for (const Json& row : Array(p, "NetworkRows", where)) {
    const std::string at = where + ".NetworkRows[" + std::to_string(i++) + "]";
    NetworkRow n;
    n.networkListId = Integer(row, "NetworkListId", at);
    n.sortIndex = Integer(row, "SortIndex", at);
    n.placement = Name<shared::PlacementNames>(row, "Placement", at);
    n.iterationType = Name<cw::IterationTypes>(row, "IterationType", at);
    n.adType = Integer(row, "Adtype", at);
    // Depends on the ad type read on the line above, so these two must keep their order.
    n.network = NetworkName(row, n.adType, at);
    out.networkRows.push_back(std::move(n));
  }
  for (const Json& id : Array(p, "Promotes", where)) {
    // Checks the type only; whether a project with that id exists is not looked at here.
    if (!id.is_number_integer()) throw ImportError(where + ".Promotes holds a value that is not a project id");
    out.promotes.push_back(id.get<std::int64_t>());
  }
  return out;
}

Dataset::Promoted ReadPromoted(const Json& p, const std::string& where) {
  Dataset::Promoted out;
  out.project = Integer(p, "Project", where);
  out.platform = Name<shared::Platforms>(p, "Platform", where);
  for (const Json& s : Array(p, "Statements", where)) {
    if (!s.is_string()) throw ImportError(where + ".Statements holds a value that is not a text");
    out.statements.push_back(s.get<std::string>());
  }
  std::size_t i = 0;
  for (const Json& m : Array(p, "Media", where)) {
    const std::string at = where + ".Media[" + std::to_string(i++) + "]";
    MediaEntry e;
    // The owner comes from the enclosing entry, not from the media item, and the link check below
    // uses the same id.
    e.project = out.project;
    e.name = Text(m, "Name", at);
    e.adType = Integer(m, "AdType", at);
    e.fileLink = Text(m, "FileLink", at);
    e.downloadLink = Text(m, "DownloadLink", at);
    // Checked while reading, before Import joins the link to a folder path and copies anything.
    if (!IsPlainFileLink(e.fileLink, out.project)) {
      throw ImportError(at + ".FileLink must be \"" + std::to_string(out.project) + "/<file name>\": " + e.fileLink);
    }
    out.media.push_back(std::move(e));
  }
  return out;
}

}  // namespace

// Accepts only "<project>/<name>" with a plain name. For project 101, "101/icon.png" passes, while
// "102/icon.png" fails on the prefix and "101/../../icon.png" on its leading dot.
bool IsPlainFileLink(const std::string& fileLink, std::int64_t project) {
  const std::string prefix = std::to_string(project) + "/";
  if (fileLink.rfind(prefix, 0) != 0) return false;
  const std::string name = fileLink.substr(prefix.size());
  // Refusing a leading dot rules out "." and ".." as well as hidden files.
  if (name.empty() || name.front() == '.' || name.size() > 128) return false;
  // Slash, backslash and percent sign are not in the set, so a name cannot add a further folder
  // level or carry an encoded character.
  for (const char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

bool ReadDataset(const std::string& dir, Dataset& data, std::string& error) {
  try {
    // Filled locally and moved into the caller's object only after both files have been read, so
    // on failure that object is untouched.
    Dataset read;
    const Json projects = ReadJsonFile(fs::path(dir) / "projects.json");
    std::size_t i = 0;
    for (const Json& p : Array(projects, "Projects", "projects.json")) {
      read.projects.push_back(ReadProject(p, "projects.json Projects[" + std::to_string(i++) + "]"));
    }
    const Json promoted = ReadJsonFile(fs::path(dir) / "crosspromo.json");
    i = 0;
    for (const Json& p : Array(promoted, "Promoted", "crosspromo.json")) {
      read.promoted.push_back(ReadPromoted(p, "crosspromo.json Promoted[" + std::to_string(i++) + "]"));
    }
    data = std::move(read);
    return true;
  } catch (const std::exception& e) {
    // Catches std::exception and not just ImportError, so failures of the JSON library or the file
    // system also end as an error text.
    error = e.what();
    return false;
  }
}

bool Import(const std::string& dir, Store& store, const std::string& mediaDir, std::string& error) {
  Dataset data;
  if (!ReadDataset(dir, data, error)) return false;
  std::error_code ec;
  for (const Dataset::Promoted& p : data.promoted) {
    for (const MediaEntry& m : p.media) {
      const fs::path from = fs::path(dir) / "media" / m.fileLink;
      const fs::path to = fs::path(mediaDir) / m.fileLink;
      if (!fs::is_regular_file(from, ec)) {
        error = "media file missing: " + from.string();
        return false;
      }
      // The result is not checked here: if the folder could not be made, the copy that follows
      // fails and reports it.
      fs::create_directories(to.parent_path(), ec);
      if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) {
        error = "cannot copy " + from.string() + ": " + ec.message();
        return false;
      }
    }
  }
  // Comes last, once every listed file is in the media folder, so the store does not list a file
  // that failed to copy.
  return store.Replace(data, error);
}

}  // namespace project_server
