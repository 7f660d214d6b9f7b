#include "platform/httpsget.h"

#include <curl/curl.h>

#include "platform/curltransfer.h"

namespace caldrix::platform {
namespace {

int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

HttpsGetResult HttpsGet(const HttpsGetRequest& request) {
  HttpsGetResult result;
  detail::StartCurlOnce();
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "curl_easy_init failed";
    return result;
  }
  curl_slist* headers = nullptr;
  for (const std::string& line : request.headers)
    headers = curl_slist_append(headers, line.c_str());
  detail::CappedReply sink{&result.body, request.maxBytes};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (!request.userAgent.empty())
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &detail::AppendCapped);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
  curl_blob trusted{};
  if (!request.trustedCertificatePem.empty()) {
    trusted.data = const_cast<char*>(request.trustedCertificatePem.data());
    trusted.len = request.trustedCertificatePem.size();
    trusted.flags = CURL_BLOB_COPY;
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &trusted);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  }
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpCode);
  if (sink.overflow) {
    result.status = HttpsGetStatus::kTooLarge;
    result.error = "reply longer than " + std::to_string(request.maxBytes) + " bytes";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    result.status = HttpsGetStatus::kCancelled;
    result.error = "cancelled";
  } else if (code != CURLE_OK) {
    result.status = HttpsGetStatus::kFailed;
    result.error = curl_easy_strerror(code);
  } else if (result.httpCode != 200) {
    result.status = HttpsGetStatus::kHttpError;
    result.error = "HTTP status " + std::to_string(result.httpCode);
  } else {
    result.status = HttpsGetStatus::kOk;
  }
  if (result.status != HttpsGetStatus::kOk) result.body.clear();
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}

}  // namespace caldrix::platform
