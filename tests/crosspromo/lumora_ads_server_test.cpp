// One whole launch against the local project server and its sample data, run in this process on a
// free loopback port: the promoted projects, the incomplete one dropped, every file cached as the
// server holds it, each kind of house ad on screen, and the mediator starting the system itself.

#include <httplib.h>

#include <thread>

#include "engine/video/video_player.h"
#include "mediation/privacy/region_lookup_settings.h"
#include "tests/crosspromo/crosspromo_fixture.h"
#include "tools/project-server/import.h"
#include "tools/project-server/service.h"
#include "tools/project-server/store.h"

namespace crosspromo_test {
namespace {

// The fixture runs the server inside the test process: store_ holds the data, http_ answers from
// it, and thread_ carries the listening loop so that the test thread stays free to step the
// engine.
class ProjectServerPassTest : public CrossPromoTest {
 protected:
  // Configure() comes last because it builds the base URL from port_, which is still 0 until the
  // bind has succeeded.
  void SetUp() override {
    CrossPromoTest::SetUp();
    // A sibling of the data folder, not a child: data folder "x" gives "x-server", so the server's
    // database and media never mix with the cached files the test lists.
    dir_ = fs::path(dataDir()).parent_path() / (fs::path(dataDir()).filename().string() + "-server");
    fs::create_directories(dir_);
    std::string error;
    store_ = project_server::Store::Open((dir_ / "project.db").string(), error);
    ASSERT_TRUE(store_) << error;
    ASSERT_TRUE(project_server::Import(PROJECT_SERVER_SAMPLE_DIR, *store_, media(), error)) << error;
    project_server::Install(http_, *store_, media(), [](const std::string&) {});
    // Binding happens here rather than on the thread, so the port is known at once; a request sent
    // before the thread gets going waits in the socket's backlog.
    const int port = http_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    port_ = port;
    Configure();
  }
  void Configure() override {
    CrossPromoTest::Configure();
    ServerSettings::SetBaseURL("http://127.0.0.1:" + std::to_string(port_) + "/");
    // The sample's own project.
    SharedUtils::ProjectID = 0;
    SharedUtils::Signature = "skyline-dev-signature-for-local-server-only";
    SharedUtils::Platform = LumoraInteractive::Shared::Platforms::Google;
    SharedUtils::Brand = LumoraInteractive::Shared::Brands::Tidewater;
    SharedUtils::Category = LumoraInteractive::Shared::ProjectCategory::Action;
  }
  // Also runs when an assertion in SetUp() failed half way, so each step has to cope with a server
  // that was never started.
  void TearDown() override {
    // The engine goes first: its kept-alive connections would hold the server's stop back.
    CrossPromoTest::TearDown();
    http_.stop();
    // stop() makes the listening loop return, which lets join() finish. Joining a thread that was
    // never started would throw, hence the check. The store is destroyed only after the join, when
    // no handler can still be using it.
    if (thread_.joinable()) thread_.join();
    store_.reset();
    fs::remove_all(dir_);
  }
  // The import and the server must be given the same folder, so both take it from here.
  std::string media() const { return (dir_ / "media").string(); }

  fs::path dir_;
  std::optional<project_server::Store> store_;
  httplib::Server http_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(ProjectServerPassTest, WholePassCachesTheSampleAndShowsEveryKind) {
  LumoraAds* ads = MakeLumoraAds();
  ASSERT_TRUE(RunPass(ads));

  ASSERT_EQ(ads->crossPromoData.size(), 3u);
  EXPECT_EQ(ads->crossPromoData[0].Project, 101);
  EXPECT_EQ(ads->crossPromoData[0].PromoMessage.size(), 3u);
  EXPECT_EQ(ads->crossPromoData[2].PromoMessage, std::vector<std::string>{"Run the canyon before the storm."});
  // Canyon Runner has an icon only.
  EXPECT_EQ(Warnings("Interstitial Ad Hasn't Been Synced"), 1u);
  ASSERT_EQ(ads->crossPromoURLs.size(), 5u);
  // Three files for 101 and two for 102 make up the five entries of crossPromoURLs; a folder for
  // any further project would fail the comparison.
  EXPECT_EQ(FilesInDataFolder(), (std::vector<std::string>{"101/icon.png", "101/interstitial.png", "101/video.mp4",
                                                           "102/icon.png", "102/interstitial.png"}));
  for (const CrossPromoURL& e : ads->crossPromoURLs) {
    // FileLink is the path relative to the sample's media folder, so the cached copy is compared
    // byte by byte with its source; a truncated download would show here.
    EXPECT_EQ(engine::Files::ReadAllBytes(LumoraAds::LocalPath(e)),
              engine::Files::ReadAllBytes(std::string(PROJECT_SERVER_SAMPLE_DIR) + "/media/" + e.FileLink))
        << e.FileLink;
  }

  // These three stay open while the full-screen ads come and go; the counts further down check
  // that each is still there exactly once.
  ads->ShowIcon();
  ads->ShowBanner();
  ads->ShowNativeAd();
  ads->ShowInterstitial();
  auto* inter = engine::FindObjectOfType<LumoraAdsInterstitial>();
  ASSERT_NE(inter, nullptr);
  EXPECT_EQ(inter->appName, "Harbor Drift");
  EXPECT_TRUE(inter->Components.AdImage->sprite);
  // The interstitial has to go before the video is asked for, as only one full-screen ad can be up
  // at a time.
  ads->DestroyAd(AdTypes::INTERSTITIAL);
  ads->ShowVideoWithPosition(10.0f, 20.0f);
  auto* video = engine::FindObjectOfType<LumoraAdsVideo>();
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(video->player->isPlaying());
  EXPECT_EQ(video->AppName->text, "Harbor Drift");
  EXPECT_FLOAT_EQ(video->VideoObject->transform()->position().x, 10.0f);
  EXPECT_TRUE(ads->IsFullScreenAdShowing());
  // isPlaying() does not prove that a picture arrived, so half a second passes before the screen's
  // sprite is checked.
  StepSeconds(0.5f);
  EXPECT_TRUE(video->Screen->sprite);  // the frames reach the screen
  EXPECT_EQ(engine::FindObjectsOfType<LumoraAdsIcon>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<LumoraAdsBanner>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<LumoraAdsNative>().size(), 1u);
  ads->DestroyAd(AdTypes::VIDEO);
  // Icon, banner and native ad are still on screen here, so this also shows that they do not count
  // as full-screen ads.
  EXPECT_FALSE(ads->IsFullScreenAdShowing());

  // Second launch: nothing is downloaded again and the pass still completes.
  const auto before = fs::last_write_time(fs::path(dataDir()) / "101" / "video.mp4");
  Relaunch();
  LumoraAds* again = MakeLumoraAds();
  ASSERT_TRUE(RunPass(again));
  EXPECT_EQ(again->crossPromoURLs.size(), 5u);
  EXPECT_EQ(fs::last_write_time(fs::path(dataDir()) / "101" / "video.mp4"), before);
}

TEST_F(ProjectServerPassTest, MediatorCreatesAndStartsTheSystemAndGatesHouseAdsOnIt) {
  using LumoraInteractive::Coinwell::Coinwell;
  using LumoraInteractive::Coinwell::RegionLookupSettings;
  // The region lookup is pointed at an unused loopback port, so it gets no answer and no outside
  // host is contacted.
  RegionLookupSettings::SetUrl("http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort()) +
                               "/getconfig/pubvendors");
  auto* mediator = engine::GameObject::Create("Coinwell")->AddComponent<Coinwell>();
  mediator->InitializeCW();
  // The cast gives null if the mediator holds some other implementation, which the next assertion
  // catches.
  auto* ads = dynamic_cast<LumoraAds*>(mediator->_LumoraAds.get());
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->gameObject(), mediator->gameObject());
  // InitializeCW() returns before the sync is done, and nothing has been pumped since, so the
  // request must be refused here and accepted after PumpUntil().
  EXPECT_FALSE(mediator->ShowCrossPromoInterstitialAd());  // the fetch has not completed yet
  ASSERT_TRUE(PumpUntil([&] { return mediator->IsCrossPromoInitialized(); }));

  EXPECT_TRUE(mediator->ShowCrossPromoInterstitialAd());
  EXPECT_TRUE(mediator->IsFullScreenAdShowing());
  EXPECT_FALSE(mediator->ShowCrossPromoVideoAd());  // one full-screen ad at a time
  // The refused call must not leave a half-made video object behind either.
  EXPECT_EQ(engine::FindObjectsOfType<LumoraAdsVideo>().size(), 0u);
  mediator->DestroyCrossPromoAd(AdTypes::INTERSTITIAL);
  EXPECT_FALSE(mediator->IsFullScreenAdShowing());
  EXPECT_TRUE(mediator->ShowCrossPromoNativeAdWithPosition(100.0f, 200.0f));
  EXPECT_EQ(engine::FindObjectOfType<LumoraAdsNative>()->NativeObject->transform()->position(),
            glm::vec3(100.0f, 200.0f, 0.0f));
}

}  // namespace
}  // namespace crosspromo_test
