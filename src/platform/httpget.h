#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace caldrix::platform {

// One plain HTTP/1.0 GET to port 80 of a host, on libcurl.
struct HttpGetRequest {
  std::string host;
  std::string target;                // the path with its query ("/x.php?a=b")
  std::vector<std::string> headers;  // "Name: value" lines, sent as given and in order
  // Each of the two waits (for the connection, then for the whole answer) ends after this.
  int timeoutMs = 10000;
  // An answer longer than this is refused.
  size_t maxBytes = 64 * 1024;
  // Tests only: the connection goes to this local socket instead of the host's port, so
  // that they never reach a network.
  std::string localSocketPath;
};

struct HttpGetResult {
  bool ok = false;
  // Everything the server sent, its header lines included, until it closed the connection.
  std::string received;
  // Why it failed (for the log); empty on success.
  std::string error;
};

// Sends the request with no other header than those given (beyond the Host line, which
// curl adds when the request names none), asks for no compression and follows no
// redirection. Blocks the calling thread for at most about twice the time limit.
HttpGetResult HttpGet(const HttpGetRequest& request);

}  // namespace caldrix::platform
