#pragma once
// The project server's data in one SQLite file. Every statement is prepared with bound parameters;
// no text from a request or an import file is ever spliced into SQL.
//
// Tables:
//   projects           one row per project and store: identity, the signature's SHA-256 (never the
//                      signature itself) and the project record the game fetches at start-up
//   placements         the ad placement of each framework screen, per project and store
//   network_rows       the ordered networks of each ad sequence; a sequence is a network list id, its
//                      rows ranked by sort_index
//   promoted_projects  which of the maker's other games a project promotes, in order
//   promo_statements   the promotional statements of a promoted game
//   media              the promoted games' media entries; file_link names the file below the media
//                      folder ("<project id>/<file name>")

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace project_server {

struct ProjectRecord {
  std::int64_t id = 0;
  std::string platform;
  std::string signatureSha256;  // lower-case hex
  std::string name;
  std::string brand;
  std::string category;
  bool testAds = false;
  bool showAds = true;
  bool showCrossPromo = false;
  bool enableLog = false;
  std::int64_t campaignType = 0;
  std::int64_t campaignOverride = 0;
};

struct PlacementRow {
  std::string placement;
  std::string placementType;
  std::int64_t use = 0;
};

struct NetworkRow {
  std::int64_t networkListId = 0;
  std::int64_t sortIndex = 0;
  std::string placement;
  std::string iterationType;
  std::int64_t adType = 0;
  std::string network;
};

struct MediaEntry {
  std::int64_t project = 0;
  std::string name;
  std::int64_t adType = 0;
  std::string fileLink;
  std::string downloadLink;
};

struct Statement {
  std::int64_t project = 0;
  std::string message;
};

// Everything an import writes, replacing what was there.
struct Dataset {
  struct Project {
    ProjectRecord record;
    std::vector<PlacementRow> placements;
    std::vector<NetworkRow> networkRows;
    std::vector<std::int64_t> promotes;
  };
  struct Promoted {
    std::int64_t project = 0;
    std::string platform;
    std::vector<std::string> statements;
    std::vector<MediaEntry> media;
  };
  std::vector<Project> projects;
  std::vector<Promoted> promoted;
};

class Store {
 public:
  // Opens (creating when needed) the database file and its tables. Empty with `error` set on failure.
  static std::optional<Store> Open(const std::string& file, std::string& error);
  Store(Store&& other) noexcept;
  Store& operator=(Store&& other) noexcept;
  Store(const Store&) = delete;
  ~Store();

  // Replaces every row with the dataset in one transaction: all of it or nothing.
  bool Replace(const Dataset& data, std::string& error);

  [[nodiscard]] std::optional<ProjectRecord> FindProject(std::int64_t id, const std::string& platform);
  // Whether some project on the store has this signature (requests that name no project of their own).
  [[nodiscard]] bool KnownSignature(const std::string& platform, const std::string& signatureSha256);
  [[nodiscard]] std::vector<PlacementRow> Placements(std::int64_t id, const std::string& platform);
  // Ordered by list id, then sort index: the rows of one sequence stand together, in trial order.
  [[nodiscard]] std::vector<NetworkRow> NetworkRows(std::int64_t id, const std::string& platform);
  [[nodiscard]] std::vector<std::int64_t> PromotedProjects(std::int64_t id, const std::string& platform);
  [[nodiscard]] std::vector<Statement> Statements(std::int64_t promoted);
  [[nodiscard]] std::vector<MediaEntry> Media(std::int64_t promoted, const std::string& platform);
  [[nodiscard]] bool HasMediaFile(const std::string& fileLink);
  [[nodiscard]] std::vector<std::string> AllMediaFiles();

 private:
  explicit Store(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
  std::unique_ptr<std::mutex> mutex_ = std::make_unique<std::mutex>();  // one connection, many handler threads
};

// Lower-case hex SHA-256 of the text.
std::string Sha256Hex(const std::string& text);
// Compares two digests in time that does not depend on where they differ.
bool SameDigest(const std::string& a, const std::string& b);

}  // namespace project_server
