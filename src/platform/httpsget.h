#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace caldrix::platform {

// One HTTPS GET on libcurl. The server's certificate and host name are always verified, only
// https is spoken (no redirection is followed, so a reply cannot send us elsewhere) and the
// body is capped.
struct HttpsGetRequest {
  std::string url;                   // "https://host[:port]/path?query", already escaped
  std::string userAgent;             // empty: none
  std::vector<std::string> headers;  // extra "Name: value" lines, sent as given
  int timeoutSeconds = 20;           // the whole exchange, connection included
  size_t maxBytes = 1024 * 1024;     // a longer body is refused
  // Set from another thread to abandon the request; checked several times a second.
  const std::atomic<bool>* cancel = nullptr;
  // Tests only: the one certificate (PEM) to trust instead of the system's authorities.
  std::string trustedCertificatePem;
};

enum class HttpsGetStatus {
  kOk,         // HTTP 200 with the whole body
  kHttpError,  // a reply with another status
  kTooLarge,   // the body passed maxBytes
  kCancelled,  // the cancel flag was set
  kFailed,     // no connection, a TLS failure, a time-out or a bad address
};

struct HttpsGetResult {
  HttpsGetStatus status = HttpsGetStatus::kFailed;
  long httpCode = 0;
  std::string body;   // the body of a kOk reply; empty otherwise
  std::string error;  // why it failed, for the log; empty on success
};

// Blocks the calling thread (any thread) until the reply is complete, the time limit passes
// or the request is cancelled.
HttpsGetResult HttpsGet(const HttpsGetRequest& request);

}  // namespace caldrix::platform
