#include "platform/httpget.h"

#include <curl/curl.h>

#include <mutex>

namespace caldrix::platform {
namespace {

struct AnswerBuffer {
  std::string* text;
  size_t limit;
  bool overflow = false;
};

size_t CollectAnswer(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<AnswerBuffer*>(user);
  const size_t bytes = size * count;
  if (sink->text->size() + bytes > sink->limit) {
    sink->overflow = true;
    return 0;  // ends the transfer with an error
  }
  sink->text->append(data, bytes);
  return bytes;
}

void StartCurlOnce() {
  static std::once_flag started;
  std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpGetResult HttpGet(const HttpGetRequest& request) {
  HttpGetResult result;
  StartCurlOnce();
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "curl_easy_init failed";
    return result;
  }
  const std::string url = "http://" + request.host + request.target;
  curl_slist* headers = nullptr;
  for (const std::string& line : request.headers)
    headers = curl_slist_append(headers, line.c_str());
  AnswerBuffer sink{&result.received, request.maxBytes};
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
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectAnswer);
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
