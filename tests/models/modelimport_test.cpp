/*
 * Runs model sources through ImportModelWithConverter and checks the model, the exit code and the
 * files that result. The fixture points the import at the built converter program, and two tests
 * swap in shell scripts that hang or spin to exercise the limits on waiting. Sources and output
 * live in a temporary folder per test. A null model signals failure, with the reason in the
 * result's exit code where the converter was involved.
 */
#include "models/modelimport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "models/import3ds.h"
#include "models/importexitcodes.h"
#include "models/model.h"
#include "models/modeltest.h"
#include "persist/nativepath.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// A cube from -1 to 1 on each axis. Face indices in this format count from 1, and the six
// four-sided faces become 6 * 2 = 12 triangles.
constexpr char kCubeObj[] =
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";

class ModelImportTest : public test::ModelLibrary {
 protected:
  void SetUp() override {
    ModelLibrary::SetUp();
    // The program is set outside the fixture object and would outlast the test, so TearDown clears
    // it again, before the base class is torn down.
    SetModelConverterProgram(CALDRIX_IMPORT_PROGRAM);
  }
  void TearDown() override {
    SetModelConverterProgram({});
    ModelLibrary::TearDown();
  }
  std::string Portable(const fs::path& native) const { return PortableFromNative(native); }
  // The output path is fixed, so a second import within one test writes to the same file. The
  // folder out is not made here; the import has to create it.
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
  // The source spans -1 to 1 in height; lifted by 1 to stand on the origin, it spans 0 to 2.
  // Sideways it stays centred, so the two x limits cancel out.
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
  // The last two files have the same content but expect different codes, so the extension alone
  // decides there, with case ignored. In far.obj the face names vertex 9 of only three.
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
    // A source without bytes still gets a path, but no file is written there.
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
  // The folder cannot be created because a file already has its name. In the second half the
  // folder exists and only the file cannot be written, which gives the other code.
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
  // With exec the shell is replaced by sleep, so ending the child process ends the sleep too and
  // leaves no process behind.
  const fs::path hang = dir_.Write("hang.sh", "#!/bin/sh\nexec sleep 60\n");
  fs::permissions(hang, fs::perms::owner_all);
  SetModelConverterProgram(hang);
  const fs::path source = dir_.Write("cube.obj", kCubeObj);
  const auto start = std::chrono::steady_clock::now();
  ModelImportResult result;
  // No cancel callback is given, so only the time-out of 0.2 seconds can end this wait.
  EXPECT_FALSE(Import(source, result, {{}, 0.2}));
  EXPECT_EQ(result.exitCode, kImportTimedOut);
  int slices = 0;
  // The callback asks to cancel on its third call. The 60 second time-out is far off, so the code
  // below can only come from the cancel.
  EXPECT_FALSE(Import(source, result, {[&slices] { return ++slices == 3; }, 60.0}));
  EXPECT_EQ(result.exitCode, kImportCancelled);
  // Once the callback has returned true it must not be called again, or the count would pass 3.
  EXPECT_EQ(slices, 3);
  // Both children were ended, not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// A model names its textures, but only files in its own folder and below it are copied: a
// name that leads out (by "..", an absolute path or a link) is left out and reported.
TEST_F(ModelImportTest, TexturesOnlyComeFromTheModelsOwnFolder) {
  const fs::path folder = dir_.path() / "model";
  dir_.Write("model/inside.png", "inside");
  dir_.Write("model/maps/inner.png", "inner");
  dir_.Write("secret.png", "secret");
  // The link's own name lies inside the model's folder, so checking the name is not enough; the
  // place it leads to counts.
  fs::create_symlink(dir_.path() / "secret.png", folder / "link.png");
  const struct {
    const char* material;
    std::string map;
    // A copy gets the prefix m_ and loses its subfolder: maps/inner.png becomes m_inner.png. The
    // last case enters a subfolder first and then climbs out past the model's folder.
    const char* copy;  // the copy beside the model; null when left out
  } cases[] = {
      {"a", "inside.png", "m_inside.png"}, {"b", "maps/inner.png", "m_inner.png"},
      {"c", "../secret.png", nullptr},     {"d", (dir_.path() / "secret.png").string(), nullptr},
      {"e", "link.png", nullptr},          {"f", "maps/../../secret.png", nullptr},
  };
  std::string mtl;
  std::string obj = "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n";
  for (const auto& c : cases) {
    mtl += std::string("newmtl ") + c.material + "\nKd 1 1 1\nmap_Kd " + c.map + "\n";
    // Each material is used by one triangle, so that no texture is left out merely because its
    // material is unused.
    obj += std::string("usemtl ") + c.material + "\nf 1/1 2/2 3/3\n";
  }
  dir_.Write("model/m.mtl", mtl);
  ModelImportResult result;
  auto model = Import(dir_.Write("model/m.obj", obj), result);
  ASSERT_TRUE(model);
  std::vector<std::string> leftOut;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    if (c.copy) {
      EXPECT_EQ(test::TempDir::Read(dir_.path() / "out" / c.copy),
                test::TempDir::Read(folder / c.map));
    } else {
      leftOut.push_back(c.map);
    }
  }
  // The lists are compared in order, so left-out names must be reported as the material file
  // spells them and in the order of the cases.
  EXPECT_EQ(result.leftOutTextures, leftOut);
  // Nothing of the outside file reached the destination.
  for (const auto& entry : fs::directory_iterator(dir_.path() / "out"))
    EXPECT_NE(test::TempDir::Read(entry.path()), "secret") << entry.path();
}

// A converter that spins on a damaged file is ended by the system once it has used its
// processor time, long before the wait's own time-out.
TEST_F(ModelImportTest, AConverterPastItsProcessorTimeIsEndedAtOnce) {
  // The loop uses processor time without pause, unlike the sleeping script, which would hardly use
  // any.
  const fs::path spin = dir_.Write("spin.sh", "#!/bin/sh\nwhile :; do :; done\n");
  fs::permissions(spin, fs::perms::owner_all);
  SetModelConverterProgram(spin);
  const auto start = std::chrono::steady_clock::now();
  ModelImportResult result;
  ConverterWait wait;
  wait.timeoutSeconds = 120.0;
  // One second of processor time runs out long before the 120 seconds of waiting. An end within 60
  // seconds therefore cannot be the ordinary time-out, although the exit code is the same.
  wait.cpuSeconds = 1;
  EXPECT_FALSE(Import(dir_.Write("cube.obj", kCubeObj), result, wait));
  EXPECT_EQ(result.exitCode, kImportTimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST_F(ModelImportTest, ModelFileIsLoadedAsItStandsUnderItsDestinationName) {
  ModelImportResult result;
  ASSERT_TRUE(Import(dir_.Write("cube.obj", kCubeObj), result));
  fs::copy_file(dir_.path() / "out" / "m.cxm", dir_.path() / "own.cxm");
  const std::string dest = Portable(dir_.path() / "lib" / "own2.cxm");
  // The result still holds the values of the cube's conversion, so the checks below also show that
  // a new import overwrites them.
  auto model = ImportModelWithConverter(Portable(dir_.path() / "own.cxm"), dest, result);
  ASSERT_TRUE(model);
  EXPECT_FALSE(result.converted);
  EXPECT_EQ(model->name(), dest);
  EXPECT_EQ(model->Root()->CountTriangles(), 12);
  // An unreadable model file gives no model, and no converter code.
  EXPECT_FALSE(ImportModelWithConverter(Portable(dir_.path() / "none.cxm"), dest, result));
  // The code is 0 although the import failed, so a caller must test the returned model and not
  // rely on the code alone.
  EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace caldrix
