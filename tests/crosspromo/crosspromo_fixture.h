#pragma once
// Shared set-up of the house-ad tests: logging on, this project's identity, the project server on a
// loopback fixture, and small helpers to script its replies and to fill the lists without a pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "crosspromo/lumora_ads.h"
#include "crosspromo/lumora_ads_templates.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/image/image.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/web/web_settings.h"
#include "mediation/analytics_contract.h"
#include "mediation/coinwell.h"
#include "project/server_settings.h"
#include "project/shared_utils.h"
#include "tests/common/engine_test.h"
#include "tests/common/test_server.h"

namespace crosspromo_test {

namespace fs = std::filesystem;
using namespace LumoraInteractive::LumoraAds;
using LumoraInteractive::Shared::AdTypes;
using LumoraInteractive::Shared::ServerSettings;
using LumoraInteractive::Shared::SharedUtils;

inline constexpr const char* kProjects = "/lumoraads/scripts/fetchcpproject.php";
inline constexpr const char* kMediaList = "/lumoraads/scripts/fetchcpadurl.php";
inline constexpr const char* kMedia = "/lumoraads/ads/";

inline CrossPromoURL Entry(const std::string& name, int project, int adType, const std::string& fileLink) {
  return CrossPromoURL{name, project, adType, fileLink, "https://play.google.com/store/apps/details?id=" + name};
}

// A small PNG of one colour, as the server's pictures are.
inline std::vector<std::uint8_t> Png(int width, int height) {
  return engine::EncodePng(*engine::Texture::Solid(width, height, glm::u8vec4(200, 40, 40, 255)));
}

// The "Data" object of a media-list reply.
inline std::string MediaListReply(const std::vector<CrossPromoURL>& entries) {
  nlohmann::ordered_json data = nlohmann::ordered_json::array();
  for (const CrossPromoURL& e : entries) {
    data.push_back({{"Name", e.Name},
                    {"Project", e.Project},
                    {"AdType", e.AdType},
                    {"FileLink", e.FileLink},
                    {"DownloadLink", e.DownloadLink}});
  }
  return nlohmann::ordered_json{{"Data", data}}.dump();
}

// The two-line projects reply: ids as the server sends them ("Id"), then the statements.
inline std::string ProjectsReply(const std::vector<int>& ids,
                                 const std::vector<std::pair<int, std::string>>& statements) {
  nlohmann::ordered_json idRows = nlohmann::ordered_json::array();
  for (const int id : ids) idRows.push_back({{"Id", id}});
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& [project, text] : statements) rows.push_back({{"Project", project}, {"PromoMessage", text}});
  return nlohmann::ordered_json{{"Data", idRows}}.dump() + "\n" + nlohmann::ordered_json{{"Data", rows}}.dump();
}

// Records what the views report to the mediator.
class FakeAnalytics : public engine::Component, public LumoraInteractive::Coinwell::IAnalyticsAdapter {
 public:
  std::vector<std::string> events;
  void InitializeAnalytics() override {}
  void SceneLoadEvent(const std::string&) override {}
  void SceneLoadEvent(const std::string&, int) override {}
  void LevelStartEvent(const std::string&) override {}
  void LevelWinEvent(const std::string&) override {}
  void LevelFailedEvent(const std::string&) override {}
  void CrossPromoAdDisplayed(AdTypes t, const std::string& name) override {
    events.push_back("displayed " + ToString(t) + " " + name);
  }
  void CrossPromoAdClicked(AdTypes t, const std::string& name) override {
    events.push_back("clicked " + ToString(t) + " " + name);
  }
};

class CrossPromoTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Configure();
  }

  // This project's identity and server; set again after every restart, which resets them.
  virtual void Configure() {
    SharedUtils::EnsureResetRegistered();
    SharedUtils::EnableLogs = true;
    SharedUtils::ProjectID = 7;
    SharedUtils::Signature = "sig-7";
    ServerSettings::SetBaseURL(server.baseUrl());
  }

  // The next launch: a fresh engine and process state on the same data folder.
  void Relaunch() {
    RestartEngine();
    Configure();
  }

  LumoraAds* MakeLumoraAds() { return engine::GameObject::Create("Coinwell")->AddComponent<LumoraAds>(); }

  // Scripts a whole server: the projects, their media list and every file the entries name.
  void Serve(const std::vector<int>& ids, const std::vector<CrossPromoURL>& entries) {
    std::vector<std::pair<int, std::string>> statements;
    statements.reserve(ids.size());
    for (const int id : ids) statements.emplace_back(id, "Play game " + std::to_string(id) + "!");
    server.Reply(kProjects, 200, ProjectsReply(ids, statements), "application/json");
    server.Reply(kMediaList, 200, MediaListReply(entries), "application/json");
    for (const CrossPromoURL& e : entries) server.ReplyBytes(std::string(kMedia) + e.FileLink, Png(8, 4));
  }

  // Starts the pass and pumps until it completes; false when it does not within the time.
  bool RunPass(LumoraAds* ads, double seconds = 10.0) {
    ads->LumoraAdsInit();
    return PumpUntil([ads] { return ads->FetchCompleted; }, seconds);
  }

  // Pumps until `requests` have arrived, then a little longer so that the last reply is handled and
  // any request it would start has time to arrive.
  void PumpAfterRequests(std::size_t requests) {
    EXPECT_TRUE(PumpUntil([&] { return server.requestCount() >= requests; }));
    (void)PumpUntil([] { return false; }, 0.4);
  }

  // Files below the data folder, relative, sorted.
  std::vector<std::string> FilesInDataFolder() const {
    std::vector<std::string> out;
    for (const auto& item : fs::recursive_directory_iterator(dataDir())) {
      if (item.is_regular_file()) out.push_back(fs::relative(item.path(), dataDir()).string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  static void WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Puts the entries in place as a finished pass would, with their pictures cached.
  void Cache(LumoraAds* ads, const std::vector<CrossPromoURL>& entries) {
    for (const CrossPromoURL& e : entries) {
      ads->crossPromoURLs.push_back(e);
      if (e.AdType != LumoraAds::VideoEntry) WriteFile(fs::path(dataDir()) / e.FileLink, Png(8, 4));
    }
    ads->CacheAdTemplates();
    ads->FetchCompleted = true;
  }

  // A mediator that only forwards the views' reports to a recorder.
  FakeAnalytics* MakeReportingMediator() {
    auto* mediator = engine::GameObject::Create("Mediator")->AddComponent<LumoraInteractive::Coinwell::Coinwell>();
    auto* analytics = mediator->gameObject()->AddComponent<FakeAnalytics>();
    mediator->_GameAnalytics = analytics;
    return analytics;
  }

  static std::size_t Warnings(const std::string& text) { return engine::Log::Count("Coinwell: " + text); }

  testing_support::LoopbackServer server;
};

}  // namespace crosspromo_test
