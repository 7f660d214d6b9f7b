/*
 * Holds the single installed maker in a function-local static, ready at first use, and yields a
 * null thumbnail while that maker is empty.
 */
#include "environment/skystylethumbnail.h"

namespace caldrix {

namespace {

SkyStyleThumbnailMaker& InstalledMaker() {
  static SkyStyleThumbnailMaker maker;
  return maker;
}

}  // namespace

void SetSkyStyleThumbnailMaker(SkyStyleThumbnailMaker maker) {
  InstalledMaker() = std::move(maker);
}

std::unique_ptr<SkyStyleThumbnail> MakeSkyStyleThumbnail(platform::Dialog& page, int id) {
  return InstalledMaker() ? InstalledMaker()(page, id) : nullptr;
}

}  // namespace caldrix
