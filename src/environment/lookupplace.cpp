/*
 * Asks a geocoding web service for the coordinates of a typed place name with one blocking HTTPS
 * GET and turns the answer into an outcome code plus latitude, longitude and name. LookUpPlace
 * drives the work: it builds the address and language header, sends the request, maps transport
 * failures to codes and hands the body to ReadPlaceReply. Nothing is remembered between calls;
 * what varies arrives in PlaceLookUpSetup.
 */
#include "environment/lookupplace.h"

#include <cmath>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/textutils.h"
#include "persist/installation.h"
#include "platform/httpsget.h"
#include "platform/json.h"
#include "platform/locale.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// The escaped query is appended straight after "q=", so that parameter has to stay last; one
// result is enough because ReadPlaceReply looks at the first item only.
constexpr char kSearchPath[] = "/search?format=json&limit=1&addressdetails=0&extratags=0&q=";
constexpr char kUserAgent[] = "LocationFinder/1.0";
// A search for one place answers in a few kilobytes; more than this is not such a reply.
constexpr size_t kMaxReplyBytes = 1024 * 1024;

// A coordinate given as a number or as a text that is wholly a number, within ±limit.
bool ReadCoordinate(const platform::JsonValue* value, double limit, double& out) {
  if (!value) return false;
  double number = 0.0;
  if (value->kind == platform::JsonValue::Kind::kNumber) {
    number = value->number;
  } else if (value->kind == platform::JsonValue::Kind::kString) {
    const std::string_view text = TrimWhiteSpace(value->text);
    size_t consumed = 0;
    number = ParseCDouble(text, &consumed);
    // The whole trimmed text must be consumed: "50.08" passes, while "50.08N" stops at the N and
    // is refused, as is an empty text.
    if (text.empty() || consumed != text.size()) return false;
  } else {
    return false;
  }
  // A NaN would slip past the range test alone, since its comparison with the limit is false.
  if (!std::isfinite(number) || std::fabs(number) > limit) return false;
  out = number;
  return true;
}

}  // namespace

std::string PlaceLookUpUrl(std::string_view server, std::string_view query) {
  std::string url(server);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + kSearchPath + UrlEscape(query);
}

std::string PlaceLookUpLanguageHeader(std::string_view language) {
  const std::string trimmed(TrimWhiteSpace(language));
  if (trimmed.empty()) return {};
  std::string list = trimmed;
  if (!platform::EqualsNoCase(trimmed, "en")) list += ",en;q=0.9";
  return "Accept-Language: " + list;
}

PlaceLookUp ReadPlaceReply(std::string_view body, PlaceFound& found) {
  platform::JsonValue document;
  if (!platform::ParseJson(body, document)) return PlaceLookUp::kNoCoordinates;
  const platform::JsonValue* place = &document;
  if (document.kind == platform::JsonValue::Kind::kArray) {
    if (document.items.empty()) return PlaceLookUp::kNoCoordinates;
    place = &document.items.front();
  }
  // Filled apart from `found`, so a good latitude followed by a bad longitude leaves the caller's
  // record untouched.
  PlaceFound result;
  if (!ReadCoordinate(place->Find("lat"), 90.0, result.latitude) ||
      !ReadCoordinate(place->Find("lon"), 180.0, result.longitude))
    return PlaceLookUp::kNoCoordinates;
  const platform::JsonValue* name = place->Find("display_name");
  // The name goes into the design as one line of its text: nothing of the reply may break it.
  if (name && name->kind == platform::JsonValue::Kind::kString)
    result.displayName = RemoveControlCharacters(name->text);
  found = std::move(result);
  return PlaceLookUp::kFound;
}

PlaceLookUp LookUpPlace(std::string_view query, const PlaceLookUpSetup& setup, PlaceFound& found) {
  if (setup.server.empty()) {
    LogMessage("Place look-up: no location server is configured");
    return PlaceLookUp::kNoConnection;
  }
  platform::HttpsGetRequest request;
  request.url = PlaceLookUpUrl(setup.server, query);
  request.userAgent = kUserAgent;
  const std::string language = PlaceLookUpLanguageHeader(setup.language);
  if (!language.empty()) request.headers.push_back(language);
  request.timeoutSeconds = setup.timeoutSeconds;
  request.maxBytes = kMaxReplyBytes;
  request.cancel = setup.cancel;
  request.trustedCertificatePem = setup.trustedCertificatePem;
  const platform::HttpsGetResult reply = platform::HttpsGet(request);
  // Sorted out before the general failure test, so a cancelled wait is neither logged nor reported
  // as a lost connection.
  if (reply.status == platform::HttpsGetStatus::kCancelled) return PlaceLookUp::kCancelled;
  if (reply.status != platform::HttpsGetStatus::kOk) {
    LogMessage("Place look-up failed: %s", reply.error.c_str());
    return PlaceLookUp::kNoConnection;
  }
  const PlaceLookUp result = ReadPlaceReply(reply.body, found);
  if (result != PlaceLookUp::kFound) LogMessage("Place look-up: the reply held no coordinates");
  return result;
}

// The time-out and the cancel flag keep their defaults, 20 seconds and null; a caller that offers
// Cancel has to set `cancel` itself.
PlaceLookUpSetup DefaultPlaceLookUpSetup() {
  PlaceLookUpSetup setup;
  setup.server = GetInstallation().LocationServer;
  setup.language = platform::UserInterfaceLanguage();
  return setup;
}

}  // namespace caldrix
