// One reply of the place-name service, as the location dialog reads it: whatever the reply
// says, a place found lies within the coordinates' ranges and its name holds nothing that
// would break the line of the design that keeps it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "environment/lookupplace.h"
#include "fuzzsupport.h"

using namespace caldrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  (void)ready;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  PlaceFound found;
  if (ReadPlaceReply(body, found) != PlaceLookUp::kFound) return 0;
  fuzz::Require(found.latitude >= -90.0 && found.latitude <= 90.0, "a latitude in range");
  fuzz::Require(found.longitude >= -180.0 && found.longitude <= 180.0, "a longitude in range");
  for (unsigned char c : found.displayName)
    fuzz::Require(c >= 0x20 && c != 0x7F, "a name without control characters");
  PlaceFound again;
  fuzz::Require(
      ReadPlaceReply(body, again) == PlaceLookUp::kFound && again.displayName == found.displayName,
      "a reply reads the same twice");
  return 0;
}
