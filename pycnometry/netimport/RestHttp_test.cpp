#include "pycnometry/netimport/RestHttp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/LoopbackHttpServer.h"

using NRestImport::EHttpResult;
using NRestImport::HttpGet;
using NRestImport::SHttpLimits;
using zadtest::CLoopbackHttpServer;

namespace {

std::string Url(const CLoopbackHttpServer& s, const std::string& target) { return "http://" + s.Address() + target; }

}  // namespace

TEST(RestHttp, OnlyATwoHundredAnswerWithinItsLimitsCountsAsABody) {
  CLoopbackHttpServer server;
  server.Json("/ok", R"({"instruments":[]})");
  server.Route("/err", {500, R"({"error":"busy"})"});
  server.Route("/big", {200, std::string(9u * 1024u * 1024u, ' ')});
  server.Route("/cut", {200, std::string(200000, 'x'), CLoopbackHttpServer::EMode::kCloseMidBody});
  struct Case {
    const char* target;
    EHttpResult want;
  } cases[] = {
      {"/ok", EHttpResult::kOk},
      {"/missing", EHttpResult::kHttpStatus},  // the server's 404 HTML page
      {"/err", EHttpResult::kHttpStatus},      // a 500 whose body is JSON
      {"/big", EHttpResult::kTooLarge},        // past the default cap of 8 MB
      {"/cut", EHttpResult::kTransferFailed},  // the peer closes half-way
  };
  for (const Case& c : cases) {
    std::string body = "stale";
    EXPECT_EQ(HttpGet(Url(server, c.target), body, SHttpLimits{}, nullptr), c.want) << c.target;
    if (c.want == EHttpResult::kOk) EXPECT_EQ(body, R"({"instruments":[]})");
    else EXPECT_TRUE(body.empty()) << c.target;
  }
  // Nobody listens on the port of a closed server.
  int closedPort = 0;
  {
    CLoopbackHttpServer gone;
    closedPort = gone.Port();
  }
  std::string body;
  EXPECT_EQ(HttpGet("http://127.0.0.1:" + std::to_string(closedPort) + "/x", body, SHttpLimits{}, nullptr),
            EHttpResult::kTransferFailed);
}

TEST(RestHttp, ASilentPeerIsLeftAtTheTimeLimitOrAtOnceOnStop) {
  CLoopbackHttpServer server;
  server.Route("/silent", {200, "{}", CLoopbackHttpServer::EMode::kSilent, 30000});
  std::string body;
  for (bool bySilence : {false, true}) {
    SHttpLimits limits;
    (bySilence ? limits.silentSeconds : limits.totalSeconds) = 1;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(HttpGet(Url(server, "/silent"), body, limits, nullptr), EHttpResult::kTransferFailed) << bySilence;
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
  }

  std::atomic<bool> stop{false};
  std::thread presser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
  });
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(HttpGet(Url(server, "/silent"), body, SHttpLimits{}, [&] { return stop.load(); }), EHttpResult::kStopped);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
  presser.join();
}

TEST(RestHttp, AddressesAreHostAndPortOnly) {
  for (const char* good : {"127.0.0.1", "127.0.0.1:8080", "pyc-lab2.example.org", "host_1:1", "[::1]:80"})
    EXPECT_TRUE(NRestImport::IsValidAddress(good)) << good;
  for (const char* bad : {"", "host:", "host:0", "host:65536", "host:80/x", "user@host", "host/path", "ho st",
                          "host?x=1", "host:80:81", "[::1", "http://host", "host#frag"})
    EXPECT_FALSE(NRestImport::IsValidAddress(bad)) << bad;
}

TEST(RestHttp, QueryValuesArePercentEncoded) {
  EXPECT_EQ(NRestImport::EscapeQueryValue("A&B c/../x"), "A%26B%20c%2F..%2Fx");
  EXPECT_EQ(NRestImport::EscapeQueryValue("Zeze-1_2.3~"), "Zeze-1_2.3~");
}

// Only a well-formed status line of a 200 answer counts: the library takes
// some malformed ones (a version that is no number) for a 200 of its own.
TEST(RestHttp, OnlyAWellFormedTwoHundredStatusLineCounts) {
  struct SCase {
    const char* line;
    bool ok;
  } const cases[] = {
      {"HTTP/1.1 200 OK\r\n", true},      {"HTTP/1.0 200\r\n", true},         {"HTTP/2 200\r\n", true},
      {"HTTP/1.1 200 \r\n", true},        {"HTTP/1.1 2000 OK\r\n", false},    {"HTTP/1.1 404 Not Found\r\n", false},
      {"HTTP/\xb1.1 404 N;t\r\n", false}, {"HTTP/1. 200 OK\r\n", false},      {"HTTP/x 200\r\n", false},
      {"ICY 200 OK\r\n", false},          {"", false},                        {"HTTP/1.1 201 Created\r\n", false},
  };
  for (const SCase& c : cases) EXPECT_EQ(NRestImport::IsOkStatusLine(c.line), c.ok) << c.line;
}
