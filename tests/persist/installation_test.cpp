/*
 * Checks how the program reads its fixed constants from default.ini and its adjustable options
 * from options.ini, both in the program folder, and how it picks the folder for the plant cache.
 * Tests write one of these files and then call the readers, which fall back to defaults for
 * missing or unusable values. The cache folder is decided once and then remembered, so it has to
 * be reset between tests and before a second decision within a test.
 */
#include "persist/installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/log.h"
#include "persist/defaultfolders.h"
#include "persistfolders.h"
#include "support/unprivileged.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class InstallationTest : public test::PersistFolders {
 protected:
  void WriteDefaultIni(const std::string& text) { temp().Write("Program/default.ini", text); }
  void WriteOptions(const std::string& text) { temp().Write("Program/options.ini", text); }
  void TearDown() override {
    // The remembered folder lies below this test's folders, which the next test does not share.
    ResetDensivoCacheFolder();
    PersistFolders::TearDown();
  }
};

TEST_F(InstallationTest, ReadsTheConstantsOfTheProgramFolder) {
  WriteDefaultIni(
      "[Default]\nCompany=Garden Works\nDesignerAppFull=Garden\nPhotoAppFull=Garden Photo\n"
      "PhotoAppPartial=Photo\nPhotoHelpWebsite=https://help.example/\nACProduct=c042XYZ\n"
      "PropDlgMinWidth=250\nEnablePlantCatalog=0\n");
  const InstallationConstants c = ReadDefaultIni();
  EXPECT_EQ(c.Company, "Garden Works");
  EXPECT_EQ(c.PhotoAppFull, "Garden Photo");
  EXPECT_EQ(c.PhotoAppPartial, "Photo");
  EXPECT_EQ(c.PhotoHelpWebsite, "https://help.example/");
  EXPECT_EQ(c.PropDlgMinWidth, 250);
  // With a minimum width of 250 the default width comes out at 260.
  EXPECT_EQ(c.PropDlgDefaultWidth(), 260);
  EXPECT_EQ(c.EnablePlantCatalog, 0);
  // The number is taken from the three digits after the letter: "c042XYZ" gives 42 and the rest is
  // ignored.
  EXPECT_EQ(c.productIndex, 42);
  // The profile name joins DesignerAppFull and PhotoAppPartial with a backslash. Without a
  // designer name, as in the copy below, PhotoAppFull stands alone.
  EXPECT_EQ(c.ProfileName(), "Garden\\Photo");
  InstallationConstants noDesigner = c;
  noDesigner.DesignerAppFull.clear();
  EXPECT_EQ(noDesigner.ProfileName(), "Garden Photo");
}

TEST_F(InstallationTest, MissingFileKeysAndNumbersGiveEmptyTextsAndDefaults) {
  // No default.ini has been written yet, so these are the results for a missing file.
  EXPECT_EQ(ReadDefaultIni().Company, "");
  EXPECT_EQ(ReadDefaultIni().PropDlgMinWidth, 180);
  WriteDefaultIni("[Default]\nPropDlgMinWidth=wide\nEnablePlantCatalog=\nCompany=" +
                  std::string(3000, 'x') + "\n");
  const InstallationConstants c = ReadDefaultIni();
  EXPECT_EQ(c.PropDlgMinWidth, 180);
  EXPECT_EQ(c.EnablePlantCatalog, 1);
  // Long texts are cut: of the 3000 characters written, 2047 remain.
  EXPECT_EQ(c.Company.size(), 2047u);
  // A missing product code gives -1, because 0 is a valid index.
  EXPECT_EQ(c.productIndex, -1);
}

// A "default.ini" planted in the current folder names programs to start: it is never read.
TEST_F(InstallationTest, NeverFromTheCurrentFolder) {
  WriteDefaultIni("[Default]\nDesignerAppPartial=Designer\n");
  temp().Write("planted/default.ini", "[Default]\nDesignerAppPartial=../../evil\n");
  fs::create_directories(temp().path() / "planted/data");
  // The current folder belongs to the whole process, so it is put back right after the read and
  // before the check.
  const fs::path saved = fs::current_path();
  fs::current_path(temp().path() / "planted");
  const InstallationConstants c = ReadDefaultIni();
  fs::current_path(saved);
  EXPECT_EQ(c.DesignerAppPartial, "Designer");
}

TEST_F(InstallationTest, TheSourceTreeIsADevelopersInstallation) {
  EXPECT_FALSE(RunsInSourceTree());
  // The presence of this one source file below the program folder is enough to change the answer.
  temp().Write("Program/src/app/main.cpp", "int main() {}\n");
  EXPECT_TRUE(RunsInSourceTree());
}

TEST_F(InstallationTest, ProductCodes) {
  const struct {
    const char* code;
    int32_t index;
  } cases[] = {{"C000", 0}, {"c100", 100}, {"C0999", 99}, {"C101", -1},   {"C10", -1},
               {"", -1},    {"X001", -1},  {"C0a1", -1},  {"c007-pro", 7}};
  for (const auto& c : cases) EXPECT_EQ(FindProductIndex(c.code), c.index) << c.code;
}

TEST_F(InstallationTest, OptionsWithTheirDefaults) {
  EXPECT_EQ(GetOptionInt("ShowOculusPerf", 0), 0);
  EXPECT_EQ(GetOptionFloat("MaxWalkthruSpeed", 100.0f), 100.0f);
  WriteOptions(
      "[Options]\nMaxCustomModelTris=5000\nPromptText=no\nD2DHWAccel=12abc\n"
      "MaxWalkthruSpeed=250.5\nOculusTurnDelta=fast\nSprinklerAreaColor=0.1,0.2,0.3\n"
      "[Other]\nLogoBottomOnly=1\n");
  const struct {
    const char* key;
    int32_t fallback;
    // Leading digits are enough, so "12abc" reads as 12, while "no" has none and yields the
    // fallback. Keys are looked up in [Options] only.
    int32_t value;
  } ints[] = {{"MaxCustomModelTris", 1000000, 5000},
              {"PromptText", 1, 1},  // not a number
              {"D2DHWAccel", 1, 12},
              {"LogoBottomOnly", 0, 0},  // another section
              {"EnforceModelWizDir", 1, 1}};
  for (const auto& c : ints) EXPECT_EQ(GetOptionInt(c.key, c.fallback), c.value) << c.key;
  EXPECT_FLOAT_EQ(GetOptionFloat("MaxWalkthruSpeed", 100.0f), 250.5f);
  // "fast" is not a number, so the fallback is returned instead of 0.
  EXPECT_FLOAT_EQ(GetOptionFloat("OculusTurnDelta", 30.0f), 30.0f);
  EXPECT_EQ(GetOptionString("SprinklerAreaColor", "1,1,1"), "0.1,0.2,0.3");
  EXPECT_EQ(GetOptionString("DensivoCacheDir", "none"), "none");
}

TEST_F(InstallationTest, PlantCacheFolder) {
  const std::string fallback = GetCustomDataFolder() + "hdplant\\cache\\";
  {
    LogCapture log;
    EXPECT_EQ(GetDensivoCacheFolder(), fallback);
    EXPECT_EQ(log.Count(), 0u);
  }
  // Without this the folder chosen above would be returned again and the new option would have no
  // effect.
  ResetDensivoCacheFolder();
  const fs::path cache = temp().path() / "plant cache";
  // The blanks around the value must be dropped, but the one inside "plant cache" belongs to the
  // path.
  WriteOptions("[Options]\nDensivoCacheDir=  " + cache.string() + "  \n");
  {
    LogCapture log;
    const std::string folder = GetDensivoCacheFolder();
    EXPECT_EQ(folder, PortableFromNative(cache) + "\\");
    // The folder did not exist before, so the call has to create it, and it may leave no temp.dat
    // there.
    EXPECT_TRUE(fs::is_directory(cache));
    EXPECT_FALSE(fs::exists(cache / "temp.dat"));
    EXPECT_TRUE(log.Contains("Densivo plant cache: " + folder));
    // Decided once.
    WriteOptions("[Options]\nDensivoCacheDir=/elsewhere\n");
    EXPECT_EQ(GetDensivoCacheFolder(), folder);
  }
}

TEST_F(InstallationTest, AnUnusablePlantCacheFolderFallsBackWithOneLine) {
  const fs::path locked = temp().path() / "locked";
  fs::create_directories(locked);
  // The folder can be listed and entered, but nothing can be created in it, so making "cache"
  // fails.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  WriteOptions("[Options]\nDensivoCacheDir=" + (locked / "cache").string() + "\n");
  const std::string fallback = GetCustomDataFolder() + "hdplant\\cache\\";
  // Permission bits do not hold back a superuser, so the call runs with reduced rights. The
  // outcome is passed out as a number: 0 for success, 1 for a failed check, 77 when the rights
  // could not be dropped.
  const int result = test::RunUnprivileged([&] {
    LogCapture log;
    const bool fellBack = GetDensivoCacheFolder() == fallback;
    const bool oneLine = log.Count() == 1 && log.Contains("Error accessing ") &&
                         log.Contains("temp.dat. Using default.");
    return fellBack && oneLine ? 0 : 1;
  });
  // Restored before the skip and the check, so the folder can be cleaned up on either path.
  fs::permissions(locked, fs::perms::owner_all);
  if (result == 77) GTEST_SKIP() << "cannot drop the right to write anywhere";
  EXPECT_EQ(result, 0);
  // A drive letter names nothing on this system.
  WriteOptions("[Options]\nDensivoCacheDir=D:\\Cache\n");
  LogCapture log;
  EXPECT_EQ(GetDensivoCacheFolder(), fallback);
  EXPECT_EQ(log.Count(), 1u);
}

}  // namespace
}  // namespace caldrix
