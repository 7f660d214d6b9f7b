#include "models/modelimport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "models/import3ds.h"
#include "models/importexitcodes.h"
#include "models/model.h"
#include "models/modeltest.h"
#include "persist/nativepath.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

constexpr char kCubeObj[] =
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";

class ModelImportTest : public test::ModelLibrary {
 protected:
  void SetUp() override {
    ModelLibrary::SetUp();
    SetModelConverterProgram(CALDRIX_IMPORT_PROGRAM);
  }
  void TearDown() override {
    SetModelConverterProgram({});
    ModelLibrary::TearDown();
  }
  std::string Portable(const fs::path& native) const { return PortableFromNative(native); }
  std::unique_ptr<Model> Import(const fs::path& source, ModelImportResult& result,
                                const ConverterWait& wait = {}) {
    return ImportModelWithConverter(Portable(source), Portable(dir_.path() / "out" / "m.cxm"),
                                    result, wait);
  }

  test::TempDir dir_;
};

TEST_F(ModelImportTest, CubeObjConvertsToTwelveTrianglesStandingOnTheOrigin) {
  ModelImportResult result;
  auto model = Import(dir_.Write("cube.obj", kCubeObj), result);
  ASSERT_TRUE(model);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.converted);
  EXPECT_EQ(result.extension, ".obj");
  EXPECT_EQ(model->Root()->CountTriangles(), 12);
  EXPECT_TRUE(fs::exists(dir_.path() / "out" / "m.cxm"));
  const Box3 box = model->GetBounds();
  EXPECT_FLOAT_EQ(box.minY, 0.0f);
  EXPECT_FLOAT_EQ(box.maxY, 2.0f);
  EXPECT_FLOAT_EQ(box.minX + box.maxX, 0.0f);
}

TEST_F(ModelImportTest, BadSourcesGiveTheConvertersCodeAndNoModel) {
  struct Case {
    const char* name;
    const char* file;
    const char* bytes;  // null: not written
    int exitCode;
  };
  const Case cases[] = {
      {"broken", "broken.obj", "garbage \x01\x02 nothing\n", kImportExitSourceInvalid},
      {"index past the vertices", "far.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n",
       kImportExitSourceInvalid},
      {"missing", "missing.obj", nullptr, kImportExitSourceUnreadable},
      {"sketchup in capitals", "house.SKP", "x", kImportNotSupported},
      {"unknown extension", "notes.txt", "x", kImportExitFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path source = c.bytes ? dir_.Write(c.file, c.bytes) : dir_.path() / c.file;
    ModelImportResult result;
    EXPECT_FALSE(Import(source, result));
    EXPECT_EQ(result.exitCode, c.exitCode);
  }
}

TEST_F(ModelImportTest, UnwritableDestinationGivesTheWriteCodes) {
  const fs::path source = dir_.Write("cube.obj", kCubeObj);
  // A file stands where the destination's folder should be made.
  dir_.Write("blocked", "x");
  ModelImportResult result;
  EXPECT_FALSE(ImportModelWithConverter(Portable(source),
                                        Portable(dir_.path() / "blocked" / "m.cxm"), result));
  EXPECT_EQ(result.exitCode, kImportExitFolderNotWritable);
  // A folder stands where the model file should be written.
  fs::create_directories(dir_.path() / "taken" / "m.cxm");
  EXPECT_FALSE(ImportModelWithConverter(Portable(source), Portable(dir_.path() / "taken" / "m.cxm"),
                                        result));
  EXPECT_EQ(result.exitCode, kImportExitFileNotWritable);
}

TEST_F(ModelImportTest, HangingConverterIsEndedAtTheTimeOutOrOnCancel) {
  const fs::path hang = dir_.Write("hang.sh", "#!/bin/sh\nexec sleep 60\n");
  fs::permissions(hang, fs::perms::owner_all);
  SetModelConverterProgram(hang);
  const fs::path source = dir_.Write("cube.obj", kCubeObj);
  const auto start = std::chrono::steady_clock::now();
  ModelImportResult result;
  EXPECT_FALSE(Import(source, result, {{}, 0.2}));
  EXPECT_EQ(result.exitCode, kImportTimedOut);
  int slices = 0;
  EXPECT_FALSE(Import(source, result, {[&slices] { return ++slices == 3; }, 60.0}));
  EXPECT_EQ(result.exitCode, kImportCancelled);
  EXPECT_EQ(slices, 3);
  // Both children were ended, not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(ModelImportTest, ModelFileIsLoadedAsItStandsUnderItsDestinationName) {
  ModelImportResult result;
  ASSERT_TRUE(Import(dir_.Write("cube.obj", kCubeObj), result));
  fs::copy_file(dir_.path() / "out" / "m.cxm", dir_.path() / "own.cxm");
  const std::string dest = Portable(dir_.path() / "lib" / "own2.cxm");
  auto model = ImportModelWithConverter(Portable(dir_.path() / "own.cxm"), dest, result);
  ASSERT_TRUE(model);
  EXPECT_FALSE(result.converted);
  EXPECT_EQ(model->name(), dest);
  EXPECT_EQ(model->Root()->CountTriangles(), 12);
  // An unreadable model file gives no model, and no converter code.
  EXPECT_FALSE(ImportModelWithConverter(Portable(dir_.path() / "none.cxm"), dest, result));
  EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace caldrix
