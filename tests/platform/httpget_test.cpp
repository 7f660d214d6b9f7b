#include "platform/httpget.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/tempdir.h"

namespace caldrix::platform {
namespace {

// A one-connection HTTP server on a local socket: it reads the request up to its blank line,
// then sends the reply pieces with a pause before each, and closes. With `silent` it sends
// nothing and waits (bounded) until the client gives up.
class LocalServer {
 public:
  LocalServer(const std::filesystem::path& path, std::vector<std::string> pieces,
              bool silent = false)
      : path_(path.string()) {
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(listen(listener_, 1), 0);
    thread_ = std::thread([this, pieces = std::move(pieces), silent] { Serve(pieces, silent); });
  }
  ~LocalServer() {
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  const std::string& path() const { return path_; }
  // The request as it arrived (valid after the client's call returned).
  std::string Request() {
    if (thread_.joinable()) thread_.join();
    return request_;
  }

 private:
  void Serve(const std::vector<std::string>& pieces, bool silent) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 5000) != 1) return;
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    char buffer[4096];
    while (request_.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = read(connection, buffer, sizeof(buffer));
      if (n <= 0) break;
      request_.append(buffer, static_cast<size_t>(n));
    }
    if (silent) {
      // Until the client hangs up, at most five seconds.
      pollfd gone{connection, POLLIN, 0};
      poll(&gone, 1, 5000);
    }
    for (const std::string& piece : pieces) {
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      if (write(connection, piece.data(), piece.size()) < 0) break;
    }
    close(connection);
  }

  std::string path_;
  int listener_ = -1;
  std::string request_;
  std::thread thread_;
};

HttpGetRequest Request(const LocalServer& server, int timeoutMs = 3000) {
  HttpGetRequest request;
  request.host = "updates.example";
  request.target = "/latest_version.php?product=C012";
  request.headers = {"Accept: text/html", "Accept-Language: en-us", "User-Agent: Mozilla/4.0",
                     "Host: updates.example"};
  request.timeoutMs = timeoutMs;
  request.localSocketPath = server.path();
  return request;
}

class HttpGetTest : public ::testing::Test {
 protected:
  test::TempDir temp_;
};

TEST_F(HttpGetTest, AReplyInPiecesIsReadWholeAndTheRequestCarriesOnlyOurHeaders) {
  LocalServer server(temp_.path() / "s", {"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n",
                                          "<html><bo", "dy>7</body></html>"});
  const HttpGetResult result = HttpGet(Request(server));
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_NE(result.received.find("HTTP/1.0 200 OK"), std::string::npos);
  EXPECT_NE(result.received.find("<html><body>7</body></html>"), std::string::npos);
  const std::string request = server.Request();
  EXPECT_EQ(request.rfind("GET /latest_version.php?product=C012 HTTP/1.0\r\n", 0), 0u) << request;
  for (const char* line : {"\r\nAccept: text/html\r\n", "\r\nAccept-Language: en-us\r\n",
                           "\r\nUser-Agent: Mozilla/4.0\r\n", "\r\nHost: updates.example\r\n"})
    EXPECT_NE(request.find(line), std::string::npos) << line << request;
  EXPECT_EQ(request.find("Accept-Encoding"), std::string::npos) << request;
  EXPECT_EQ(request.find("*/*"), std::string::npos) << request;
}

TEST_F(HttpGetTest, ASilentServerFailsAfterTheLimit) {
  LocalServer server(temp_.path() / "s", {}, true);
  const auto start = std::chrono::steady_clock::now();
  const HttpGetResult result = HttpGet(Request(server, 200));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  // Bounded: nowhere near the server's own five seconds.
  EXPECT_LT(waited, std::chrono::seconds(4));
}

TEST_F(HttpGetTest, AnAnswerBeyondTheLimitFails) {
  LocalServer server(temp_.path() / "s",
                     {"HTTP/1.0 200 OK\r\n\r\n<body>7", std::string(70 * 1024, 'x')});
  const HttpGetResult result = HttpGet(Request(server));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "answer too long");
}

TEST_F(HttpGetTest, NoServerFails) {
  HttpGetRequest request;
  request.host = "updates.example";
  request.target = "/";
  request.timeoutMs = 500;
  request.localSocketPath = (temp_.path() / "nobody").string();
  EXPECT_FALSE(HttpGet(request).ok);
}

}  // namespace
}  // namespace caldrix::platform
