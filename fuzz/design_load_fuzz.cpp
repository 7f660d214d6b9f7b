// A design file read as the program reads one, every block through its real reader, but
// without what the program builds from it afterwards (the update passes that rebuild every
// object, the terrain's tiles, the background picture: the full design target's): many
// inputs a second reach the readers. One program runs for the whole fuzzing run, its design
// document without the window's services; each input empties the design.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/programsession.h"
#include "fuzzsupport.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "platform/folders.h"
#include "scene/designfile.h"

using namespace caldrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DesignFile* reader = [] {
    fuzz::SetUpOnce();
    fuzz::PrivateFolder();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    auto* session = new ProgramSession;
    if (!session->Start(CALDRIX_SOURCE_DIR, false)) std::abort();
    auto* design = new DesignFile(session->scene(), session->settings());
    design->updatePassesAfterOpen = 0;
    return design;
  }();
  DesignFile& design = *reader;
  design.OpenDesign(PortableFromNative(fuzz::PutFile("design.oyp", data, size)), false, false);
  design.Close();
  // What an input unpacked into the user's folders does not reach the next.
  for (const std::string& folder : {GetCustomDataFolder(), GetUserDataFolder() + "temp\\"}) {
    std::optional<std::filesystem::path> native = NativeFromPortable(folder);
    std::error_code ignored;
    if (native) std::filesystem::remove_all(*native, ignored);
  }
  return 0;
}
