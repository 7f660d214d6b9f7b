// "timeofday.txt" as the settings read it through the file layer (here one that serves the
// input for every path), then the lighting of hours between the presets, blended from what was
// read. Every preset starts from the same values for each input.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzzsupport.h"
#include "persist/dynfilemgr.h"
#include "persist/memstream.h"
#include "persist/settings.h"

using namespace caldrix;

namespace {

// Answers every path with the current input.
class InputFileMgr : public DynFileMgr {
 public:
  std::unique_ptr<DataStream> Open(std::string_view, TextMode textMode, uint64_t limit) override {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, limit));
    auto* block = new uint8_t[n ? n : 1];
    if (n) std::memcpy(block, data, n);
    auto stream = std::make_unique<MemStream>();
    stream->Adopt(block, n, textMode);
    return stream;
  }
  bool Exists(std::string_view) override { return true; }

  const uint8_t* data = nullptr;
  size_t size = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  static InputFileMgr files;
  static Settings& settings = *[] {
    fuzz::PrivateFolder();
    SettingsServices services;
    services.files = &files;
    return new Settings(services);
  }();
  static const auto pristine = settings.TimeOfDayPresets;
  (void)ready;

  files.data = data;
  files.size = size;
  settings.TimeOfDayPresets = pristine;
  settings.LoadTimeOfDayPresets();
  TimeOfDayPreset preset;
  for (float hour = 0.0f; hour < 24.0f; hour += 0.75f) settings.GetTimeOfDayPreset(hour, preset);
  return 0;
}
