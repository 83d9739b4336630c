/*
 * Keeps the server's dataset in a SQLite file and answers the lookups the request handlers make. A
 * Store owns one connection and a mutex; Replace and the lookups hold that mutex for their whole
 * run, so calls from several threads take turns. Each lookup prepares a Query, binds its
 * parameters in order and copies the rows out; the Query is finalized before the lock is released.
 * A lookup that hits a database error looks the same as one that finds no more rows. Replace swaps
 * the full content in one transaction, so a failed write leaves the old data in place.
 */
#include "tools/project-server/store.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <utility>

namespace project_server {
namespace {

// Runs at every open; a table that already exists keeps its columns, so an edit here doesn't reach
// an existing file. Except for projects, the inserts in WriteAll name no columns and depend on the
// column order given here. The primary key makes a second project with the same id and platform
// fail the import.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS projects(
  id INTEGER NOT NULL,
  platform TEXT NOT NULL,
  signature_sha256 TEXT NOT NULL,
  name TEXT NOT NULL,
  brand TEXT NOT NULL,
  category TEXT NOT NULL,
  test_ads INTEGER NOT NULL,
  show_ads INTEGER NOT NULL,
  show_cross_promo INTEGER NOT NULL,
  enable_log INTEGER NOT NULL,
  campaign_type INTEGER NOT NULL,
  campaign_override INTEGER NOT NULL,
  PRIMARY KEY(id, platform));
CREATE TABLE IF NOT EXISTS placements(
  project_id INTEGER NOT NULL,
  platform TEXT NOT NULL,
  sort_index INTEGER NOT NULL,
  placement TEXT NOT NULL,
  placement_type TEXT NOT NULL,
  use_flag INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS network_rows(
  project_id INTEGER NOT NULL,
  platform TEXT NOT NULL,
  network_list_id INTEGER NOT NULL,
  sort_index INTEGER NOT NULL,
  placement TEXT NOT NULL,
  iteration_type TEXT NOT NULL,
  ad_type INTEGER NOT NULL,
  network TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS promoted_projects(
  project_id INTEGER NOT NULL,
  platform TEXT NOT NULL,
  sort_index INTEGER NOT NULL,
  promoted_id INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS promo_statements(
  project_id INTEGER NOT NULL,
  sort_index INTEGER NOT NULL,
  message TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS media(
  project_id INTEGER NOT NULL,
  platform TEXT NOT NULL,
  sort_index INTEGER NOT NULL,
  name TEXT NOT NULL,
  ad_type INTEGER NOT NULL,
  file_link TEXT NOT NULL,
  download_link TEXT NOT NULL);
)sql";

// One prepared statement; parameters are bound by position, starting at 1.
class Query {
 public:
  // If the statement cannot be prepared, ok_ stays false and stmt_ null: binding and stepping are
  // skipped, and finalizing null does nothing.
  Query(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
  ~Query() { sqlite3_finalize(stmt_); }
  // A copy would finalize the same statement twice.
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& Bind(std::int64_t value) {
    // After one failure the rest of a Bind chain does nothing, so callers only need to check the
    // result of Run or Next.
    ok_ = ok_ && sqlite3_bind_int64(stmt_, ++index_, value) == SQLITE_OK;
    return *this;
  }
  Query& Bind(const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before the
    // statement runs. The length is passed explicitly, in bytes.
    ok_ = ok_ && sqlite3_bind_text(stmt_, ++index_, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) ==
                     SQLITE_OK;
    return *this;
  }
  // True while a row is there to read.
  bool Next() {
    if (!ok_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // Both the normal end and an error return false; ok_ keeps them apart, which is what Run
    // reports.
    ok_ = rc == SQLITE_DONE;
    return false;
  }
  // Runs a statement that returns no rows.
  bool Run() {
    Next();
    return ok_;
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    // SQLite's pointer is only good until the next step, so the text is copied. The byte count is
    // asked for after the text, once any conversion is done. A NULL column reads as an empty
    // string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int index_ = 0;
  bool ok_ = false;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  // The message belongs to SQLite and has to be released with sqlite3_free after it is copied;
  // freeing null is harmless.
  error = message != nullptr ? message : "unknown database error";
  sqlite3_free(message);
  return false;
}

// Must run inside the transaction Replace opens, since it empties every table first and stops at
// the first failure. It returns only false; Replace reads the reason from the connection.
bool WriteAll(sqlite3* db, const Dataset& data) {
  for (const char* table : {"DELETE FROM projects", "DELETE FROM placements", "DELETE FROM network_rows",
                            "DELETE FROM promoted_projects", "DELETE FROM promo_statements", "DELETE FROM media"}) {
    if (!Query(db, table).Run()) return false;
  }
  for (const Dataset::Project& p : data.projects) {
    const ProjectRecord& r = p.record;
    // The temporary Query lives until the condition has been evaluated, so the Bind chain stays
    // valid and the statement is finalized before the next insert.
    if (!Query(db,
               "INSERT INTO projects(id, platform, signature_sha256, name, brand, category, test_ads, show_ads, "
               "show_cross_promo, enable_log, campaign_type, campaign_override) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)")
             .Bind(r.id)
             .Bind(r.platform)
             .Bind(r.signatureSha256)
             .Bind(r.name)
             .Bind(r.brand)
             .Bind(r.category)
             .Bind(std::int64_t{r.testAds})
             .Bind(std::int64_t{r.showAds})
             .Bind(std::int64_t{r.showCrossPromo})
             .Bind(std::int64_t{r.enableLog})
             .Bind(r.campaignType)
             .Bind(r.campaignOverride)
             .Run()) {
      return false;
    }
    // A running number keeps the order of the dataset, since SQL promises none without ORDER BY:
    // the first placement gets 0, the next 1.
    std::int64_t index = 0;
    for (const PlacementRow& row : p.placements) {
      if (!Query(db, "INSERT INTO placements VALUES(?,?,?,?,?,?)")
               .Bind(r.id)
               .Bind(r.platform)
               .Bind(index++)
               .Bind(row.placement)
               .Bind(row.placementType)
               .Bind(row.use)
               .Run()) {
        return false;
      }
    }
    // These rows bring their own sort index from the dataset, so the running number isn't used.
    for (const NetworkRow& row : p.networkRows) {
      if (!Query(db, "INSERT INTO network_rows VALUES(?,?,?,?,?,?,?,?)")
               .Bind(r.id)
               .Bind(r.platform)
               .Bind(row.networkListId)
               .Bind(row.sortIndex)
               .Bind(row.placement)
               .Bind(row.iterationType)
               .Bind(row.adType)
               .Bind(row.network)
               .Run()) {
        return false;
      }
    }
    // Promoted projects are numbered from 0 again: promotes 12, 7 are stored as (0, 12) and (1,
    // 7), and read back in that order.
    index = 0;
    for (const std::int64_t promoted : p.promotes) {
      if (!Query(db, "INSERT INTO promoted_projects VALUES(?,?,?,?)")
               .Bind(r.id)
               .Bind(r.platform)
               .Bind(index++)
               .Bind(promoted)
               .Run()) {
        return false;
      }
    }
  }
  for (const Dataset::Promoted& p : data.promoted) {
    std::int64_t index = 0;
    for (const std::string& message : p.statements) {
      // Statements are stored by project id alone, without the platform, while the media below
      // keep theirs.
      if (!Query(db, "INSERT INTO promo_statements VALUES(?,?,?)").Bind(p.project).Bind(index++).Bind(message).Run()) {
        return false;
      }
    }
    index = 0;
    for (const MediaEntry& m : p.media) {
      if (!Query(db, "INSERT INTO media VALUES(?,?,?,?,?,?,?)")
               .Bind(p.project)
               .Bind(p.platform)
               .Bind(index++)
               .Bind(m.name)
               .Bind(m.adType)
               .Bind(m.fileLink)
               .Bind(m.downloadLink)
               .Run()) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

std::optional<Store> Store::Open(const std::string& file, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite can hand back a connection even when opening fails. Its message is copied before the
    // close that would invalidate it, and closing null does nothing.
    error = db != nullptr ? sqlite3_errmsg(db) : "cannot open the database";
    sqlite3_close(db);
    return std::nullopt;
  }
  // Waits up to two seconds for a lock held by another connection before giving up with a busy
  // error.
  sqlite3_busy_timeout(db, 2000);
  if (!Exec(db, kSchema, error)) {
    sqlite3_close(db);
    return std::nullopt;
  }
  return Store(db);
}

// The source is left with a null connection, so its destructor closes nothing and the file is
// closed once. It must not be queried afterwards.
Store::Store(Store&& other) noexcept : db_(std::exchange(other.db_, nullptr)), mutex_(std::move(other.mutex_)) {}

// The previous connection passes to the other object, whose destructor closes it.
Store& Store::operator=(Store&& other) noexcept {
  std::swap(db_, other.db_);
  std::swap(mutex_, other.mutex_);
  return *this;
}

Store::~Store() { sqlite3_close(db_); }

bool Store::Replace(const Dataset& data, std::string& error) {
  std::lock_guard lock(*mutex_);
  // Takes the write lock at once, so a competing writer is met here, before any row is deleted,
  // and not halfway through.
  if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
  if (!WriteAll(db_, data)) {
    // Read before the rollback, because the next call on the connection replaces the message. The
    // rollback's own error goes to a separate string for the same reason.
    error = sqlite3_errmsg(db_);
    std::string ignored;
    Exec(db_, "ROLLBACK", ignored);
    return false;
  }
  return Exec(db_, "COMMIT", error);
}

std::optional<ProjectRecord> Store::FindProject(std::int64_t id, const std::string& platform) {
  std::lock_guard lock(*mutex_);
  // Result columns count from 0 in the order of this SELECT, while bound parameters count from 1.
  // A column added in the middle shifts the numbers used below.
  Query q(db_,
          "SELECT signature_sha256, name, brand, category, test_ads, show_ads, show_cross_promo, enable_log, "
          "campaign_type, campaign_override FROM projects WHERE id = ? AND platform = ?");
  q.Bind(id).Bind(platform);
  if (!q.Next()) return std::nullopt;
  ProjectRecord r;
  r.id = id;
  r.platform = platform;
  r.signatureSha256 = q.Text(0);
  r.name = q.Text(1);
  r.brand = q.Text(2);
  r.category = q.Text(3);
  r.testAds = q.Int(4) != 0;
  r.showAds = q.Int(5) != 0;
  r.showCrossPromo = q.Int(6) != 0;
  r.enableLog = q.Int(7) != 0;
  r.campaignType = q.Int(8);
  r.campaignOverride = q.Int(9);
  return r;
}

bool Store::KnownSignature(const std::string& platform, const std::string& signatureSha256) {
  std::lock_guard lock(*mutex_);
  Query q(db_, "SELECT signature_sha256 FROM projects WHERE platform = ?");
  q.Bind(platform);
  // The comparison stands to the left of the ||, so every stored digest is compared even after a
  // match, and the time taken doesn't tell which row matched.
  bool known = false;
  while (q.Next()) known = SameDigest(q.Text(0), signatureSha256) || known;
  return known;
}

std::vector<PlacementRow> Store::Placements(std::int64_t id, const std::string& platform) {
  std::lock_guard lock(*mutex_);
  Query q(db_,
          "SELECT placement, placement_type, use_flag FROM placements WHERE project_id = ? AND platform = ? "
          "ORDER BY sort_index");
  q.Bind(id).Bind(platform);
  std::vector<PlacementRow> rows;
  while (q.Next()) rows.push_back({q.Text(0), q.Text(1), q.Int(2)});
  return rows;
}

std::vector<NetworkRow> Store::NetworkRows(std::int64_t id, const std::string& platform) {
  std::lock_guard lock(*mutex_);
  // Sorted by list first and by position inside it: rows (2,0), (1,1), (1,0) come back as (1,0),
  // (1,1), (2,0).
  Query q(db_,
          "SELECT network_list_id, sort_index, placement, iteration_type, ad_type, network FROM network_rows "
          "WHERE project_id = ? AND platform = ? ORDER BY network_list_id, sort_index");
  q.Bind(id).Bind(platform);
  std::vector<NetworkRow> rows;
  while (q.Next()) rows.push_back({q.Int(0), q.Int(1), q.Text(2), q.Text(3), q.Int(4), q.Text(5)});
  return rows;
}

std::vector<std::int64_t> Store::PromotedProjects(std::int64_t id, const std::string& platform) {
  std::lock_guard lock(*mutex_);
  // The ids are returned as stored; the query doesn't check that they have a row in projects.
  Query q(db_, "SELECT promoted_id FROM promoted_projects WHERE project_id = ? AND platform = ? ORDER BY sort_index");
  q.Bind(id).Bind(platform);
  std::vector<std::int64_t> ids;
  while (q.Next()) ids.push_back(q.Int(0));
  return ids;
}

std::vector<Statement> Store::Statements(std::int64_t promoted) {
  std::lock_guard lock(*mutex_);
  Query q(db_, "SELECT message FROM promo_statements WHERE project_id = ? ORDER BY sort_index");
  q.Bind(promoted);
  std::vector<Statement> out;
  while (q.Next()) out.push_back({promoted, q.Text(0)});
  return out;
}

std::vector<MediaEntry> Store::Media(std::int64_t promoted, const std::string& platform) {
  std::lock_guard lock(*mutex_);
  Query q(db_,
          "SELECT name, ad_type, file_link, download_link FROM media WHERE project_id = ? AND platform = ? "
          "ORDER BY sort_index");
  q.Bind(promoted).Bind(platform);
  std::vector<MediaEntry> out;
  while (q.Next()) out.push_back({promoted, q.Text(0), q.Int(1), q.Text(2), q.Text(3)});
  return out;
}

bool Store::HasMediaFile(const std::string& fileLink) {
  std::lock_guard lock(*mutex_);
  // Looks for the exact link under any project and platform. A database error also gives false, so
  // MediaFile then treats the file as not listed.
  Query q(db_, "SELECT 1 FROM media WHERE file_link = ? LIMIT 1");
  q.Bind(fileLink);
  return q.Next();
}

std::vector<std::string> Store::AllMediaFiles() {
  std::lock_guard lock(*mutex_);
  // Several media entries may share one file, so each link is returned once.
  Query q(db_, "SELECT DISTINCT file_link FROM media ORDER BY file_link");
  std::vector<std::string> out;
  while (q.Next()) out.push_back(q.Text(0));
  return out;
}

// Gives 64 lower-case hex characters for the 32-byte digest.
std::string Sha256Hex(const std::string& text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
  std::string hex;
  hex.reserve(static_cast<std::size_t>(length) * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // Room for two digits and the terminating zero. The padding keeps small bytes at two
    // characters, so 10 becomes "0a".
    char pair[3];
    std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

bool SameDigest(const std::string& a, const std::string& b) {
  // The sizes must be compared first, since CRYPTO_memcmp reads a.size() bytes from both strings.
  // Its running time depends on the length and not on where the contents differ.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace project_server
