#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace caldrix::platform::testkit {

// A local HTTPS server on 127.0.0.1 for tests that must never reach a network: a fresh
// self-signed certificate for "localhost" and 127.0.0.1, and one canned reply (status line,
// header lines and body, sent as given) to every connection, after `delayMs`. The client
// trusts the server by taking certificatePem() as its one authority.
class HttpsStub {
 public:
  explicit HttpsStub(std::string reply, int delayMs = 0);
  ~HttpsStub();
  HttpsStub(const HttpsStub&) = delete;
  HttpsStub& operator=(const HttpsStub&) = delete;

  // "https://127.0.0.1:<port>"; empty when the server could not start.
  std::string url() const;
  const std::string& certificatePem() const { return certificatePem_; }
  // The last request's text up to its blank line.
  std::string LastRequest();
  // A reply of `status` ("200 OK") with a JSON body of `body`.
  static std::string Reply(const std::string& status, const std::string& body);

 private:
  void Serve();

  struct Tls;
  Tls* tls_ = nullptr;
  std::string reply_;
  int delayMs_ = 0;
  int listener_ = -1;
  int port_ = 0;
  std::string certificatePem_;
  std::mutex mutex_;
  std::string lastRequest_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace caldrix::platform::testkit
