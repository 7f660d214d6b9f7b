/*
 * Captures the design's photo settings as a value, writes such a value back, and swaps two of them
 * as an undo step. The command reads the old look from the settings when it is constructed, so it
 * has to be built before the new values are written. Do and Undo share one path that differs only
 * in which look it applies.
 */
#include "photo/photosettingscmd.h"

#include <utility>

#include "persist/settings.h"

namespace caldrix {

PhotoLook PhotoLook::Of(const Settings& settings) {
  PhotoLook look;
  look.backPicTex = settings.BackPicTex;
  look.ambient = {settings.PhotoAmbientColor0, settings.PhotoAmbientColor1};
  // Any stored value but 1 reads as day, so a look taken from settings holds only 0 or 1.
  look.timeOfDay = settings.PhotoTimeOfDay == 1 ? 1 : 0;
  look.camera = PhotoCameraValues::Of(settings);
  return look;
}

void PhotoLook::ApplyTo(Settings& settings) const {
  settings.BackPicTex = backPicTex;
  settings.PhotoAmbientColor0 = ambient[0];
  settings.PhotoAmbientColor1 = ambient[1];
  settings.PhotoTimeOfDay = timeOfDay;
  camera.ApplyTo(settings);
}

PhotoSettingsCmd::PhotoSettingsCmd(Settings& settings, int32_t stringId, PhotoLook next,
                                   AppliedFn applied)
    : Cmd(stringId, kMergeNone),
      settings_(settings),
      previous_(PhotoLook::Of(settings)),
      next_(std::move(next)),
      applied_(std::move(applied)) {}

void PhotoSettingsCmd::Do() {
  NoteDo();
  Apply(next_);
}

void PhotoSettingsCmd::Undo() {
  NoteUndo();
  Apply(previous_);
}

void PhotoSettingsCmd::Apply(const PhotoLook& look) {
  // Both comparisons have to run before the settings are overwritten; afterwards they would always
  // find the look already in place.
  const bool pictureChanged = settings_.BackPicTex != look.backPicTex;
  const bool cameraChanged = !(PhotoCameraValues::Of(settings_) == look.camera);
  look.ApplyTo(settings_);
  if (applied_) applied_(pictureChanged, cameraChanged);
}

}  // namespace caldrix
