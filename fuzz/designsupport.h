#pragma once

// What the design-file targets share: the program set up as it starts (string table, data
// files, type table and registrations, object table, scene, design document), fresh for each
// input so that nothing one input loads or mounts reaches the next, and the user's data folders
// emptied after each input.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/programsession.h"
#include "fuzzsupport.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "platform/folders.h"

namespace caldrix::fuzz {

// A running program for one input; the program folder is the source tree's (its "data"
// holds the string table and no packages), everything the user owns lies in the private
// folder.
class DesignSession {
 public:
  DesignSession() {
    static const bool folders = [] {
      PrivateFolder();
      platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
      return true;
    }();
    (void)folders;
    if (!session_.Start(CALDRIX_SOURCE_DIR, false)) std::abort();
  }
  ~DesignSession() {
    session_.Stop();
    for (const std::string& folder : {GetCustomDataFolder(), GetUserDataFolder() + "temp\\"}) {
      std::optional<std::filesystem::path> native = NativeFromPortable(folder);
      std::error_code ignored;
      if (native) std::filesystem::remove_all(*native, ignored);
    }
  }
  DesignSession(const DesignSession&) = delete;
  DesignSession& operator=(const DesignSession&) = delete;

  DesignFile& design() { return session_.design(); }

 private:
  ProgramSession session_;
};

}  // namespace caldrix::fuzz
