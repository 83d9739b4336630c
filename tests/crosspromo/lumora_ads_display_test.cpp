// Choosing and showing house ads: the five rotations, the pictures and texts the views get, removal by
// kind, and what a request does when there is nothing to show.

#include <cmath>

#include "engine/application.h"
#include "engine/random.h"
#include "engine/time.h"
#include "tests/crosspromo/crosspromo_fixture.h"

namespace crosspromo_test {
namespace {

// Drives the house-ad component through its show, select and destroy calls and checks what ends up
// in the scene. Most tests fill the entry list and the picture files with the fixture's Cache, so
// no request is sent, then ask for an ad and look up the resulting views by type. The cursors, the
// captured log and the analytics recorder show which entry was chosen and what was reported.
// Entries are put in place before the first request, because a request picks by index from that
// list and then reads the picture from the data folder.
template <class View>
std::vector<View*> Views() {
  // Callers index the result in order of creation: element 1 is the view of the second request.
  return engine::FindObjectsOfType<View>();
}

// Icon entries at indexes 1 and 4, interstitials at 0 and 3, a video at 5.
std::vector<CrossPromoURL> Mixed() {
  // Indexes 0 to 2 belong to project 3 and 3 to 5 to project 5. Cache writes no file for the
  // video, so 5/v.mp4 is absent until a test writes it.
  return {Entry("Inter0", 3, 2, "3/i0.png"), Entry("Icon1", 3, 1, "3/c1.png"), Entry("Other", 3, 7, "3/o.png"),
          Entry("Inter3", 5, 2, "5/i3.png"), Entry("Icon4", 5, 1, "5/c4.png"), Entry("Video5", 5, 4, "5/v.mp4")};
}

// Icons and banners both draw on the type 1 entries, so only separate cursors keep one rotation
// from moving the other.
TEST_F(CrossPromoTest, IconsRotateAndTheBannerHasItsOwnCursor) {
  LumoraAds* ads = MakeLumoraAds();
  Cache(ads, Mixed());
  std::vector<int> chosen;
  for (int i = 0; i < 3; ++i) {
    ads->ShowIcon();
    chosen.push_back(ads->currentIcon);
  }
  // The cursor goes from index 1 to 4, finds no icon entry after 4 and wraps to 1.
  EXPECT_EQ(chosen, (std::vector<int>{1, 4, 1}));
  ads->ShowBanner();
  // The icon cursor stands at 1 by now, so a shared cursor would have moved on to 4 here.
  EXPECT_EQ(ads->currentBanner, 1);
  EXPECT_EQ(ads->currentBannerProject, 3);

  const auto icons = Views<LumoraAdsIcon>();
  ASSERT_EQ(icons.size(), 3u);  // a new view per request
  EXPECT_EQ(icons[1]->appName, "Icon4");
  EXPECT_EQ(icons[1]->Components.Name->text, "Icon4");
  ASSERT_TRUE(icons[1]->Components.Icon->sprite);
  EXPECT_EQ(icons[1]->Components.Icon->sprite->texture->width(), 8);  // the decoded picture's own size
  EXPECT_EQ(icons[1]->appURL, "https://play.google.com/store/apps/details?id=Icon4");
}

// Selection works on the entry list alone, so this test needs neither picture files nor templates.
TEST_F(CrossPromoTest, SelectNextAdWalksCandidatesAndWraps) {
  LumoraAds* ads = MakeLumoraAds();
  ads->crossPromoURLs = {Entry("a", 1, 2, "1/a"), Entry("b", 1, 1, "1/b"), Entry("c", 1, 1, "1/c"),
                         Entry("d", 2, 2, "2/d"), Entry("e", 1, 1, "1/e"), Entry("f", 4, 2, "4/f")};
  std::vector<int> cursors;
  std::vector<int> projects;
  for (int i = 0; i < 5; ++i) {
    // The search begins after the index passed in. From -1 it finds 0, then 3 and 5, the type 2
    // entries, and from 5 it starts over at 0.
    ads->SelectNextAd(AdTypes::NATIVE, ads->currentNative);
    cursors.push_back(ads->currentNative);
    projects.push_back(ads->currentNativeProject);
  }
  EXPECT_EQ(cursors, (std::vector<int>{0, 3, 5, 0, 3}));
  // The project is stored along with the cursor: entries 0, 3 and 5 belong to projects 1, 2 and 4.
  EXPECT_EQ(projects, (std::vector<int>{1, 2, 4, 1, 2}));
  EXPECT_EQ(ads->currentInterstitial, -1);  // untouched by the native rotation

  ads->SelectNextAd(AdTypes::VIDEO, ads->currentVideo);  // no video entries: stays
  EXPECT_EQ(ads->currentVideo, -1);
  ads->SelectNextAd(AdTypes::REWARDED, 0);  // selects nothing at all
  // Entries 1, 2 and 4 are icons, yet a start past the end of the list does not fall back to them
  // while the cursor is still -1.
  ads->SelectNextAd(AdTypes::ICON, 99);     // nothing beyond, and the rotation has not begun
  EXPECT_EQ(ads->currentIcon, -1);
}

TEST_F(CrossPromoTest, InterstitialAndNativeAdvanceIndependentlyOverTheSameEntries) {
  LumoraAds* ads = MakeLumoraAds();
  Cache(ads, Mixed());
  ads->ShowInterstitial();
  ads->ShowInterstitial();
  ads->ShowNativeAd();
  // Two requests take the interstitial cursor through 0 to 3, while the single native request
  // starts at 0 on its own.
  EXPECT_EQ(ads->currentInterstitial, 3);
  EXPECT_EQ(ads->currentInterstitialProject, 5);
  EXPECT_EQ(ads->currentNative, 0);
  EXPECT_EQ(ads->currentNativeProject, 3);

  const auto inters = Views<LumoraAdsInterstitial>();
  ASSERT_EQ(inters.size(), 2u);
  EXPECT_EQ(inters[1]->appName, "Inter3");
  EXPECT_EQ(inters[1]->Components.PromoText->text, "");  // project 5 has no statements here
  EXPECT_TRUE(inters[1]->Components.AdImage->sprite);
  // The background reuses the sprite of the main picture, so a single file fills both widgets.
  EXPECT_EQ(inters[1]->Components.AdBG->sprite, inters[1]->Components.AdImage->sprite);
  EXPECT_TRUE(inters[1]->Components.Icon->sprite);  // project 5's first icon
}

// With a single candidate the search wraps straight back to index 1. The rotation must accept the
// entry it has just shown, or every second request would come up empty.
TEST_F(CrossPromoTest, OneInterstitialEntryIsShownOnEveryRequest) {
  LumoraAds* ads = MakeLumoraAds();
  Cache(ads, {Entry("Only", 3, 1, "3/c.png"), Entry("Only", 3, 2, "3/i.png")});
  for (int i = 0; i < 3; ++i) {
    ads->ShowInterstitial();
    EXPECT_EQ(ads->currentInterstitial, 1);
  }
  // A new request does not take down the views before it, so three requests leave three views.
  EXPECT_EQ(Views<LumoraAdsInterstitial>().size(), 3u);
}

TEST_F(CrossPromoTest, PromoTextIsDrawnFromTheProjectsOwnStatements) {
  LumoraAds* ads = MakeLumoraAds();
  ads->crossPromoData.emplace_back(3);
  ads->crossPromoData.back().PromoMessage = {"one", "two", "three"};
  ads->crossPromoData.emplace_back(4);  // no statements
  EXPECT_EQ(ads->GetPromoText(9), "");
  EXPECT_EQ(ads->GetPromoText(4), "");
  // A fixed seed makes the 60 draws the same on each run, so the comparison below cannot fail by
  // chance.
  engine::Random::InitState(11);
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) seen.insert(ads->GetPromoText(3));
  // Comparing whole sets proves two things: the first and last statements can be drawn, and no
  // draw gives an empty or foreign text.
  EXPECT_EQ(seen, (std::set<std::string>{"one", "two", "three"}));
}

TEST_F(CrossPromoTest, DestroyAdRemovesEveryViewOfItsKindOnly) {
  LumoraAds* ads = MakeLumoraAds();
  Cache(ads, Mixed());
  ads->ShowIcon();
  ads->ShowIcon();
  ads->ShowBanner();
  // No view belongs to the rewarded kind, so this call has to leave the icons and the banner
  // alone.
  ads->DestroyAd(AdTypes::REWARDED);
  EXPECT_EQ(Views<LumoraAdsIcon>().size(), 2u);
  ads->DestroyAd(AdTypes::ICON);
  Step();
  EXPECT_TRUE(Views<LumoraAdsIcon>().empty());
  EXPECT_EQ(Views<LumoraAdsBanner>().size(), 1u);
  ads->DestroyAd(AdTypes::BANNER);
  // There is no Step before this check: a removed view must be out of the search within the same
  // frame.
  EXPECT_TRUE(Views<LumoraAdsBanner>().empty());
}

TEST_F(CrossPromoTest, NothingToShowShowsNothingWithOneWarning) {
  struct Case {
    const char* name;
    std::vector<CrossPromoURL> entries;
    std::function<void(LumoraAds*)> show;
    const char* warning;
  };
  // Each case spoils one thing only. A link to gone.png has its file deleted, one to bad.png has
  // it overwritten with text, and the other pictures stay readable.
  const std::vector<Case> cases = {
      {"video without video entry",
       {Entry("A", 3, 1, "3/c.png"), Entry("A", 3, 2, "3/i.png")},
       [](LumoraAds* a) { a->ShowVideo(); },
       "No video ad to show: no video entry, or its file is missing"},
      {"video file never downloaded", Mixed(), [](LumoraAds* a) { a->ShowVideoWithPosition(1, 2); },
       "No video ad to show: no video entry, or its file is missing"},
      {"icon file missing",
       {Entry("A", 3, 1, "3/gone.png"), Entry("A", 3, 2, "3/i.png")},
       [](LumoraAds* a) { a->ShowIcon(); },
       "No icon ad to show: its picture is missing or unreadable"},
      {"banner icon missing",
       {Entry("A", 3, 1, "3/gone.png"), Entry("A", 3, 2, "3/i.png")},
       [](LumoraAds* a) { a->ShowBanner(); },
       "No banner ad to show: its picture is missing or unreadable"},
      {"interstitial picture missing",
       {Entry("A", 3, 1, "3/c.png"), Entry("A", 3, 2, "3/gone.png")},
       [](LumoraAds* a) { a->ShowInterstitial(); },
       "No interstitial ad to show: its pictures are missing or unreadable"},
      {"native picture not a picture",
       {Entry("A", 3, 1, "3/c.png"), Entry("A", 3, 2, "3/bad.png")},
       [](LumoraAds* a) { a->ShowNativeAdWithPosition(1, 2); },
       "No native ad to show: its pictures are missing or unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log makes the count below belong to this case alone, as several cases share a
    // warning text.
    engine::Log::ClearCaptured();
    // A new component per case starts with an empty list and cursors at -1, so the case's own
    // entry is the one picked.
    LumoraAds* ads = MakeLumoraAds();
    Cache(ads, c.entries);
    // Has to follow Cache, which writes a good picture for each entry that is not a video.
    // Removing a file that does not exist is no error, so cases without this link pass through.
    fs::remove(fs::path(dataDir()) / "3" / "gone.png");
    WriteFile(fs::path(dataDir()) / "3" / "bad.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    c.show(ads);
    EXPECT_EQ(Warnings(c.warning), 1u);
    // Checked without a Step, so a request that fails may not leave a half-filled view even for
    // the rest of the frame.
    EXPECT_TRUE(Views<LumoraAdsIcon>().empty() && Views<LumoraAdsBanner>().empty() &&
                Views<LumoraAdsInterstitial>().empty() && Views<LumoraAdsNative>().empty() &&
                Views<LumoraAdsVideo>().empty());
    EXPECT_FALSE(ads->IsFullScreenAdShowing());
    // Takes the component away before the next case adds its own.
    engine::Destroy(ads->gameObject());
    Step();
  }
}

TEST_F(CrossPromoTest, VideoThatCannotBeDecodedIsRemovedAgain) {
  LumoraAds* ads = MakeLumoraAds();
  Cache(ads, Mixed());
  // The file now exists, which gets the request past the missing-file check and as far as the
  // player.
  WriteFile(fs::path(dataDir()) / "5" / "v.mp4", {'n', 'o', 'p', 'e'});
  ads->ShowVideo();
  EXPECT_EQ(Warnings("No video ad to show: its file cannot be played"), 1u);
  // A view left behind here would also keep the full-screen state on, which the next check rules
  // out.
  EXPECT_TRUE(Views<LumoraAdsVideo>().empty());
  EXPECT_FALSE(ads->IsFullScreenAdShowing());
}

TEST_F(CrossPromoTest, InterstitialCloseButtonFreesOnTheSeventhUpdateAtHalfSecondFrames) {
  LumoraAds* ads = MakeLumoraAds();
  Cache(ads, Mixed());
  ads->ShowInterstitial();
  LumoraAdsInterstitial* view = Views<LumoraAdsInterstitial>().at(0);
  engine::Button* close = view->Components.CloseBtn.get();
  EXPECT_FALSE(close->interactable);
  EXPECT_TRUE(ads->IsFullScreenAdShowing());
  // Each update adds 0.5, so the timer reaches 3.0 on the sixth and the fill reads 1.0. The button
  // is still locked then, because the limit is tested before the time is added.
  for (int update = 1; update <= 6; ++update) {
    Step(1, 0.5f);
    EXPECT_FALSE(close->interactable) << update;
    EXPECT_FLOAT_EQ(view->Components.CloseFill->fillAmount(), 0.5f * static_cast<float>(update) / 3.0f);
  }
  Step(1, 0.5f);
  EXPECT_TRUE(close->interactable);
  // The seventh update finds the timer at 3.0 and frees the button without adding more time.
  EXPECT_FLOAT_EQ(view->Timer, 3.0f);
  EXPECT_FLOAT_EQ(view->Components.CloseFill->fillAmount(), 1.0f);

  close->Click();
  Step();
  EXPECT_TRUE(Views<LumoraAdsInterstitial>().empty());
  EXPECT_FALSE(ads->IsFullScreenAdShowing());
}

TEST_F(CrossPromoTest, InterstitialCountdownFollowsScaledTime) {
  LumoraAds* ads = MakeLumoraAds();
  Cache(ads, Mixed());
  ads->ShowInterstitial();
  LumoraAdsInterstitial* view = Views<LumoraAdsInterstitial>().at(0);
  engine::Time::timeScale = 0.0f;
  // A hundred half-second frames at scale 0 add no scaled time, so a paused game does not run the
  // countdown down.
  Step(100, 0.5f);
  EXPECT_FLOAT_EQ(view->Timer, 0.0f);
  EXPECT_FALSE(view->Components.CloseBtn->interactable);
  engine::Time::timeScale = 1.0f;
  Step(1, 1000.0f);  // one huge frame
  EXPECT_FLOAT_EQ(view->Components.CloseFill->fillAmount(), 1.0f);
  // Even a frame far longer than the countdown only fills the ring; the button waits for the next
  // update to see the limit reached.
  EXPECT_FALSE(view->Components.CloseBtn->interactable);
  Step();
  // The timer is held at the limit of 3 and does not keep the 1000 seconds of the long frame.
  EXPECT_FLOAT_EQ(view->Timer, 3.0f);
  EXPECT_TRUE(view->Components.CloseBtn->interactable);
}

TEST_F(CrossPromoTest, TapsOpenTheLinkReportAndLeaveTheViewUp) {
  FakeAnalytics* analytics = MakeReportingMediator();
  LumoraAds* ads = MakeLumoraAds();
  Cache(ads, Mixed());
  ads->crossPromoData.emplace_back(3);
  // Cache fills no statements, so one is added for project 3. Being the only one, it makes the
  // random draw predictable.
  ads->crossPromoData.back().PromoMessage = {"Come play"};
  ads->ShowBanner();
  LumoraAdsBanner* banner = Views<LumoraAdsBanner>().at(0);
  EXPECT_EQ(banner->Components.PromoText->text, "Come play");
  banner->Components.DownloadBtn->Click();
  banner->Components.DownloadBtn->Click();
  Step();
  EXPECT_EQ(Views<LumoraAdsBanner>().size(), 1u);
  EXPECT_EQ(engine::Application::openedURLs().back(), "https://play.google.com/store/apps/details?id=Icon1");
  // One showing gives one displayed report, while each tap gives its own clicked report.
  EXPECT_EQ(analytics->events,
            (std::vector<std::string>{"displayed BANNER Icon1", "clicked BANNER Icon1", "clicked BANNER Icon1"}));

  // The banner's own close control removes it.
  banner->Components.CloseBtn->Click();
  Step();
  EXPECT_TRUE(Views<LumoraAdsBanner>().empty());
}

TEST_F(CrossPromoTest, PositionedNativeAdSitsAtTheGivenWorldPoint) {
  FakeAnalytics* analytics = MakeReportingMediator();
  LumoraAds* ads = MakeLumoraAds();
  Cache(ads, Mixed());
  ads->ShowNativeAdWithPosition(100.0f, 200.0f);
  LumoraAdsNative* view = Views<LumoraAdsNative>().at(0);
  const glm::vec3 at = view->NativeObject->transform()->position();
  EXPECT_FLOAT_EQ(at.x, 100.0f);
  EXPECT_FLOAT_EQ(at.y, 200.0f);
  EXPECT_FLOAT_EQ(at.z, 0.0f);
  EXPECT_TRUE(view->Components.AdImage->sprite);
  EXPECT_TRUE(view->Components.Icon->sprite);
  view->Components.DownloadBtn->Click();
  EXPECT_EQ(analytics->events, (std::vector<std::string>{"displayed NATIVE Inter0", "clicked NATIVE Inter0"}));

  // A position that is not a number leaves the panel where the template has it.
  ads->ShowNativeAdWithPosition(std::nanf(""), 5.0f);
  // The first panel is still up, so the second request's view is at index 1.
  LumoraAdsNative* second = Views<LumoraAdsNative>().at(1);
  EXPECT_TRUE(std::isfinite(second->NativeObject->transform()->position().x));
  EXPECT_EQ(Warnings("House ad position is not a number: kept in place"), 1u);
}

TEST_F(CrossPromoTest, EveryTemplateHasItsViewAndWidgetsInBothOrientations) {
  // No component has loaded the templates in this test yet, so they are registered by hand before
  // being built by path.
  RegisterLumoraAdsTemplates();
  for (const bool portrait : {true, false}) {
    SCOPED_TRACE(portrait);
    // Uses EXPECT because a fatal gtest assertion cannot stand in a function that returns a value.
    auto build = [&](const char* name) {
      engine::GameObject* root = engine::Resources::Instantiate(TemplatePath(name, portrait));
      EXPECT_NE(root, nullptr) << name;
      return root;
    };
    auto* icon = build("IconAd")->GetComponent<LumoraAdsIcon>();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->Components.Name && icon->Components.Icon && icon->Components.DownloadBtn);
    auto* banner = build("BannerAd")->GetComponent<LumoraAdsBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->Components.Name && banner->Components.PromoText && banner->Components.Icon &&
                banner->Components.DownloadBtn && banner->Components.CloseBtn);
    auto* inter = build("InterstitialAd")->GetComponent<LumoraAdsInterstitial>();
    ASSERT_NE(inter, nullptr);
    const InterstitialData& c = inter->Components;
    EXPECT_TRUE(c.Name && c.PromoText && c.Icon && c.AdBG && c.AdImage && c.CloseBtn && c.CloseFill && c.DownloadBtn);
    auto* native = build("NativeAd")->GetComponent<LumoraAdsNative>();
    ASSERT_NE(native, nullptr);
    EXPECT_TRUE(native->NativeObject && native->Components.AdImage && native->Components.Icon &&
                native->Components.Name && native->Components.PromoText && native->Components.DownloadBtn);
    // The root is kept here because the player is looked up on it and the button below it, apart
    // from the view's own fields.
    engine::GameObject* video = build("VideoAd");
    auto* videoView = video->GetComponent<LumoraAdsVideo>();
    ASSERT_NE(videoView, nullptr);
    EXPECT_NE(video->GetComponent<engine::VideoPlayer>(), nullptr);
    EXPECT_NE(video->GetComponentInChildren<engine::Button>(), nullptr);
    EXPECT_TRUE(videoView->AppName && videoView->VideoObject);
  }

  // The orientation is read once, when the templates are loaded.
  SharedUtils::SetGameOrientation(LumoraInteractive::Shared::Orientation::Portrait);
  LumoraAds* ads = MakeLumoraAds();
  ads->CacheAdTemplates();
  EXPECT_EQ(ads->VideoAdTemplate, "LumoraInteractive/Coinwell/LumoraAds/Templates/VideoAd (Portrait)");
  // Changing the orientation alone leaves the stored paths on Portrait; only the second
  // CacheAdTemplates call moves them to Landscape.
  SharedUtils::SetGameOrientation(LumoraInteractive::Shared::Orientation::Landscape);
  EXPECT_EQ(ads->IconTemplate, "LumoraInteractive/Coinwell/LumoraAds/Templates/IconAd (Portrait)");
  ads->CacheAdTemplates();
  EXPECT_EQ(ads->IconTemplate, "LumoraInteractive/Coinwell/LumoraAds/Templates/IconAd (Landscape)");
}

}  // namespace
}  // namespace crosspromo_test
