// Where the project server is taken from, and where the signature may be sent.

#include "project/server_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/resources.h"
#include "tests/common/engine_test.h"

namespace {

using LumoraInteractive::Shared::ServerSettings;
namespace fs = std::filesystem;

class ServerSettingsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    unsetenv(ServerSettings::EnvironmentVariable);
    root_ = dataDir() + "/resources";
    fs::create_directories(root_ + "/LumoraInteractive/Forgeline");
    engine::Resources::SetRoot(root_);
  }
  void TearDown() override {
    unsetenv(ServerSettings::EnvironmentVariable);
    EngineTest::TearDown();
  }
  void WriteAsset(const std::string& text) {
    std::ofstream(root_ + "/LumoraInteractive/Forgeline/ServerSettings.json") << text;
  }
  std::string root_;
};

TEST_F(ServerSettingsTest, OfflineThenOptionThenEnvironmentThenAssetThenDefault) {
  EXPECT_EQ(ServerSettings::ProjectServerBaseURL(), "http://127.0.0.1:8765/");
  WriteAsset(R"({"ProjectServerBaseURL":"https://projects.example"})");
  EXPECT_EQ(ServerSettings::ProjectServerBaseURL(), "https://projects.example/");
  setenv(ServerSettings::EnvironmentVariable, "http://127.0.0.1:9000/", 1);
  EXPECT_EQ(ServerSettings::ProjectServerBaseURL(), "http://127.0.0.1:9000/");
  ServerSettings::SetBaseURL("http://localhost:9100");
  EXPECT_EQ(ServerSettings::Endpoint("fgl/fetchproject.php"), "http://localhost:9100/fgl/fetchproject.php");
  ServerSettings::SetOffline(true);
  EXPECT_FALSE(ServerSettings::ProjectServerBaseURL());
  EXPECT_FALSE(ServerSettings::Endpoint("fgl/fetchproject.php"));
}

TEST_F(ServerSettingsTest, UnreadableAssetFallsBackToTheLocalServer) {
  for (const char* text : {"{ broken", R"({"ProjectServerBaseURL": 5})", "[]", R"({"ProjectServerBaseURL": ""})"}) {
    WriteAsset(text);
    EXPECT_EQ(ServerSettings::ProjectServerBaseURL(), ServerSettings::DefaultBaseURL) << text;
  }
}

TEST(ServerSettingsCredential, OnlyHttpsOrLoopbackHttpCarriesTheSignature) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://projects.example/fgl/fetchproject.php", true},
      {"HTTPS://projects.example/", true},
      {"http://127.0.0.1:8765/fgl/fetchproject.php", true},
      {"http://127.9.9.9/", true},
      {"http://localhost/", true},
      {"http://[::1]:8765/", true},
      {"http://projects.example/", false},
      {"http://10.0.0.5:8765/", false},
      {"http://localhost@projects.example/", false},
      {"http://projects.example#@127.0.0.1/", false},
      {"http://127.0.0.1.projects.example/", false},
      {"http://2130706433/", false},
      {"ftp://127.0.0.1/", false},
      {"file:///etc/passwd", false},
      {"127.0.0.1:8765/", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const auto refusal = ServerSettings::CredentialRefusal(c.url);
    EXPECT_EQ(!refusal.has_value(), c.allowed) << c.url;
  }
  const auto refusal = ServerSettings::CredentialRefusal("http://dev:secret@projects.example/x");
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->find("secret"), std::string::npos);
  EXPECT_NE(refusal->find("projects.example"), std::string::npos);
}

}  // namespace
