#include "platform/httpget.h"

#include <curl/curl.h>

#include "platform/curltransfer.h"

namespace caldrix::platform {
HttpGetResult HttpGet(const HttpGetRequest& request) {
  HttpGetResult result;
  detail::StartCurlOnce();
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "curl_easy_init failed";
    return result;
  }
  const std::string url = "http://" + request.host + request.target;
  curl_slist* headers = nullptr;
  for (const std::string& line : request.headers)
    headers = curl_slist_append(headers, line.c_str());
  detail::CappedReply sink{&result.received, request.maxBytes};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(curl, CURLOPT_PORT, 80L);
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  // The answer is searched with its header lines, as it arrived.
  curl_easy_setopt(curl, CURLOPT_HEADER, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &detail::AppendCapped);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutMs));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 2L * request.timeoutMs);
  if (!request.localSocketPath.empty())
    curl_easy_setopt(curl, CURLOPT_UNIX_SOCKET_PATH, request.localSocketPath.c_str());
  const CURLcode code = curl_easy_perform(curl);
  if (sink.overflow) {
    result.error = "answer too long";
  } else if (code != CURLE_OK) {
    result.error = curl_easy_strerror(code);
  } else {
    result.ok = true;
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}

}  // namespace caldrix::platform
