// The program's profile (its INI file) as start-up reads it: the file is parsed, then the
// settings object takes every program setting and the plant search filter from it, and the
// remembered folders, extensions and device type are asked for.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzsupport.h"
#include "persist/appservices.h"
#include "persist/defaultfolders.h"
#include "persist/settings.h"
#include "platform/profile.h"

using namespace caldrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  (void)ready;

  platform::Profile profile(fuzz::PutFile("profile.ini", data, size));
  SetAppProfile(&profile);
  {
    Settings settings;
    settings.GetAutoBackupFolder();
    settings.GetBitmapExtension(".jpg");
    settings.GetDeviceType();
    for (int kind = 0; kind < kFolderKindCount; ++kind) settings.GetLastFolder(kind);
  }
  SetAppProfile(nullptr);
  return 0;
}
