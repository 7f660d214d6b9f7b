/*
 * Collects a reply up to a size limit and starts libcurl once.
 */
#include "platform/curltransfer.h"

#include <curl/curl.h>

#include <mutex>

namespace caldrix::platform::detail {

size_t AppendCapped(char* data, size_t size, size_t count, void* reply) {
  auto* sink = static_cast<CappedReply*>(reply);
  const size_t bytes = size * count;
  // Checked before appending, so a block that would pass the limit is left out whole.
  if (sink->text->size() + bytes > sink->limit) {
    sink->overflow = true;
    return 0;  // ends the transfer with an error
  }
  sink->text->append(data, bytes);
  return bytes;
}

void StartCurlOnce() {
  static std::once_flag started;
  // Threads calling at the same time wait until the start is done.
  std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace caldrix::platform::detail
