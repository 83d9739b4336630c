/*
 * Drives WebRequest against HTTP and HTTPS servers running on this machine and checks both the
 * result the caller sees and the traffic the server recorded. A test usually sets up replies by
 * path, creates a request, sends it and pumps engine frames until it is done, then compares
 * result, error text and body. Refusals are checked from both ends: an exact error on the request,
 * and a request count or active transfer count that shows nothing went out. Settings that a
 * request picks up, such as the body cap or the CA bundle, are set before the request is made. Two
 * small components cover the coroutine side, where a request is awaited and its owner may be
 * destroyed in mid-wait.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/web/loopback_host.h"
#include "engine/web/web_request.h"
#include "engine/web/web_service.h"
#include "engine/web/web_settings.h"
#include "tests/common/engine_test.h"
#include "tests/common/test_server.h"
#include "tests/engine/resolver_guard.h"

using namespace engine;
using testing_support::LoopbackServer;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Googletest builds a new fixture object for each test, so replies, delays and recorded requests
// on the server member do not carry over from one test to the next.
class WebRequestTest : public testing_support::EngineTest {
 protected:
  // The switch is set before the base class sets up, so it is already in place for whatever that
  // step starts. The last argument makes setenv replace a value that the environment already
  // holds.
  void SetUp() override {
    // The runner sets the switch; a test binary started by hand must not reach out either.
    setenv("SKYLINE_LOOPBACK_ONLY", "1", 1);
    EngineTest::SetUp();
  }

  // Sends and pumps frames until the request is done.
  void Run(WebRequest& request, double timeoutSeconds = 10.0) {
    // Send may finish a refused request on the spot; the condition below is then true from the
    // start. A failed ASSERT here leaves only this helper, not the calling test, so callers still
    // check the result themselves.
    request.Send();
    ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }, timeoutSeconds));
  }

  LoopbackServer server;
};

// Needs neither engine nor server, hence plain TEST and not the fixture.
TEST(WebFormTest, EncodesLikeABrowserForm) {
  // A space becomes '+', so a real '+' has to become %2B or the two could not be told apart:
  // "1+1%" gives "1%2B1%25". The four marks "-._*" stay as they are while '~' is escaped, which
  // differs from ordinary URL escaping. Text outside ASCII is escaped byte by byte, so one
  // character can give two groups.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "plain"}, {"x y", "x+y"},           {"a&b=c", "a%26b%3Dc"}, {"1+1%", "1%2B1%25"},
      {"-._*", "-._*"},   {"~/?#", "%7E%2F%3F%23"}, {"\xC3\xBC", "%C3%BC"},  // ü as UTF-8 bytes
      {"", ""},
  };
  for (const auto& [raw, encoded] : cases) EXPECT_EQ(WebForm::Escape(raw), encoded) << raw;

  WebForm form;
  // The names are added out of alphabetical order, so a form that sorted its fields would fail.
  // The second call passes an int, and the third shows that names are escaped just like values.
  form.AddField("b", "2");
  form.AddField("a", 1);
  form.AddField("a b", "x&y");
  EXPECT_EQ(form.Encode(), "b=2&a=1&a+b=x%26y");
}

TEST_F(WebRequestTest, PostedFieldsArriveInInsertionOrderWithTheirExactValues) {
  // ProjectId appears twice and Version is empty: a form kept in a map would lose one of the first
  // or reorder them, and one that skips empty values would lose the second. The others carry
  // separators, a line break and multi-byte text that must survive the round trip.
  const Fields sent = {
      {"ProjectId", "17"},          {"Signature", "a b&c=d+e%f"}, {"Version", ""},
      {"Platform", "Ünïcødé ✓ 字"}, {"Alpha", "line\nbreak"},     {"ProjectId", "second"},
  };
  server.Reply("/fgl/fetchproject.php", 200, "ok");
  WebForm form;
  for (const auto& [name, value] : sent) form.AddField(name, value);
  auto request = WebRequest::Post(server.url("/fgl/fetchproject.php"), form);
  Run(*request);

  ASSERT_EQ(request->result(), WebResult::Success) << request->error();
  EXPECT_EQ(request->text(), "ok");
  const auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].fields, sent);
  // The decoded fields alone could match even if both sides shared an odd encoding, so the raw
  // body is checked as well. An empty field still sends its name and '=', which gives "Version=&"
  // in the middle.
  EXPECT_TRUE(received[0].body.starts_with("ProjectId=17&Signature=a+b%26c%3Dd%2Be%25f&Version=&")) << received[0].body;
  EXPECT_EQ(received[0].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(WebRequestTest, GetDeliversTextAndRawBytes) {
  // The zero at index 4 would cut the body to four bytes if it were ever handled as a C string,
  // and the 0x0D 0x0A pair would change under any line-end conversion.
  const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x0D, 0x0A, 0x00};
  server.Reply("/hello.txt", 200, "héllo\nworld");
  server.ReplyBytes("/lumoraads/ads/7/icon.png", bytes, "image/png");

  auto text = WebRequest::Get(server.url("/hello.txt"));
  auto binary = WebRequest::Get(server.url("/lumoraads/ads/7/icon.png"));
  auto byName = WebRequest::Get("http://localhost:" + std::to_string(server.port()) + "/hello.txt");
  // All three are sent before any frame is pumped, so they are in flight together and must not mix
  // up their bodies.
  text->Send();
  binary->Send();
  byName->Send();
  ASSERT_TRUE(PumpUntil([&] { return text->isDone() && binary->isDone() && byName->isDone(); }));

  EXPECT_EQ(text->result(), WebResult::Success);
  EXPECT_EQ(text->responseCode(), 200);
  EXPECT_EQ(text->text(), "héllo\nworld");
  EXPECT_TRUE(text->error().empty());
  EXPECT_FALSE(text->isNetworkError() || text->isHttpError());
  EXPECT_EQ(binary->data(), bytes);
  EXPECT_EQ(byName->text(), "héllo\nworld") << byName->error();  // localhost is loopback too
  // The order in which the three requests reach the server is not fixed; the method is the same
  // for all of them, so checking the first entry holds either way.
  EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(WebRequestTest, DownloadsFilesServedFromAFolder) {
  const std::filesystem::path folder = std::filesystem::path(dataDir()) / "server" / "7";
  std::filesystem::create_directories(folder);
  // The length is given because the text starts with a zero byte: without it the string would be
  // empty. Two bytes, the five letters of "video" and the last byte make 8.
  const std::string bytes("\x00\x01video\xFF", 8);
  std::ofstream(folder / "promo.mp4", std::ios::binary) << bytes;
  server.ServeDirectory("/lumoraads/ads/", (std::filesystem::path(dataDir()) / "server").string());

  auto file = WebRequest::Get(server.url("/lumoraads/ads/7/promo.mp4"));
  auto missing = WebRequest::Get(server.url("/lumoraads/ads/7/other.mp4"));
  // Decoded and joined to the served folder, this path would climb out and come back to the
  // promo.mp4 that does exist, so a success here would mean that the folder's edge is not kept.
  auto outside = WebRequest::Get(server.url("/lumoraads/ads/%2e%2e/server/7/promo.mp4"));
  for (auto* r : {file.get(), missing.get(), outside.get()}) Run(*r);
  EXPECT_EQ(file->result(), WebResult::Success) << file->error();
  EXPECT_EQ(file->text(), bytes);
  EXPECT_EQ(missing->responseCode(), 404);
  EXPECT_EQ(outside->responseCode(), 404);
}

TEST_F(WebRequestTest, RefusedHttpErrorTimeoutAndDroppedConnectionAreToldApart) {
  struct Case {
    const char* name;
    std::string url;
    WebResult result;
    long code;
    std::string error;  // exact text, or a prefix when it ends in '*'
  };
  server.Reply("/missing", 404, "no such page");
  server.Reply("/broken", 500, "{\"error\":1}", "application/json");
  server.Reply("/slow", 200, "late");
  // Longer than the 1 s timeout each request gets below, while the helper waits up to 10 s: the
  // request must end through its own timeout, not through the helper giving up.
  server.Delay("/slow", 3.0);
  server.DropConnection("/drop");
  const std::string refused = "http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort()) + "/";
  const std::vector<Case> cases = {
      {"refused", refused, WebResult::ConnectionError, 0, "Cannot connect to destination host"},
      {"404", server.url("/missing"), WebResult::ProtocolError, 404, "HTTP error 404 Not Found"},
      {"500", server.url("/broken"), WebResult::ProtocolError, 500, "HTTP error 500 Internal Server Error"},
      {"timeout", server.url("/slow"), WebResult::ConnectionError, 0, "Request timed out"},
      {"dropped", server.url("/drop"), WebResult::ConnectionError, 0, "Server returned nothing*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Get(c.url);
    request->timeoutSeconds = 1.0;
    Run(*request);
    EXPECT_EQ(request->result(), c.result) << request->error();
    // The two flags follow from the result: in these cases exactly one of them is set. A server
    // that answered with an error status counts as an HTTP error, and one that gave no answer as a
    // network error with code 0.
    EXPECT_EQ(request->isNetworkError(), c.result == WebResult::ConnectionError);
    EXPECT_EQ(request->isHttpError(), c.result == WebResult::ProtocolError);
    EXPECT_EQ(request->responseCode(), c.code);
    // Reading the last character needs a non-empty text, so a new case must always name an error.
    // With a '*', the mark is cut off and the rest is compared as a prefix.
    if (c.error.back() == '*') {
      EXPECT_TRUE(request->error().starts_with(c.error.substr(0, c.error.size() - 1))) << request->error();
    } else {
      EXPECT_EQ(request->error(), c.error);
    }
  }
}

TEST_F(WebRequestTest, AnHttpErrorKeepsTheServersBody) {
  server.Reply("/broken", 503, "try later");
  auto request = WebRequest::Get(server.url("/broken"));
  Run(*request);
  // A status of 503 fails the request but does not discard what was received, unlike the body cap,
  // which leaves the data empty.
  EXPECT_TRUE(request->isHttpError());
  EXPECT_EQ(request->text(), "try later");
}

TEST_F(WebRequestTest, BodyCapFailsTheRequestWithAndWithoutAContentLength) {
  struct Case {
    const char* name;
    std::size_t size;
    bool chunked;  // no Content-Length: only the running count can catch it
    bool fits;
  };
  // 1000 bytes pass and 1001 fail, so the cap itself is still allowed. Both ways of sending are
  // tried because a declared length can be judged before the body arrives, while a chunked one can
  // only be counted as it comes in.
  const std::vector<Case> cases = {
      {"at the cap", 1000, false, true},
      {"one over", 1001, false, false},
      {"chunked at the cap", 1000, true, true},
      {"chunked far over", 200000, true, false},
  };
  // Must come before the requests are created: each one already shows this value in its own
  // maxBodyBytes right after Get, before it is sent.
  WebSettings::maxBodyBytes = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body(c.size, 'x');
    server.ReplyWith("/big", [body, chunked = c.chunked](const testing_support::RecordedRequest&,
                                                         httplib::Response& res) {
      if (!chunked) {
        res.set_content(body, "application/octet-stream");
        return;
      }
      // The server calls this provider after the handler has returned, so the body is captured by
      // value. It is called again with a growing offset until it reports the end: 1000 bytes take
      // one write and then done, while 200000 bytes would take 49 writes of at most 4096, the
      // first of which already passes the cap.
      res.set_chunked_content_provider("application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= body.size()) {
          sink.done();
          return true;
        }
        const std::size_t n = std::min<std::size_t>(4096, body.size() - offset);
        sink.write(body.data() + offset, n);
        return true;
      });
    });
    auto request = WebRequest::Get(server.url("/big"));
    EXPECT_EQ(request->maxBodyBytes, 1000u);
    Run(*request);
    if (c.fits) {
      EXPECT_EQ(request->result(), WebResult::Success) << request->error();
      EXPECT_EQ(request->data().size(), c.size);
    } else {
      EXPECT_EQ(request->result(), WebResult::DataProcessingError);
      // The network error flag covers this result as well as ConnectionError, so code that tests
      // only the flag also notices an oversized body.
      EXPECT_TRUE(request->isNetworkError());
      EXPECT_EQ(request->error(), "Response body exceeds the limit of 1000 bytes");
      // Bytes that arrived before the cap was hit are dropped, so a caller never gets a partial
      // body.
      EXPECT_TRUE(request->data().empty());
    }
  }
}

TEST_F(WebRequestTest, ForbiddenHostsAndSchemesFailInsideSendWithoutTraffic) {
  struct Case {
    std::string url;
    std::string error;
  };
  // The host must be judged as a whole after parsing: one name merely begins with a loopback
  // address, and in another the address before '@' is user information and the real host is
  // example.com. The ftp and gopher cases point at loopback, so only their scheme can be the
  // reason for refusal.
  const std::vector<Case> cases = {
      {"http://example.com/",
       "Request to example.com refused: only loopback hosts are allowed (SKYLINE_LOOPBACK_ONLY)"},
      {"https://93.184.216.34/x",
       "Request to 93.184.216.34 refused: only loopback hosts are allowed (SKYLINE_LOOPBACK_ONLY)"},
      {"http://127.0.0.1.example.com/",
       "Request to 127.0.0.1.example.com refused: only loopback hosts are allowed (SKYLINE_LOOPBACK_ONLY)"},
      {"http://127.0.0.1@example.com/",
       "Request to example.com refused: only loopback hosts are allowed (SKYLINE_LOOPBACK_ONLY)"},
      {"file:///etc/passwd", "Unsupported protocol \"file\": only http and https are allowed"},
      {"ftp://127.0.0.1/readme", "Unsupported protocol \"ftp\": only http and https are allowed"},
      {"gopher://127.0.0.1/", "Unsupported protocol \"gopher\": only http and https are allowed"},
      {"no scheme at all", "Malformed URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = WebRequest::Get(c.url);
    request->Send();
    ASSERT_TRUE(request->isDone());  // no frame has run: no lookup, no connection
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), c.error);
  }
  // Refused requests never stay registered with the service; a leftover entry would show up here.
  EXPECT_EQ(Engine::Current().Service<WebService>().activeCount(), 0u);
}

TEST_F(WebRequestTest, AnHttpsServerWithAnUntrustedCertificateIsRefused) {
  const std::string certificate = dataDir() + "/cert.pem";
  const std::string key = dataDir() + "/key.pem";
  ASSERT_TRUE(testing_support::WriteSelfSignedCertificate(certificate, key));
  // The server reads both files, so they have to be written first.
  LoopbackServer tls(certificate, key);
  ASSERT_GT(tls.port(), 0);
  tls.Reply("/secret", 200, "served over tls");
  {
    // The server itself works: a client that skips the check gets the page.
    httplib::SSLClient unchecked("127.0.0.1", tls.port());
    unchecked.enable_server_certificate_verification(false);
    const auto reply = unchecked.Get("/secret");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "served over tls");
  }
  // The unchecked client's visit was recorded too; without clearing it the final count of zero
  // could not hold.
  tls.ClearRequests();

  auto request = WebRequest::Get(tls.url("/secret"));
  Run(*request);
  EXPECT_EQ(request->result(), WebResult::ConnectionError);
  EXPECT_EQ(request->responseCode(), 0);
  EXPECT_TRUE(request->data().empty());
  // Only one word is looked for, so the check does not depend on the exact wording of the TLS
  // error.
  EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
  EXPECT_EQ(tls.requestCount(), 0u);  // refused during the handshake, before any request was sent
}

TEST_F(WebRequestTest, TrustedHttpsIsReadButNeverRedirectedToHttp) {
  const std::string certificate = dataDir() + "/cert.pem";
  const std::string key = dataDir() + "/key.pem";
  ASSERT_TRUE(testing_support::WriteSelfSignedCertificate(certificate, key));
  LoopbackServer tls(certificate, key);
  ASSERT_GT(tls.port(), 0);
  // A self-signed certificate is its own issuer, so naming it as the CA bundle makes this one
  // server trusted. The refusal further down therefore cannot come from the certificate.
  WebSettings::caBundleFile = certificate;
  const std::string plain = server.url("/plain");
  tls.Reply("/page", 200, "secure");
  tls.ReplyWith("/down", [plain](const testing_support::RecordedRequest&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", plain);
  });
  server.Reply("/plain", 200, "plain");

  auto page = WebRequest::Get(tls.url("/page"));
  Run(*page);
  EXPECT_EQ(page->result(), WebResult::Success) << page->error();
  EXPECT_EQ(page->text(), "secure");

  auto down = WebRequest::Get(tls.url("/down"));
  Run(*down);
  EXPECT_EQ(down->result(), WebResult::ConnectionError);
  // The target is a loopback server that would pass the host check, so only the step down from
  // https can cause this error. The count on the plain server confirms that the redirect was not
  // followed first.
  EXPECT_EQ(down->error(), "Redirect from https to http refused");
  EXPECT_EQ(server.requestCount("/plain"), 0u);
}

TEST(WebLoopbackHostTest, OnlyLiteralLoopbackAddressesAndLocalhostCount) {
  // The whole 127.x.x.x range counts, letter case is ignored, one dot after localhost is accepted,
  // and IPv6 works with or without brackets, including an IPv4 loopback address mapped into it.
  for (const char* host :
       {"127.0.0.1", "127.255.3.4", "localhost", "LocalHost", "localhost.", "[::1]", "::1", "[::ffff:127.0.0.1]"}) {
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  }
  // Near misses have to fail: names that only contain a loopback name or address, number spellings
  // other than dotted decimal such as 0x7f.0.0.1, brackets around something that is not IPv6, a
  // dot after an address, and a second dot after localhost.
  for (const char* host :
       {"", "128.0.0.1", "10.0.0.1", "example.com", "localhost.example.com", "127.0.0.1.nip.io", "2130706433",
        "0x7f.0.0.1", "[::2]", "[::ffff:10.0.0.1]", "[]", "127.0.0.1.", "[localhost]", "localhost.."}) {
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
  }
}

TEST_F(WebRequestTest, RedirectsAreFollowedHopByHopUnderTheSameChecks) {
  server.ReplyWith("/old", [](const testing_support::RecordedRequest&, httplib::Response& res) {
    res.status = 302;
    // A relative Location is resolved against the URL that sent it, so the next hop goes to the
    // same server and port.
    res.set_header("Location", "/new");
  });
  server.Reply("/new", 200, "moved here");
  server.ReplyWith("/away", [](const testing_support::RecordedRequest&, httplib::Response& res) {
    res.status = 301;
    res.set_header("Location", "http://example.com/");
  });
  server.ReplyWith("/loop", [](const testing_support::RecordedRequest&, httplib::Response& res) {
    res.status = 307;
    res.set_header("Location", "/loop");
  });

  WebForm form;
  form.AddField("a", "1");
  auto moved = WebRequest::Post(server.url("/old"), form);
  Run(*moved);
  EXPECT_EQ(moved->result(), WebResult::Success) << moved->error();
  EXPECT_EQ(moved->text(), "moved here");
  ASSERT_EQ(server.requestCount(), 2u);
  EXPECT_EQ(server.requests()[1].method, "GET");  // a 302 after a POST continues as GET

  auto away = WebRequest::Get(server.url("/away"));
  Run(*away);
  EXPECT_EQ(away->result(), WebResult::ConnectionError);
  // The first URL was allowed, so this shows that the host check runs again on the target of each
  // hop, not just inside Send.
  EXPECT_EQ(away->error(), "Request to example.com refused: only loopback hosts are allowed (SKYLINE_LOOPBACK_ONLY)");

  server.ClearRequests();
  auto loop = WebRequest::Get(server.url("/loop"));
  Run(*loop);
  EXPECT_EQ(loop->result(), WebResult::ConnectionError);
  EXPECT_EQ(loop->error(), "Too many redirects");
  // The first request plus each redirect that was followed. The redirect after the last permitted
  // one ends the request without another visit to the server.
  EXPECT_EQ(server.requestCount("/loop"), 1u + WebService::kMaxRedirects);
}

// A form posted to this machine may carry the project signature: a 307 must not carry it on in the
// clear to another host. (The refusal comes before the loopback guard's, so nothing leaves.)
TEST_F(WebRequestTest, AFormIsNeverRedirectedFromLoopbackToPlainHttpElsewhere) {
  server.ReplyWith("/keep", [](const testing_support::RecordedRequest&, httplib::Response& res) {
    // Unlike the 302 in the test above, a 307 keeps the method and the body, so following it would
    // send the form fields again to the new host.
    res.status = 307;
    res.set_header("Location", "http://example.com/collect");
  });
  WebForm form;
  form.AddField("Signature", "secret");
  auto kept = WebRequest::Post(server.url("/keep"), form);
  Run(*kept);
  EXPECT_EQ(kept->result(), WebResult::ConnectionError);
  EXPECT_EQ(kept->error(), "Redirect of a form to plain http on example.com refused");
}

// Awaits a GET, then a POST, recording what the routine saw and when.
class Fetcher : public Component {
 public:
  std::string base;
  std::vector<std::string> seen;
  // In both frame fields -1 means not reached yet; the fields stay distinct from any real frame
  // number.
  std::int64_t resumedFrame = -1;
  std::int64_t updateSawResultFrame = -1;
  bool finished = false;

  void Begin() { StartCoroutine(Fetch(base)); }
  void Update() override {
    // Keeps only the first frame in which Update finds a result; the check for a negative value
    // stops later frames from overwriting it.
    if (!seen.empty() && updateSawResultFrame < 0) updateSawResultFrame = Time::frameCount;
  }

 private:
  // The URL is taken by value because the routine outlives the call that started it; a reference
  // could dangle after the first wait.
  Routine Fetch(std::string url) {
    auto get = WebRequest::Get(url + "/text");
    // Awaiting the request sends it, and the await yields a reference to that same request. It
    // stays owned by the local pointer, so the reference is valid only as long as that pointer
    // holds it.
    WebRequest& done = co_await *get;
    resumedFrame = Time::frameCount;
    seen.push_back(ToString(done.result()) + std::string(":") + done.text());
    WebForm form;
    form.AddField("k", "v w");
    auto post = WebRequest::Post(url + "/form", form);
    // The other way to wait, with the send spelled out; the result is then read through the
    // pointer.
    co_await post->SendAndWait();
    seen.push_back(ToString(post->result()) + std::string(":") + post->text());
    auto refused = WebRequest::Get("ftp://127.0.0.1/");
    co_await *refused;  // done inside Send: no wait at all
    seen.push_back(ToString(refused->result()));
    finished = true;
  }
};

TEST_F(WebRequestTest, ARoutineResumesWithTheResultBeforeUpdateOfTheSameFrame) {
  server.Reply("/text", 200, "first");
  // Echoes the body undecoded, so the text the routine records is the form as it was sent: "v w"
  // comes back as "k=v+w".
  server.ReplyWith("/form", [](const testing_support::RecordedRequest& r, httplib::Response& res) {
    res.set_content(r.body, "text/plain");
  });
  auto* fetcher = GameObject::Create("fetcher")->AddComponent<Fetcher>();
  fetcher->base = server.url("");
  // The routine adds "/text" itself, so keeping the slash would request "//text", a path with no
  // reply set.
  fetcher->base.pop_back();  // url("") ends in '/'
  fetcher->Begin();
  ASSERT_TRUE(PumpUntil([&] { return fetcher->finished; }));
  EXPECT_EQ(fetcher->seen, (std::vector<std::string>{"Success:first", "Success:k=v+w", "ConnectionError"}));
  // If the routine resumed after Update, Update would first see the result one frame later and the
  // two numbers would differ by one.
  EXPECT_EQ(fetcher->updateSawResultFrame, fetcher->resumedFrame);
}

// Waits on a request that the server holds back.
class Waiter : public Component {
 public:
  std::string url;
  bool resumed = false;
  void Begin() { StartCoroutine(Wait(url)); }

 private:
  Routine Wait(std::string target) {
    // The request lives in the routine's own frame. Destroying a suspended routine destroys its
    // locals, and with them the request and its transfer.
    auto request = WebRequest::Get(target);
    co_await *request;
    resumed = true;
  }
};

TEST_F(WebRequestTest, DestroyingAWaitingRoutinesObjectCancelsItsRequest) {
  server.Reply("/held", 200, "too late");
  server.Delay("/held", 5.0);
  GameObject* go = GameObject::Create("waiter");
  auto* waiter = go->AddComponent<Waiter>();
  waiter->url = server.url("/held");
  waiter->Begin();
  // Waits until the server has really received the request, so that the object is destroyed during
  // a live transfer. The 5 s delay keeps the reply from arriving first.
  ASSERT_TRUE(PumpUntil([&] { return server.requestCount("/held") == 1; }));
  auto& service = Engine::Current().Service<WebService>();
  EXPECT_EQ(service.activeCount(), 1u);

  // Taken while the component is still alive; it turns false once the component is gone, whereas
  // the raw pointer must not be used after Destroy.
  const Ref<Waiter> ref(waiter);
  Destroy(go);
  Step(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(service.activeCount(), 0u);
}

TEST_F(WebRequestTest, AbortAndTeardownAreSafeAtAnyTime) {
  server.Reply("/ok", 200, "fine");
  server.Reply("/held", 200, "late");
  server.Delay("/held", 5.0);

  auto unsent = WebRequest::Get(server.url("/ok"));
  unsent->Abort();
  EXPECT_TRUE(unsent->isDone());
  EXPECT_EQ(unsent->error(), "Request aborted");
  unsent->Send();  // an aborted request stays aborted
  EXPECT_EQ(Engine::Current().Service<WebService>().activeCount(), 0u);

  auto finished = WebRequest::Get(server.url("/ok"));
  Run(*finished);
  finished->Abort();  // too late to change anything
  EXPECT_EQ(finished->result(), WebResult::Success);
  EXPECT_EQ(finished->text(), "fine");

  auto inFlight = WebRequest::Get(server.url("/held"));
  inFlight->Send();
  ASSERT_TRUE(PumpUntil([&] { return server.requestCount("/held") == 1; }));
  inFlight->Abort();
  // No frame is pumped after Abort, so the result and the service's count have to change inside
  // the call itself.
  EXPECT_EQ(inFlight->result(), WebResult::ConnectionError);
  EXPECT_EQ(Engine::Current().Service<WebService>().activeCount(), 0u);

  auto dropped = WebRequest::Get(server.url("/held"));
  dropped->Send();
  // The count adds up over the test: the aborted request was the first visit to this path, so this
  // one is the second.
  ASSERT_TRUE(PumpUntil([&] { return server.requestCount("/held") == 2; }));
  dropped.reset();  // destroying a running request takes its transfer with it
  EXPECT_EQ(Engine::Current().Service<WebService>().activeCount(), 0u);

  auto outlived = WebRequest::Get(server.url("/held"));
  outlived->Send();
  Step();
  RestartEngine();  // the engine's service goes first; the request must not touch it afterwards
  EXPECT_TRUE(outlived->isDone());
  EXPECT_EQ(outlived->error(), "Request aborted");
  // Releases the request after the service it was sent through is gone, so its destructor has to
  // cope without that service.
  outlived.reset();
}

// Loopback names are answered here, never by the system resolver, which could ask a nameserver off
// the machine; the resolver of this test program refuses every name and lists it.
TEST_F(WebRequestTest, LoopbackNamesNeverReachTheSystemResolver) {
  server.Reply("/page", 200, "here");
  const std::string port = std::to_string(server.port());
  server.ReplyWith("/hop", [port](const testing_support::RecordedRequest&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", "http://localhost.:" + port + "/page");
  });
  const std::vector<std::string> urls = {
      "http://localhost.:" + port + "/page",
      "http://LOCALHOST.:" + port + "/page",
      "http://localhost:" + port + "/page",
      "http://127.0.0.1:" + port + "/hop",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    // Cleared for each URL, so a name listed below can only come from the request in this pass.
    testing_support::ClearRefusedLookups();
    auto request = WebRequest::Get(url);
    Run(*request);
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(request->text(), "here");
    EXPECT_EQ(testing_support::RefusedLookups(), std::vector<std::string>{});
  }
  // Each URL ends at /page exactly once: three directly and the fourth through the redirect.
  EXPECT_EQ(server.requestCount("/page"), urls.size());

  // An address with a trailing dot is a name to the resolver: refused before any lookup.
  testing_support::ClearRefusedLookups();
  auto dotted = WebRequest::Get("http://127.0.0.1.:" + port + "/page");
  Run(*dotted);
  EXPECT_EQ(dotted->result(), WebResult::ConnectionError);
  EXPECT_EQ(dotted->error(), "Request to 127.0.0.1. refused: only loopback hosts are allowed (SKYLINE_LOOPBACK_ONLY)");
  EXPECT_EQ(testing_support::RefusedLookups(), std::vector<std::string>{});
}

TEST_F(WebRequestTest, HugeTimeOutsNeverEndTheRequestAtOnce) {
  server.Reply("/slow", 200, "late but fine");
  // The delay makes a broken timeout visible: a value that turned into zero or a negative number
  // would end the request before the reply comes at 0.3 s.
  server.Delay("/slow", 0.3);
  const double inf = std::numeric_limits<double>::infinity();
  // Each value breaks a simple conversion in its own way. 1e16 s is finite but gives 1e19 ms, more
  // than a signed 64-bit integer holds; the largest double overflows to infinity when multiplied
  // by 1000; and NaN compares false with everything, so a plain "greater than the limit" test lets
  // it through.
  const double values[] = {1e16, inf, 1e300, std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (const double value : values) {
    SCOPED_TRACE(value);
    auto request = WebRequest::Get(server.url("/slow"));
    request->timeoutSeconds = value;
    request->connectTimeoutSeconds = value;
    // The helper's own 10 s limit still applies, so a request that never finished would fail the
    // test and not hang it.
    Run(*request);
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(request->text(), "late but fine");
  }
}

}  // namespace
