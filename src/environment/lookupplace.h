#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace caldrix {

// What a place-name look-up came to.
enum class PlaceLookUp : int {
  kFound = 0,          // coordinates (and perhaps a display name) came back
  kNoConnection = 1,   // no server configured, no connection, TLS or HTTP failure, time-out
  kNoCoordinates = 2,  // a reply came but held no usable coordinates
  kCancelled = 3,      // the user cancelled the wait
};

// Where and how the look-up asks.
struct PlaceLookUpSetup {
  // The geocoding service, "https://host[:port]"; empty switches the look-up off.
  std::string server;
  // The ISO 639 name of the interface language ("cs"); empty sends no language header.
  std::string language;
  int timeoutSeconds = 20;
  const std::atomic<bool>* cancel = nullptr;
  // Tests only: the certificate of a local server to trust.
  std::string trustedCertificatePem;
};

struct PlaceFound {
  double latitude = 0.0;    // degrees, -90..90
  double longitude = 0.0;   // degrees, -180..180
  std::string displayName;  // empty when the reply named none
};

// The request's address: the service, the search path and the query percent-encoded, so that
// a typed "&", "#" or "=" stays part of the name.
std::string PlaceLookUpUrl(std::string_view server, std::string_view query);

// "Accept-Language" for `language`: "cs,en;q=0.9", just "en" for English; empty for none.
std::string PlaceLookUpLanguageHeader(std::string_view language);

// Reads the service's JSON reply: the first place of the list (or the one object), its "lat"
// and "lon" as numbers or number texts within range, and its "display_name". Anything else
// (not JSON, an empty list, a coordinate that is not a number or out of range) is
// kNoCoordinates.
PlaceLookUp ReadPlaceReply(std::string_view body, PlaceFound& found);

// One HTTPS GET to the service for `query`. Blocks the calling thread (any thread) for at most
// about the time-out; `found` is filled only on kFound.
PlaceLookUp LookUpPlace(std::string_view query, const PlaceLookUpSetup& setup, PlaceFound& found);

// The setup of the running program: the service named by "LocationServer" in "default.ini"
// and the user's interface language.
PlaceLookUpSetup DefaultPlaceLookUpSetup();

}  // namespace caldrix
