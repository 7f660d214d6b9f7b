#pragma once

#include <memory>

#include "persist/appservices.h"
#include "persist/settings.h"
#include "persist/stdfilemgr.h"
#include "persistfolders.h"
#include "platform/profile.h"

namespace caldrix::test {

// A private program folder, user-data folder and profile, with loose files served through the
// file stack's folder layer.
class SettingsFixture : public PersistFolders {
 protected:
  void SetUp() override {
    PersistFolders::SetUp();
    profile_ = std::make_unique<platform::Profile>(temp().path() / "profile.ini");
    SetAppProfile(profile_.get());
  }
  void TearDown() override {
    SetAppProfile(nullptr);
    profile_.reset();
    PersistFolders::TearDown();
  }

  platform::Profile& profile() { return *profile_; }
  // Services with the folder layer as the file stack.
  SettingsServices Services() {
    SettingsServices services;
    services.files = &files_;
    return services;
  }
  // Writes a file under the program folder ("data/...") or the user-data folder.
  void WriteProgramFile(const std::string& relative, const std::string& bytes) {
    temp().Write("Program/" + relative, bytes);
  }
  void WriteUserFile(const std::string& relative, const std::string& bytes) {
    temp().Write("User Data/" + relative, bytes);
  }

 private:
  std::unique_ptr<platform::Profile> profile_;
  StdFileMgr files_;
};

}  // namespace caldrix::test
