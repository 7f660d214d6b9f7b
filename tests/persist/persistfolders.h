#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "platform/folders.h"
#include "support/tempdir.h"

namespace caldrix::test {

// Gives a test its own program folder (with "data/") and user-data folder, and puts the
// program's folder table back afterwards.
class PersistFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    programNative_ = temp_.path() / "Program";
    userNative_ = temp_.path() / "User Data";
    std::filesystem::create_directories(programNative_ / "data");
    std::filesystem::create_directories(userNative_);
    platform::SetProgramFolder(programNative_);
    SetDefaultFolder(kFolderUserData, PortableFromNative(userNative_));
  }
  void TearDown() override {
    platform::SetProgramFolder({});
    ResetDefaultFolders();
  }

  // Portable folders ending with "\".
  std::string program() const { return GetProgramFolder(); }
  std::string userData() const { return GetUserDataFolder(); }
  const std::filesystem::path& programNative() const { return programNative_; }
  const std::filesystem::path& userNative() const { return userNative_; }
  const TempDir& temp() const { return temp_; }

 private:
  TempDir temp_;
  std::filesystem::path programNative_;
  std::filesystem::path userNative_;
};

}  // namespace caldrix::test
