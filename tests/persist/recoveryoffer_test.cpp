#include "persist/recoveryoffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persist/nativepath.h"
#include "persistfolders.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

using RecoveryOfferTest = test::PersistFolders;

// Each noted copy that still exists is offered once, the newest first; a note whose copy is
// gone, or that holds nothing, is dropped with the others.
TEST_F(RecoveryOfferTest, NotedCopiesAreOfferedOnceNewestFirst) {
  EXPECT_TRUE(TakeRecoveryCopies().empty());
  std::vector<std::string> copies;
  for (const char* name : {"zahrada_recovery_1.oyp", "dvůr_recovery_2.oyp", "gone.oyp"}) {
    const fs::path copy = temp().path() / name;
    if (std::string(name) != "gone.oyp") temp().Write(name, "design");
    copies.push_back(PortableFromNative(copy));
    ASSERT_TRUE(NoteRecoveryCopy(copies.back()));
  }
  temp().Write("User Data/temp/recovery_2000-01-01_00-00-00_1.txt", "");
  EXPECT_EQ(TakeRecoveryCopies(), (std::vector<std::string>{copies[1], copies[0]}));
  EXPECT_TRUE(TakeRecoveryCopies().empty());
  for (const auto& entry : fs::directory_iterator(userNative() / "temp"))
    EXPECT_FALSE(entry.path().filename().string().starts_with("recovery_")) << entry.path();
}

}  // namespace
}  // namespace caldrix
