// The local project server, run in this process on a free loopback port with a temporary database:
// refusals the game recognises, rows in the order the game relies on, media that never leaves the
// media folder, imports that apply whole or not at all, and log lines without the signature.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "mediation/privacy/google_service_response.h"
#include "mediation/privacy/region_lookup_settings.h"
#include "project/fgl_initializer.h"
#include "project/shared_utils.h"
#include "tools/project-server/import.h"
#include "tools/project-server/region_lookup.h"
#include "tools/project-server/service.h"
#include "tools/project-server/store.h"

namespace {

namespace fs = std::filesystem;
using LumoraInteractive::Forgeline::FGL_Initializer;
using LumoraInteractive::Shared::SharedUtils;
using Json = nlohmann::json;
using Form = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kSignature = "skyline-dev-signature-for-local-server-only";

// Builds a form body such as ProjectId=0&Platform=Google, encoding names and values. Form is a
// vector of pairs, not a map, so fields keep their order and a name may appear twice, which the
// case with two signatures needs.
std::string Encode(const Form& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    if (!body.empty()) body += '&';
    body += httplib::detail::encode_query_param(name) + "=" + httplib::detail::encode_query_param(value);
  }
  return body;
}

// Creates the parent folders first, because opening a stream does not. The temporary stream closes
// at the end of the statement, so the file is complete when a following import or request reads
// it.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Gives each test its own temporary folder, database and running server, filled from the sample
// data. Requests travel over a real socket to a server on another thread, so the log lines, which
// arrive from the server's side, are guarded by a mutex.
class ProjectServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run in parallel out of each other's
    // folders. The folder is removed first in case an earlier run with the same id left one
    // behind.
    dir_ = fs::temp_directory_path() / ("project-server-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::string error;
    store_ = project_server::Store::Open((dir_ / "project.db").string(), error);
    ASSERT_TRUE(store_) << error;
    // The import runs before the server starts, so the first request already finds the sample rows
    // and media.
    ASSERT_TRUE(project_server::Import(PROJECT_SERVER_SAMPLE_DIR, *store_, media(), error)) << error;
    // This callback runs on the server's threads. It notifies while a test may be waiting in
    // LogOnceItHas, so it must take the same mutex before touching the list.
    project_server::Install(server_, *store_, media(), [this](const std::string& line) {
      std::lock_guard lock(mutex_);
      log_.push_back(line);
      logged_.notify_all();
    });
    // Binding happens here, before the thread starts, so the port is known to the test and a
    // client can connect even if the listening loop has not begun yet.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  void TearDown() override {
    // The order matters: the handlers use the store, so the server is stopped and its thread
    // joined before the store is closed, and the folder holding the database goes last. The thread
    // is not joinable if SetUp gave up early.
    server_.stop();
    if (thread_.joinable()) thread_.join();
    store_.reset();
    fs::remove_all(dir_);
  }

  std::string media() const { return (dir_ / "media").string(); }

  std::string Post(const std::string& path, const Form& form) {
    httplib::Client client("127.0.0.1", port_);
    auto res = client.Post(path, Encode(form), "application/x-www-form-urlencoded");
    // A failed connection has no status to check, so a marker text stands in for the body and
    // appears in the caller's failure message.
    if (!res) return "<no reply>";
    // Refusals also come with status 200; the game recognises them by the words in the body, so
    // callers judge the text and not the status.
    EXPECT_EQ(res->status, 200) << path;
    return res->body;
  }
  // Returns the whole result, since the media test expects 404 and has to read the status itself.
  httplib::Result Get(const std::string& path) {
    httplib::Client client("127.0.0.1", port_);
    return client.Get(path);
  }
  // The server writes a request's line after its reply has gone out, so the client may be faster.
  std::vector<std::string> LogOnceItHas(std::size_t lines) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before waiting, so a line logged earlier is not missed. After five
    // seconds the list is returned as it is, possibly too short, so the caller has to check its
    // size.
    logged_.wait_for(lock, std::chrono::seconds(5), [&] { return log_.size() >= lines; });
    return log_;
  }

  fs::path dir_;
  // Optional because the store only exists once Open succeeds in SetUp, and because TearDown must
  // close it before the folder is deleted.
  std::optional<project_server::Store> store_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Guards log_, which the server's threads write and the test thread reads.
  std::mutex mutex_;
  std::condition_variable logged_;
  std::vector<std::string> log_;
};

// The defaults form an accepted identity for the sample data. Tests override one part at a time to
// get a refusal with a single cause.
Form Identity(const std::string& id = "0", const std::string& signature = kSignature) {
  return {{"ProjectId", id}, {"Signature", signature}};
}

struct Endpoint {
  const char* path;
  Form rest;          // the fields after ProjectId and Signature
  bool ignoreFailed;  // as the game tests this reply
};

// The tests pick entries by index: 0 is the project record, 1 the placements, 2 the network rows
// and 3 the cross-promotion projects. Inserting or reordering entries changes what those tests ask
// for.
const std::vector<Endpoint>& Endpoints() {
  static const std::vector<Endpoint> endpoints{
      {"/fgl/fetchproject.php", {{"Version", "1.0.0"}, {"Platform", "Google"}}, false},
      {"/fgl/fetchadplacements.php", {{"Platform", "Google"}}, true},
      {"/lumoraads/scripts/fetchnetworkdata.php", {{"Platform", "Google"}, {"Brand", "Tidewater"}}, true},
      {"/lumoraads/scripts/fetchcpproject.php",
       {{"Platform", "Google"}, {"Brand", "Tidewater"}, {"Category", "Action"}},
       false},
  };
  return endpoints;
}

// Takes the head by value, so the caller's form and the shared endpoint table stay unchanged.
Form With(Form head, const Form& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST_F(ProjectServerTest, EveryRefusalIsAnErrorReplyToTheGame) {
  for (const Endpoint& e : Endpoints()) {
    // The accepted request comes first as a control: without it, an endpoint that refused
    // everything would pass the checks below.
    const std::string good = Post(e.path, With(Identity(), e.rest));
    EXPECT_FALSE(SharedUtils::HasError_FGL(good, e.ignoreFailed)) << e.path << ": " << good;

    // Differs from the accepted signature only in its last letter, so a comparison of a prefix or
    // of the length alone would be caught.
    const std::string wrongSignature =
        Post(e.path, With(Identity("0", "skyline-dev-signature-for-local-server-onlx"), e.rest));
    EXPECT_EQ(wrongSignature, "Signature mismatch") << e.path;

    // Each form has one thing wrong. Dropping the last element of the rest removes Category from
    // the cross-promotion request and Platform from the placements request. The case with SQL in
    // the platform sends every field that any endpoint in the table uses, so the platform is the
    // only reason left to refuse it.
    const struct {
      const char* what;
      Form form;
    } refused[] = {
        {"unknown project", With(Identity("42"), e.rest)},
        {"id as SQL", With(Identity("0 OR 1=1"), e.rest)},
        {"missing signature", With({{"ProjectId", "0"}}, e.rest)},
        {"missing last field", With(Identity(), Form(e.rest.begin(), e.rest.end() - 1))},
        {"platform as SQL", With(Identity(), Form{{"Version", "1"},
                                                  {"Platform", "Google' OR '1'='1"},
                                                  {"Brand", "Tidewater"},
                                                  {"Category", "Action"}})},
        {"two signatures", With(With(Identity(), Form{{"Signature", "another"}}), e.rest)},
    };
    for (const auto& r : refused) {
      const std::string reply = Post(e.path, r.form);
      // Where ignoreFailed is true the game overlooks the word "failed", so the refusal must carry
      // another error word, such as "mismatch", to be noticed.
      EXPECT_TRUE(SharedUtils::HasError_FGL(reply, e.ignoreFailed)) << e.path << " " << r.what << ": " << reply;
      EXPECT_TRUE(SharedUtils::HasError_CW(reply)) << e.path << " " << r.what;
    }
  }
}

TEST_F(ProjectServerTest, RecordRepliesAreReadByTheGame) {
  // Feeds the server's replies to the game's own readers, so a renamed field or changed type on
  // either side fails here.
  const std::string record = Post(Endpoints()[0].path, With(Identity(), Endpoints()[0].rest));
  const auto read = FGL_Initializer::ReadProjectRecord(record);
  ASSERT_TRUE(read) << record;
  EXPECT_TRUE(read->EnableLog);
  EXPECT_EQ(read->CampaignType, 3);
  const auto placements =
      FGL_Initializer::ReadPlacements(Post(Endpoints()[1].path, With(Identity(), Endpoints()[1].rest)));
  ASSERT_TRUE(placements);
  EXPECT_EQ(placements->size(), 7u);
}

TEST_F(ProjectServerTest, NetworkRowsComeBackGroupedByListInSortOrder) {
  // Rows stored in no useful order, list ids interleaved.
  const fs::path data = dir_ / "import";
  // Starts from the first sample project to keep its id, platform and signature digest, so the
  // usual identity is still accepted after the import. Only its network rows are exchanged.
  Json project = Json::parse(std::ifstream(fs::path(PROJECT_SERVER_SAMPLE_DIR) / "projects.json"))["Projects"][0];
  project["NetworkRows"] = Json::array();
  const struct {
    int list, sort, adtype;
    const char* network;
  } rows[] = {{9, 1, 2, "VUNGLEVIDEOINTERSTITIAL"}, {3, 2, 5, "INMOBIBANNER"},
              {9, 0, 2, "FACEBOOKINTERSTITIAL"},    {3, 0, 5, "FACEBOOKBANNER"},
              {12, 0, 6, "ADCOLONYREWARDEDVIDEO"},  {3, 1, 4, "SOMEVIDEO"}};
  for (const auto& r : rows) {
    project["NetworkRows"].push_back({{"NetworkListId", r.list},
                                      {"SortIndex", r.sort},
                                      {"Placement", "MainMenu"},
                                      {"IterationType", "Sequential"},
                                      {"Adtype", r.adtype},
                                      {"Network", r.network}});
  }
  WriteFile(data / "projects.json", Json{{"Projects", {project}}}.dump());
  // The import reads both files and fails if one is absent, so an empty list is supplied.
  WriteFile(data / "crosspromo.json", R"({"Promoted":[]})");
  std::string error;
  // Imports into the store the running server already uses; the next request must see the new rows
  // without a restart.
  ASSERT_TRUE(project_server::Import(data.string(), *store_, media(), error)) << error;

  const std::string reply = Post(Endpoints()[2].path, With(Identity(), Endpoints()[2].rest));
  std::vector<std::pair<int, int>> order;
  const Json parsed = Json::parse(reply);
  for (const auto& row : parsed["Data"]) order.emplace_back(row["NetworkListId"], row["SortIndex"]);
  // Sorted by list id, then by sort index. The rows went in as lists 9, 3, 9, 3, 12, 3, so
  // insertion order could not give this result.
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {3, 2}, {9, 0}, {9, 1}, {12, 0}}));

  const auto readRows = FGL_Initializer::ReadNetworkRows(reply);
  ASSERT_TRUE(readRows);
  const auto lists = FGL_Initializer::BuildSequences(*readRows);
  ASSERT_TRUE(lists);
  ASSERT_EQ(lists->Banner.size(), 1u);
  // List 3 holds banners at positions 0 and 2 with a row of type 4 between them. The reader leaves
  // that row out and still builds one sequence of two banners.
  EXPECT_EQ(lists->Banner[0].Networks().size(), 2u) << "the video row inside list 3 does not split it";
  ASSERT_EQ(lists->Interstitial.size(), 1u);
  // This row has sort index 0 but was stored after the one with index 1, so it is in front only if
  // the sorting worked.
  EXPECT_EQ(lists->Interstitial[0].Networks().front(),
            LumoraInteractive::Coinwell::InterstitialAdvertType::FACEBOOKINTERSTITIAL);
  EXPECT_EQ(lists->Rewarded.size(), 1u);
}

TEST_F(ProjectServerTest, CrossPromotionListsProjectsStatementsAndMedia) {
  const std::string projects = Post(Endpoints()[3].path, With(Identity(), Endpoints()[3].rest));
  // The reply is two JSON documents separated by a newline, first the project ids and then the
  // statements. Each half has to be parsed by itself.
  const auto newline = projects.find('\n');
  ASSERT_NE(newline, std::string::npos);
  EXPECT_EQ(projects.substr(0, newline), R"({"Data":[{"Id":101},{"Id":102},{"Id":103}]})");
  EXPECT_EQ(Json::parse(projects.substr(newline + 1))["Data"].size(), 6u);

  // Count tells how many numbered ProjectId fields are sent. 102 is asked for before 101 so that
  // the reply's order can be told apart from ascending ids.
  const std::string media = Post("/lumoraads/scripts/fetchcpadurl.php", {{"ProjectId1", "102"},
                                                                         {"ProjectId2", "101"},
                                                                         {"Signature", kSignature},
                                                                         {"Platform", "Google"},
                                                                         {"Count", "2"}});
  std::vector<std::string> links;
  const Json parsed = Json::parse(media);
  for (const auto& entry : parsed["Data"]) links.push_back(entry["FileLink"]);
  // Files follow the order of the requested ids, so all of 102 comes before 101.
  EXPECT_EQ(links, (std::vector<std::string>{"102/icon.png", "102/interstitial.png", "101/icon.png",
                                             "101/interstitial.png", "101/video.mp4"}));
  // In turn: a count of 2 with only one id given, a wrong signature, a negative count and a count
  // far beyond the fields sent.
  for (const Form& bad :
       {Form{{"ProjectId1", "102"}, {"Signature", kSignature}, {"Platform", "Google"}, {"Count", "2"}},
        Form{{"ProjectId1", "102"}, {"Signature", "nope"}, {"Platform", "Google"}, {"Count", "1"}},
        Form{{"Signature", kSignature}, {"Platform", "Google"}, {"Count", "-1"}},
        Form{{"Signature", kSignature}, {"Platform", "Google"}, {"Count", "100000000"}}}) {
    EXPECT_TRUE(SharedUtils::HasError_CW(Post("/lumoraads/scripts/fetchcpadurl.php", bad)));
  }
}

TEST_F(ProjectServerTest, MediaComesOnlyFromListedFilesInsideTheMediaFolder) {
  auto good = Get("/lumoraads/ads/101/video.mp4");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->status, 200);
  std::ifstream shipped(fs::path(PROJECT_SERVER_SAMPLE_DIR) / "media/101/video.mp4", std::ios::binary);
  // Compared byte for byte with the shipped file, which is opened in binary mode so that nothing
  // is translated.
  EXPECT_EQ(good->body, std::string(std::istreambuf_iterator<char>(shipped), {}));

  // A file in the folder that no entry lists, and a listed name turned into a link that leads out.
  WriteFile(dir_ / "media/101/unlisted.png", "x");
  WriteFile(dir_ / "secret.txt", "secret");
  fs::remove(dir_ / "media/102/icon.png");
  // The link keeps a listed name inside the folder while its target lies outside, so checking the
  // name alone is not enough to refuse it.
  fs::create_symlink(dir_ / "secret.txt", dir_ / "media/102/icon.png");
  // Beyond the unlisted file and the link, these try a plain and a percent-encoded climb to the
  // parent folder, an absolute path, an empty name and a listed name followed by an encoded zero
  // byte.
  for (const char* path : {"/lumoraads/ads/101/unlisted.png", "/lumoraads/ads/102/icon.png",
                           "/lumoraads/ads/../project.db", "/lumoraads/ads/101/%2e%2e/%2e%2e/secret.txt",
                           "/lumoraads/ads//etc/passwd", "/lumoraads/ads/", "/lumoraads/ads/101/video.mp4%00.png"}) {
    auto res = Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    EXPECT_EQ(res->body.find("secret"), std::string::npos) << path;
  }
}

TEST_F(ProjectServerTest, OneLogLinePerRequestAndNeverTheSignature) {
  Post(Endpoints()[0].path, With(Identity(), Endpoints()[0].rest));
  Post(Endpoints()[0].path, With(Identity("0", "wrong-signature-value"), Endpoints()[0].rest));
  Get("/lumoraads/ads/101/icon.png");
  // Waits for all three lines, because the last reply can arrive before its line has been written.
  const auto lines = LogOnceItHas(3);
  ASSERT_EQ(lines.size(), 3u);
  // Lines of requests that overlap may come in either order.
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(),
                 "POST /fgl/fetchproject.php ProjectId=0 Platform=Google Version=1.0.0 -> 200 \"Signature mismatch\""),
      1);
  // Both the accepted and the refused signature are looked for, since a rejected value must stay
  // out of the log too.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(kSignature), std::string::npos);
    EXPECT_EQ(line.find("wrong-signature-value"), std::string::npos);
  }
}

TEST_F(ProjectServerTest, ABadImportChangesNothing) {
  const fs::path sample = PROJECT_SERVER_SAMPLE_DIR;
  const std::string projects = [&] {
    std::ifstream in(sample / "projects.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const std::string crosspromo = [&] {
    std::ifstream in(sample / "crosspromo.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  // Changes the first occurrence only. If the text is not found, replace throws std::out_of_range,
  // so a change in the sample data fails the test instead of silently testing unmodified input.
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Each case spoils one of the two files and leaves the other as shipped, so the refusal can only
  // come from that change. Cutting the projects file after 100 characters leaves unfinished JSON.
  const struct {
    const char* what;
    std::string projects, crosspromo;
  } cases[] = {
      {"unknown network", replaced(projects, "\"FACEBOOKBANNER\"", "\"FACEBOOKBANNNER\""), crosspromo},
      {"signature in the clear",
       replaced(projects, "296b3f64c1a52431368c8bfd584b3b1570ad1e73158fdcec7d17437ba5019353", kSignature), crosspromo},
      {"file link out of the folder", projects, replaced(crosspromo, "\"101/icon.png\"", "\"101/../../icon.png\"")},
      {"file link of another project", projects, replaced(crosspromo, "\"101/icon.png\"", "\"102/icon.png\"")},
      {"media file missing", projects, replaced(crosspromo, "\"101/icon.png\"", "\"101/missing.png\"")},
      {"not JSON", projects.substr(0, 100), crosspromo},
  };
  for (const auto& c : cases) {
    const fs::path data = dir_ / "bad";
    fs::remove_all(data);
    fs::create_directories(data);
    // The media is copied along so that the cases not about files cannot fail merely for lack of
    // them.
    fs::copy(sample / "media", data / "media", fs::copy_options::recursive);
    WriteFile(data / "projects.json", c.projects);
    WriteFile(data / "crosspromo.json", c.crosspromo);
    std::string error;
    EXPECT_FALSE(project_server::Import(data.string(), *store_, media(), error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // The sample's 32 rows must still be there after each refusal, which shows that the store was
    // neither emptied nor partly overwritten.
    EXPECT_EQ(store_->NetworkRows(0, "Google").size(), 32u) << c.what;
  }
}

}  // namespace

// Development runs ask this server for the region, never a service outside the machine; the
// game's own reader must take both answers.
TEST(ProjectServerRegionLookup, AnswersBothRegionsInTheFormTheGameReads) {
  using LumoraInteractive::Coinwell::EEARegionStatus;
  for (const bool inEea : {false, true}) {
    httplib::Server server;
    project_server::InstallRegionLookup(server, inEea);
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&server] { server.listen_after_bind(); });
    // The port is bound already, so this request can connect even if the thread has not reached
    // its loop.
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Get("/getconfig/pubvendors");
    // The server is stopped and joined before any assertion. A failing ASSERT returns at once, and
    // destroying a thread that is still joinable would end the whole process.
    server.stop();
    thread.join();
    ASSERT_TRUE(res);
    const auto reply = LumoraInteractive::Coinwell::ReadRegionReply(res->body);
    EXPECT_FALSE(reply.error.has_value());
    EXPECT_EQ(reply.region, inEea ? EEARegionStatus::InEEA : EEARegionStatus::NotInEEA);
  }
}

TEST(ProjectServerRegionLookup, TheGameAsksTheLocalServerByDefault) {
  const std::string url = LumoraInteractive::Coinwell::RegionLookupSettings::kDefaultUrl;
  // Only the scheme and loopback address are fixed; the port after the colon is left open so that
  // it can change without touching this test.
  EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
  EXPECT_NE(url.find("/getconfig/pubvendors"), std::string::npos) << url;
}
