#include "platform/httpsget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/json.h"
#include "platform/testing/httpsstub.h"

namespace caldrix::platform {
namespace {

using testkit::HttpsStub;

HttpsGetRequest StubRequest(const HttpsStub& stub, const std::string& target) {
  HttpsGetRequest request;
  request.url = stub.url() + target;
  request.userAgent = "Tester/1.0";
  request.headers = {"Accept-Language: cs,en;q=0.9"};
  request.timeoutSeconds = 5;
  request.trustedCertificatePem = stub.certificatePem();
  return request;
}

TEST(HttpsGetTest, ReadsTheBodyOfA200ReplyAndSendsOurHeaders) {
  HttpsStub stub(HttpsStub::Reply("200 OK", R"([{"lat":"1.5"}])"));
  ASSERT_FALSE(stub.url().empty());
  const HttpsGetResult result = HttpsGet(StubRequest(stub, "/search?q=a%26b"));
  EXPECT_EQ(result.status, HttpsGetStatus::kOk) << result.error;
  EXPECT_EQ(result.httpCode, 200);
  EXPECT_EQ(result.body, R"([{"lat":"1.5"}])");
  const std::string request = stub.LastRequest();
  EXPECT_NE(request.find("GET /search?q=a%26b HTTP/1.1"), std::string::npos) << request;
  EXPECT_NE(request.find("User-Agent: Tester/1.0"), std::string::npos) << request;
  EXPECT_NE(request.find("Accept-Language: cs,en;q=0.9"), std::string::npos) << request;
}

TEST(HttpsGetTest, RefusesWhatIsNotAWhole200Reply) {
  struct Case {
    std::string reply;
    size_t maxBytes;
    HttpsGetStatus status;
  };
  const Case cases[] = {
      {HttpsStub::Reply("404 Not Found", "[]"), 1024, HttpsGetStatus::kHttpError},
      {HttpsStub::Reply("500 Internal Server Error", "oops"), 1024, HttpsGetStatus::kHttpError},
      {HttpsStub::Reply("302 Found", ""), 1024, HttpsGetStatus::kHttpError},
      {HttpsStub::Reply("200 OK", std::string(5000, 'x')), 4096, HttpsGetStatus::kTooLarge},
  };
  for (const Case& c : cases) {
    HttpsStub stub(c.reply);
    HttpsGetRequest request = StubRequest(stub, "/");
    request.maxBytes = c.maxBytes;
    const HttpsGetResult result = HttpsGet(request);
    EXPECT_EQ(result.status, c.status) << c.reply.substr(0, 30) << ": " << result.error;
    EXPECT_TRUE(result.body.empty());
  }
}

TEST(HttpsGetTest, AServerWeDoNotTrustIsRefused) {
  HttpsStub stub(HttpsStub::Reply("200 OK", "[]"));
  HttpsGetRequest request = StubRequest(stub, "/");
  request.trustedCertificatePem.clear();  // the system's authorities do not know the stub
  EXPECT_EQ(HttpsGet(request).status, HttpsGetStatus::kFailed);
}

TEST(HttpsGetTest, PlainHttpIsRefused) {
  HttpsStub stub(HttpsStub::Reply("200 OK", "[]"));
  HttpsGetRequest request = StubRequest(stub, "/");
  request.url.replace(0, 5, "http");
  EXPECT_EQ(HttpsGet(request).status, HttpsGetStatus::kFailed);
}

TEST(HttpsGetTest, ASlowServerTimesOutAndCancelEndsTheWaitEarly) {
  HttpsStub stub(HttpsStub::Reply("200 OK", "[]"), 4000);
  HttpsGetRequest request = StubRequest(stub, "/");
  request.timeoutSeconds = 1;
  EXPECT_EQ(HttpsGet(request).status, HttpsGetStatus::kFailed);

  std::atomic<bool> cancel{false};
  request.timeoutSeconds = 30;
  request.cancel = &cancel;
  std::thread canceller([&cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel = true;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(HttpsGet(request).status, HttpsGetStatus::kCancelled);
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(JsonTest, ParsesDocumentsAndRefusesBrokenText) {
  JsonValue value;
  ASSERT_TRUE(ParseJson(R"([{"lat":"50.08","n":2.5,"name":"Praha \u010cesko","ok":true}])", value));
  ASSERT_EQ(value.kind, JsonValue::Kind::kArray);
  ASSERT_EQ(value.items.size(), 1u);
  const JsonValue& first = value.items[0];
  ASSERT_NE(first.Find("lat"), nullptr);
  EXPECT_EQ(first.Find("lat")->text, "50.08");
  EXPECT_EQ(first.Find("n")->number, 2.5);
  EXPECT_EQ(first.Find("name")->text,
            "Praha \xC4\x8C"
            "esko");
  EXPECT_EQ(first.Find("missing"), nullptr);
  for (const char* bad : {"", "<html>", "[{\"lat\":}]", "[1,2", "{} trailing"}) {
    EXPECT_FALSE(ParseJson(bad, value)) << bad;
    EXPECT_EQ(value.kind, JsonValue::Kind::kNull);
  }
}

}  // namespace
}  // namespace caldrix::platform
