#pragma once

#include <cstddef>
#include <string>

// What the two HTTP getters share of libcurl: its one-time start and a reply collected up to
// a limit.
namespace caldrix::platform::detail {

// The reply's bytes go to `text` until it would pass `limit`; then `overflow` is set and the
// transfer ends with an error.
struct CappedReply {
  std::string* text;
  size_t limit;
  bool overflow = false;
};

// libcurl's write callback over a CappedReply.
size_t AppendCapped(char* data, size_t size, size_t count, void* reply);

// libcurl's global start, once per process, before the first transfer.
void StartCurlOnce();

}  // namespace caldrix::platform::detail
