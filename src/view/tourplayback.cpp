/*
 * Keeps one pointer to the installed tour player, null until SetTourPlayback; replacing it does
 * not delete the previous one.
 */
#include "view/tourplayback.h"

namespace caldrix {

namespace {

TourPlayback*& PlaybackHook() {
  static TourPlayback* playback = nullptr;
  return playback;
}

}  // namespace

TourPlayback::~TourPlayback() = default;

void SetTourPlayback(TourPlayback* playback) { PlaybackHook() = playback; }

TourPlayback* GetTourPlayback() { return PlaybackHook(); }

}  // namespace caldrix
