// The house-ad pass against a scripted project server on loopback: the two posts, eligibility, the
// cache clean-up, the downloads and how each failure ends the pass.

#include <algorithm>

#include "tests/crosspromo/crosspromo_fixture.h"

namespace crosspromo_test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Runs the whole house-ad pass over real HTTP on loopback. A test scripts the server first, starts
// the pass with LumoraAdsInit and pumps the engine so that replies are handled. The pass posts for
// the projects, posts for their media list, drops entries that do not qualify, cleans the cache
// and fetches missing files one by one before it sets FetchCompleted. A pass that stops early
// never sets that flag, so those tests wait for a number of requests instead. Results are read
// from the server's request record, the data folder and the log.
const std::vector<CrossPromoURL> kTwoProjects = {
    Entry("Harbor", 3, 1, "3/icon.png"), Entry("Harbor", 3, 2, "3/inter.png"), Entry("Harbor", 3, 4, "3/video.mp4"),
    Entry("Tower", 5, 2, "5/inter.png"), Entry("Tower", 5, 1, "5/icon.png")};

TEST_F(CrossPromoTest, FreshPassPostsBothFormsDownloadsEveryFileAndCompletes) {
  Serve({3, 5}, kTwoProjects);
  LumoraAds* ads = MakeLumoraAds();
  ASSERT_TRUE(RunPass(ads));

  const auto requests = server.requests();
  // Two posts and one GET for each of the five files.
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(requests[0].path, kProjects);
  EXPECT_EQ(requests[0].fields, (Fields{{"ProjectId", "7"},
                                        {"Signature", "sig-7"},
                                        {"Platform", "Google"},
                                        {"Brand", ToString(SharedUtils::Brand)},
                                        {"Category", ToString(SharedUtils::Category)}}));
  EXPECT_EQ(requests[1].path, kMediaList);
  // Each project id gets its own numbered field, starting at 1, and Count tells how many there
  // are: two here.
  EXPECT_EQ(
      requests[1].fields,
      (Fields{
          {"ProjectId1", "3"}, {"ProjectId2", "5"}, {"Signature", "sig-7"}, {"Platform", "Google"}, {"Count", "2"}}));
  // One file at a time, in list order.
  for (std::size_t i = 0; i < kTwoProjects.size(); ++i) {
    EXPECT_EQ(requests[2 + i].method, "GET");
    EXPECT_EQ(requests[2 + i].path, std::string(kMedia) + kTwoProjects[i].FileLink);
  }
  ASSERT_EQ(ads->crossPromoData.size(), 2u);
  EXPECT_EQ(ads->crossPromoData[0].Project, 3);
  // Serve scripts one statement per project, and the pass files it under the project it names.
  EXPECT_EQ(ads->crossPromoData[0].PromoMessage, std::vector<std::string>{"Play game 3!"});
  EXPECT_EQ(ads->crossPromoURLs.size(), 5u);
  EXPECT_EQ(FilesInDataFolder(),
            (std::vector<std::string>{"3/icon.png", "3/inter.png", "3/video.mp4", "5/icon.png", "5/inter.png"}));
  // The stored bytes equal what the server sent. Serve answers each file link with this same
  // picture, the video's too.
  EXPECT_EQ(engine::Files::ReadAllBytes(dataDir() + "/3/icon.png"), Png(8, 4));

  // One pass per launch.
  ads->LumoraAdsInit();
  // Gives a second pass some frames in which it could send a request or append the entries again,
  // making ten.
  Step(3);
  EXPECT_EQ(server.requestCount(), 7u);
  EXPECT_EQ(ads->crossPromoURLs.size(), 5u);
}

TEST_F(CrossPromoTest, SecondLaunchDownloadsNothingAndStillCompletes) {
  Serve({3, 5}, kTwoProjects);
  ASSERT_TRUE(RunPass(MakeLumoraAds()));
  // Drops the seven requests of the first launch, while the scripted replies stay for the second.
  server.ClearRequests();

  Relaunch();
  LumoraAds* again = MakeLumoraAds();
  ASSERT_TRUE(RunPass(again));
  EXPECT_EQ(server.requestCount(), 2u);  // the two posts, no file
  // The entry list does not survive the restart; it is filled again from the reply, and only the
  // files are reused.
  EXPECT_EQ(again->crossPromoURLs.size(), 5u);
}

TEST_F(CrossPromoTest, IncompleteProjectsAreDroppedWithOneWarningPerEntry) {
  // A project needs both an icon (type 1) and an interstitial (type 2). Project 3 lacks the
  // interstitial, project 4 lacks both and project 5 is complete.
  const std::vector<CrossPromoURL> entries = {
      Entry("IconAndVideo", 3, 1, "3/icon.png"), Entry("IconAndVideo", 3, 4, "3/video.mp4"),
      Entry("Videos", 4, 4, "4/a.mp4"),          Entry("Videos", 4, 4, "4/b.mp4"),
      Entry("Full", 5, 4, "5/v1.mp4"),           Entry("Full", 5, 1, "5/icon.png"),
      Entry("Full", 5, 2, "5/inter.png"),        Entry("Full", 5, 4, "5/v2.mp4")};
  Serve({3, 4, 5}, entries);
  LumoraAds* ads = MakeLumoraAds();
  ASSERT_TRUE(RunPass(ads));

  // Project 3 has two entries, so its one missing kind is reported twice.
  EXPECT_EQ(Warnings("Interstitial Ad Hasn't Been Synced"), 2u);
  // When both kinds are missing their names run together in one line, again once for each of
  // project 4's entries.
  EXPECT_EQ(Warnings("Icon AdInterstitial Ad Hasn't Been Synced"), 2u);
  ASSERT_EQ(ads->crossPromoURLs.size(), 4u);
  for (const CrossPromoURL& e : ads->crossPromoURLs) EXPECT_EQ(e.Project, 5);
  // Dropping entries keeps the server's order for the rest, so project 5's first video still
  // leads.
  EXPECT_EQ(ads->crossPromoURLs[0].FileLink, "5/v1.mp4");
  EXPECT_EQ(FilesInDataFolder(), (std::vector<std::string>{"5/icon.png", "5/inter.png", "5/v1.mp4", "5/v2.mp4"}));
}

TEST_F(CrossPromoTest, CleanUpRemovesOnlyRealFoldersOfProjectsGone) {
  const fs::path data = dataDir();
  // Project 17 is not in the reply below, so this is the one folder that has to go.
  WriteFile(data / "17" / "icon.png", Png(2, 2));
  WriteFile(data / "3" / "old.png", Png(2, 2));  // project still promoted: kept, file and all
  WriteFile(data / "Screenshots" / "a.png", Png(2, 2));
  // The name starts with digits but is not a number as a whole; a parser that stops at the first
  // letter would read 12 and delete it.
  WriteFile(data / "12abc" / "a.png", Png(2, 2));
  WriteFile(data / "19", Png(2, 2));  // a file with a number for a name
  const fs::path outside = data.parent_path() / (data.filename().string() + "-outside");
  // Lies beside the data folder, under a name derived from it, so that it can be the target of the
  // link below.
  WriteFile(outside / "keep.png", Png(2, 2));
  // A link with a project number for a name. Following it during the clean-up would delete files
  // outside the data folder.
  fs::create_directory_symlink(outside, data / "18");

  Serve({3}, {Entry("Harbor", 3, 1, "3/icon.png"), Entry("Harbor", 3, 2, "3/inter.png")});
  ASSERT_TRUE(RunPass(MakeLumoraAds()));

  EXPECT_FALSE(fs::exists(data / "17"));
  EXPECT_TRUE(fs::exists(data / "3" / "old.png"));
  EXPECT_TRUE(fs::exists(data / "Screenshots" / "a.png"));
  EXPECT_TRUE(fs::exists(data / "12abc" / "a.png"));
  EXPECT_TRUE(fs::exists(data / "19"));
  // Looks at the link itself, not at its target: the link is left in place as well.
  EXPECT_TRUE(fs::is_symlink(data / "18"));
  EXPECT_TRUE(fs::exists(outside / "keep.png"));
  // This folder is not below the data folder, so the test removes it itself.
  fs::remove_all(outside);
}

TEST_F(CrossPromoTest, UnsafeFileLinksAreDroppedAndNothingIsWrittenAnywhere) {
  // name, FileLink of an interstitial entry of project 3
  const std::vector<std::string> links = {"3/../../SavedGame.json",
                                          "/x.png",
                                          "3/a/b.png",
                                          "4/x.png",
                                          "3/.hidden",
                                          "3/",
                                          "03/x.png",
                                          "3/a\\b.png",
                                          "3/x\n.png",
                                          "3/..",
                                          "3",
                                          ""};
  const fs::path data = dataDir();
  for (const std::string& link : links) {
    SCOPED_TRACE(link);
    server.ClearRequests();
    // The icon entry is valid, so the outcome rests on the link under test. For instance, 4/x.png
    // is well formed but names a folder other than the entry's project 3, and 03/x.png is not the
    // project number as written.
    Serve({3}, {Entry("Harbor", 3, 1, "3/icon.png"), Entry("Harbor", 3, 2, link)});
    LumoraAds* ads = MakeLumoraAds();
    ads->LumoraAdsInit();
    // The pass is expected to stop after the two posts, so waiting for FetchCompleted would only
    // run out the time.
    PumpAfterRequests(2);

    EXPECT_FALSE(ads->FetchCompleted);  // the only interstitial is gone, and with it the project
    EXPECT_TRUE(ads->crossPromoURLs.empty());
    EXPECT_EQ(server.requestCount(), 2u);  // no file asked for
    EXPECT_TRUE(fs::is_empty(data));       // not even a project folder
    // From the data folder, 3/../../SavedGame.json leads to its parent. This line looks there and
    // the next one a level higher.
    EXPECT_FALSE(fs::exists(data.parent_path() / "SavedGame.json"));
    EXPECT_FALSE(fs::exists(data.parent_path().parent_path() / "SavedGame.json"));
    EXPECT_TRUE(LogHas("Coinwell: Ad entry dropped, its file link is not <project>/<file name>"));
    engine::Destroy(ads->gameObject());
    Step();
  }
}

TEST_F(CrossPromoTest, NoPromoMessageStopsThePass) {
  // A plain text reply with status 200: the server answered, but there is nothing to promote, so
  // the media list is not asked for.
  server.Reply(kProjects, 200, "No Promo Message Synced");
  LumoraAds* ads = MakeLumoraAds();
  ads->LumoraAdsInit();
  PumpAfterRequests(1);
  EXPECT_EQ(server.requestCount(kMediaList), 0u);
  EXPECT_FALSE(ads->FetchCompleted);
  EXPECT_TRUE(ads->crossPromoData.empty());
}

// One way for the pass to end early. The script runs just before its case, on a server shared by
// all of them, and its replies replace those set earlier for the same path.
struct StopCase {
  const char* name;
  std::function<void(testing_support::LoopbackServer&)> script;
  std::size_t requests;  // that reach the server before the pass ends
  const char* line;      // the one line the pass writes, or "" for silence
};

TEST_F(CrossPromoTest, EachFailureBeforeTheDownloadsEndsThePass) {
  // A valid first reply, used by the cases that have to get as far as the media list.
  const std::string projects = ProjectsReply({3}, {{3, "Hi"}});
  const std::vector<StopCase> cases = {
      {"projects status 500", [](auto& s) { s.Reply(kProjects, 500, "boom"); }, 1, "Coinwell: HTTP error 500"},
      {"projects error reply", [](auto& s) { s.Reply(kProjects, 200, "Signature mismatch"); }, 1, ""},
      {"projects one line", [](auto& s) { s.Reply(kProjects, 200, R"({"Data":[{"Id":3}]})"); }, 1,
       "Coinwell: Cross-promotion projects reply could not be read"},
      {"projects bad json", [](auto& s) { s.Reply(kProjects, 200, "{\"Data\":[\n{]"); }, 1,
       "Coinwell: Cross-promotion projects reply could not be read"},
      {"media list status 404",
       [&](auto& s) {
         s.Reply(kProjects, 200, projects);
         s.Reply(kMediaList, 404, "gone");
       },
       2, "Coinwell: HTTP error 404"},
      {"media list error reply",
       [&](auto& s) {
         s.Reply(kProjects, 200, projects);
         s.Reply(kMediaList, 200, "Invalid count");
       },
       2, ""},
      {"media list wrong type",
       [&](auto& s) {
         s.Reply(kProjects, 200, projects);
         // The JSON itself is well formed, but Project is a text where a number is needed.
         s.Reply(kMediaList, 200, R"({"Data":[{"Project":"three"}]})");
       },
       2, "Coinwell: Cross-promotion media list reply could not be read"},
      {"media list empty",
       [&](auto& s) {
         s.Reply(kProjects, 200, projects);
         // A readable reply without entries gets a line of its own, apart from the one for a reply
         // that cannot be read.
         s.Reply(kMediaList, 200, R"({"Data":[]})");
       },
       2, "Coinwell: No Id Fetch. Check the server"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearCaptured();
    server.ClearRequests();
    c.script(server);
    LumoraAds* ads = MakeLumoraAds();
    ads->LumoraAdsInit();
    PumpAfterRequests(c.requests);
    // An exact count, so a pass that went on after its failure would show up as an extra request.
    EXPECT_EQ(server.requestCount(), c.requests);
    EXPECT_FALSE(ads->FetchCompleted);
    std::vector<std::string> lines;
    for (const auto& line : engine::Log::Captured()) {
      // A prefix test: lines from the engine itself do not count towards the one line expected.
      if (line.text.rfind("Coinwell: ", 0) == 0) lines.push_back(line.text);
    }
    if (std::string(c.line).empty()) {
      // The message reads the first line only when the check fails, and then there is at least
      // one.
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      ASSERT_EQ(lines.size(), 1u);
      // Compares the beginning only, so a line may carry further detail after the expected text.
      EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
    }
    engine::Destroy(ads->gameObject());
    Step();
  }
}

TEST_F(CrossPromoTest, NoProjectIdOrNoServerSendsNothing) {
  // An id of -1 stands for a project that has not been synced, and the pass stops before its first
  // post.
  SharedUtils::ProjectID = -1;
  LumoraAds* ads = MakeLumoraAds();
  ads->LumoraAdsInit();
  Step(3);
  EXPECT_EQ(LogCount("Coinwell: Project Id Not Created. Sync Project First"), 1u);
  EXPECT_FALSE(ads->InterstitialTemplate.empty());  // templates are loaded all the same

  SharedUtils::ProjectID = 7;
  ServerSettings::SetOffline(true);
  // Each attempt uses a new component, so the earlier stop cannot be what keeps this one from
  // sending.
  MakeLumoraAds()->LumoraAdsInit();
  Step(3);
  EXPECT_TRUE(LogHas("Coinwell: No project server is set"));

  // Plain http beyond loopback would carry the signature in the clear.
  ServerSettings::SetOffline(false);
  ServerSettings::SetBaseURL("http://192.0.2.1/");
  MakeLumoraAds()->LumoraAdsInit();
  Step(3);
  EXPECT_TRUE(LogHas("Coinwell: Cross-promotion request not sent"));
  // Covers all three attempts: none of them reached the loopback server.
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CrossPromoTest, AFailedDownloadSkipsItsFileAndThePassGoesOn) {
  Serve({3}, {Entry("Harbor", 3, 1, "3/icon.png"), Entry("Harbor", 3, 2, "3/inter.png"),
              Entry("Harbor", 3, 4, "3/video.mp4")});
  // Set after Serve, whose good replies for these two files it replaces. One file fails by status,
  // the other by a broken connection.
  server.Reply(std::string(kMedia) + "3/inter.png", 404, "Sorry, no such media file");
  server.DropConnection(std::string(kMedia) + "3/video.mp4");
  LumoraAds* ads = MakeLumoraAds();
  ASSERT_TRUE(RunPass(ads));
  EXPECT_EQ(FilesInDataFolder(), std::vector<std::string>{"3/icon.png"});  // no partial file either
  std::size_t failures = 0;
  // Adds 1 for each line that starts with this text and 0 for the others.
  for (const auto& line : engine::Log::Captured())
    failures += line.text.rfind("Coinwell: Ads download Failed.", 0) == 0;
  EXPECT_EQ(failures, 2u);

  // The next launch asks again for exactly the two files that are missing.
  server.ClearRequests();
  // The list still holds all three entries, as a failed download does not remove its entry. It is
  // read before Relaunch, which replaces the engine that ads belongs to.
  Serve({3}, ads->crossPromoURLs);
  Relaunch();
  ASSERT_TRUE(RunPass(MakeLumoraAds()));
  EXPECT_EQ(server.requestCount(std::string(kMedia) + "3/icon.png"), 0u);
  EXPECT_EQ(server.requestCount(std::string(kMedia) + "3/inter.png"), 1u);
  EXPECT_EQ(FilesInDataFolder(), (std::vector<std::string>{"3/icon.png", "3/inter.png", "3/video.mp4"}));
}

TEST_F(CrossPromoTest, DownloadsAreCappedByTheBodyLimit) {
  Serve({3}, {Entry("Harbor", 3, 1, "3/icon.png"), Entry("Harbor", 3, 2, "3/inter.png")});
  // A 64 KiB body against the 16 KiB limit set below, while the small icon stays well under it.
  server.ReplyBytes(std::string(kMedia) + "3/inter.png", std::vector<std::uint8_t>(std::size_t{64} * 1024, 7));
  const std::size_t cap = engine::WebSettings::maxBodyBytes;
  engine::WebSettings::maxBodyBytes = std::size_t{16} * 1024;
  LumoraAds* ads = MakeLumoraAds();
  const bool done = RunPass(ads);
  // The limit is shared by the whole process. It is put back before the ASSERT, which would leave
  // the test at once and keep the low limit for later tests.
  engine::WebSettings::maxBodyBytes = cap;
  ASSERT_TRUE(done);
  // The file that is too large is skipped whole, with no shortened copy left, and the pass still
  // completes.
  EXPECT_EQ(FilesInDataFolder(), std::vector<std::string>{"3/icon.png"});
}

TEST_F(CrossPromoTest, DestroyedWhileDownloadingWritesNothingMore) {
  Serve({3}, {Entry("Harbor", 3, 1, "3/icon.png"), Entry("Harbor", 3, 2, "3/inter.png")});
  // Holds the first file's reply back so that the component is destroyed while that download is
  // under way.
  server.Delay(std::string(kMedia) + "3/icon.png", 2.0);
  LumoraAds* ads = MakeLumoraAds();
  ads->LumoraAdsInit();
  // The third request is the icon, after the two posts.
  ASSERT_TRUE(PumpUntil([&] { return server.requestCount() >= 3; }));
  engine::Destroy(ads->gameObject());
  (void)PumpUntil([] { return false; }, 0.5);
  // Files are fetched one at a time, so a fourth request would mean the pass had moved on to the
  // interstitial.
  EXPECT_EQ(server.requestCount(), 3u);
  EXPECT_TRUE(FilesInDataFolder().empty());
}

// Reading a reply needs no component, engine or server, so this is a plain TEST. The sample also
// ends its lines in two ways, CRLF and LF.
TEST(LumoraAdsReplies, ProjectsReplyRenamesIdOnlyInTheFirstLine) {
  const auto reply = LumoraAds::ReadProjects(
      "{\"Data\":[{\"Id\":3},{\"Id\":5}]}\r\n{\"Data\":[{\"Project\":5,\"PromoMessage\":\"Ids and more\"}]}\n");
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->ids.size(), 2u);
  EXPECT_EQ(reply->ids[1].Project, 5);
  ASSERT_EQ(reply->statements.size(), 1u);
  // The statement begins with the letters Id, so a rename that reached the second line could
  // damage the text.
  EXPECT_EQ(reply->statements[0].PromoMessage, "Ids and more");
  // The second line is valid JSON, but an array instead of an object with Data, so the whole reply
  // is refused.
  EXPECT_FALSE(LumoraAds::ReadProjects("{\"Data\":[]}\n[]"));
  // 3000000000 is above 2147483647, the largest 32-bit int; the reply is refused rather than read
  // as a wrapped project number.
  EXPECT_FALSE(LumoraAds::ReadProjects("{\"Data\":[{\"Id\":3000000000}]}\n{\"Data\":[]}"));
}

}  // namespace
}  // namespace crosspromo_test
