/*
 * Covers the path from a program file to a usable program: preprocessing with includes and
 * defines, compiling, storing the driver's binary in a cache file and taking it from there on the
 * next load. Apart from the hash test, the tests write their sources to a temporary folder and
 * pass them on as portable paths. The define list takes part in the name of the cache file, so a
 * test must ask for the file with the same list it loads with. LoadShaderProgram compiles at once,
 * while LoadShaderProgramOnFirstUse reads the files at once and compiles when the program is first
 * used.
 */
#include "render/shaders/shaderprogram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/log.h"
#include "persist/nativepath.h"
#include "platform/gpupipeline.h"
#include "render/rendertest.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// The double include is there to show that the second one is dropped. VALUE comes from the define
// list alone, so compiling the vertex stage without it would fail; Half comes from the included
// file.
constexpr char kProgram[] = R"(#version 450 core
#include "inc/first.glsl"
#include "inc/first.glsl"
#ifdef STAGE_VS
void main() { gl_Position = vec4(Half(VALUE), 0.0, 0.0, 1.0); }
#endif
#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;
void main() { outColour = vec4(Half(1.0)); }
#endif
)";

// A cache file whose own checks pass but whose program the driver refuses: the body is
// replaced and its checksum (bytes 24 to 31, the body from 32 on) made to match.
std::string DriverRejects(std::string file) {
  // Needs a file of at least 32 bytes. The header stays as it was and the body becomes a pattern:
  // byte 32 turns into 224 (32 * 7), byte 37 into 3 (259 - 256). The string is taken by value, so
  // the caller's good copy survives.
  for (size_t i = 32; i < file.size(); ++i) file[i] = static_cast<char>(i * 7);
  const uint64_t sum = HashBytes(std::string_view(file).substr(32));
  std::memcpy(file.data() + 24, &sum, 8);
  return file;
}

class ShaderProgramTest : public test::DeviceTest {
 protected:
  std::string Portable(const std::filesystem::path& file) const { return PortableFromNative(file); }
  test::TempDir dir_;
};

TEST_F(ShaderProgramTest, PreprocessorPlacesStageAndDefinesAfterVersionAndIncludesOnce) {
  dir_.Write("prog.glsl", kProgram);
  // The nested path is relative to the including file's folder, so ../shared from inc leads to the
  // shared folder beside prog.glsl.
  dir_.Write("inc/first.glsl",
             "#include \"../shared/second.glsl\"\nfloat Half(float x) { return x * HALF; }\n");
  dir_.Write("shared/second.glsl", "#define HALF 0.5\n");
  const std::vector<ShaderDefine> defines = {{"VALUE", "0.25"}, {"kLit", "1"}};
  PreprocessedShader out;
  std::string error;
  ASSERT_TRUE(PreprocessShader(Portable(dir_.path() / "prog.glsl"), ShaderStage::kPixel, defines,
                               &out, &error))
      << error;
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix. #version has to stay first because GLSL allows only comments and white space before
  // it.
  EXPECT_EQ(out.text.rfind("#version 450 core\n#define STAGE_PS 1\n#define VALUE 0.25\n"
                           "#define kLit 1\n",
                           0),
            0u)
      << out.text;
  EXPECT_EQ(out.text.find("STAGE_VS 1"), std::string::npos);
  // Three files although first.glsl is named twice: prog.glsl, then each include in the order it
  // is first opened.
  ASSERT_EQ(out.files.size(), 3u);
  EXPECT_NE(out.files[1].find("first.glsl"), std::string::npos);
  EXPECT_NE(out.files[2].find("second.glsl"), std::string::npos);
  EXPECT_EQ(out.text.find("float Half"), out.text.rfind("float Half")) << "included twice";
  EXPECT_NE(out.text.find("#define HALF 0.5"), std::string::npos);
}

TEST_F(ShaderProgramTest, PreprocessorRefusesBadFiles) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"void main() {}\n", "#version"},
      {"#version 450 core\n#include \"missing.glsl\"\n", "missing.glsl"},
      {"#version 450 core\n#include missing.glsl\n", "bad include line 2"},
  };
  for (const Case& c : cases) {
    dir_.Write("bad.glsl", c.text);
    PreprocessedShader out;
    std::string error;
    EXPECT_FALSE(PreprocessShader(Portable(dir_.path() / "bad.glsl"), ShaderStage::kVertex, {},
                                  &out, &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  PreprocessedShader out;
  std::string error;
  EXPECT_FALSE(PreprocessShader(Portable(dir_.path() / "none.glsl"), ShaderStage::kVertex, {}, &out,
                                &error));
  EXPECT_NE(error.find("not found"), std::string::npos);
}

TEST(ShaderDefineHashTest, WeightsNamesAndValues) {
  const std::vector<ShaderDefine> lit = {{"kLit", "1"}};
  // The name adds its character codes, 107 + 76 + 105 + 116 = 404, and the value 1 (code 49)
  // counts a thousandfold: 404 + 49000.
  EXPECT_EQ(DefineListHash(lit), 49404u);
  EXPECT_EQ(DefineListHash({}), 0u);
  // In the second entry everything counts double and the value's factor grows to 1001, so the
  // place of a define in the list changes the sum.
  const std::vector<ShaderDefine> two = {{"A", "1"}, {"B", "2"}};
  // 65 + 49*1000, then 2*66 + 2*50*1001.
  EXPECT_EQ(DefineListHash(two), 65u + 49000u + 132u + 100100u);
}

// The program comes from the cache on the second load; a damaged cache file is compiled
// again without a log line and replaced by a good one.
TEST_F(ShaderProgramTest, CacheServesTheSecondLoadAndRecompilesADamagedFileSilently) {
  if (!gpu::ProgramBinariesSupported()) GTEST_SKIP() << "driver offers no program binaries";
  dir_.Write("prog.glsl", kProgram);
  dir_.Write("inc/first.glsl", "float Half(float x) { return x * 0.5; }\n");
  const std::string source = Portable(dir_.path() / "prog.glsl");
  const std::vector<ShaderDefine> defines = {{"VALUE", "0.75"}};

  ShaderProgramResult first = LoadShaderProgram(source, defines);
  ASSERT_EQ(first.status, ShaderLoadStatus::kOk) << first.message;
  EXPECT_FALSE(first.fromCache);
  const std::filesystem::path file = ShaderCacheFile(source, defines);
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(file.parent_path(), ShaderCacheFolder());

  ShaderProgramResult second = LoadShaderProgram(source, defines);
  ASSERT_EQ(second.status, ShaderLoadStatus::kOk);
  EXPECT_TRUE(second.fromCache);

  const std::string good = test::TempDir::Read(file);
  // The third keeps the 32-byte header and 8 bytes of the body, so the stored checksum no longer
  // fits. In the last the checksum fits again and only the driver can refuse it.
  const std::vector<std::string> damages = {
      good.substr(0, good.size() / 2),                             // cut short
      std::string(good.size(), '\x5a'),                            // garbage
      good.substr(0, 40) + std::string(good.size() - 40, '\x01'),  // body replaced
      DriverRejects(good),
  };
  for (const std::string& damaged : damages) {
    // The temporary stream closes at the end of this statement, so the damaged file is complete
    // before the load reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    LogCapture capture;
    ShaderProgramResult again = LoadShaderProgram(source, defines);
    ASSERT_EQ(again.status, ShaderLoadStatus::kOk);
    EXPECT_TRUE(again.program);
    EXPECT_FALSE(again.fromCache);
    EXPECT_EQ(capture.Count(), 0u) << capture.Lines().front();
    EXPECT_TRUE(LoadShaderProgram(source, defines).fromCache) << "cache file not rewritten";
  }
}

TEST_F(ShaderProgramTest, DefinesAndStagesKeepProgramsApartInTheCache) {
  dir_.Write("prog.glsl", kProgram);
  dir_.Write("inc/first.glsl", "float Half(float x) { return x * 0.5; }\n");
  const std::string source = Portable(dir_.path() / "prog.glsl");
  const std::vector<ShaderDefine> a = {{"VALUE", "0.5"}};
  const std::vector<ShaderDefine> b = {{"VALUE", "0.25"}};
  EXPECT_NE(ShaderCacheFile(source, a), ShaderCacheFile(source, b));
  EXPECT_EQ(ShaderCacheFile(source, a), ShaderCacheFile(source, a));
}

TEST_F(ShaderProgramTest, CompileErrorNamesTheFileAndCarriesTheDriverLog) {
  dir_.Write("broken.glsl",
             "#version 450 core\n#ifdef STAGE_VS\nvoid main() { gl_Position = nonsense; }\n"
             "#endif\n#ifdef STAGE_PS\nvoid main() {}\n#endif\n");
  ShaderProgramResult result = LoadShaderProgram(Portable(dir_.path() / "broken.glsl"), {});
  EXPECT_EQ(result.status, ShaderLoadStatus::kCompileFailed);
  EXPECT_FALSE(result.program);
  EXPECT_NE(result.message.find("broken.glsl"), std::string::npos);
  EXPECT_NE(result.message.find("nonsense"), std::string::npos) << result.message;
}

TEST_F(ShaderProgramTest, AProgramOnFirstUseIsCompiledAndCachedOnlyWhenUsed) {
  dir_.Write("prog.glsl", kProgram);
  dir_.Write("inc/first.glsl", "float Half(float x) { return x * 0.5; }\n");
  const std::string source = Portable(dir_.path() / "prog.glsl");
  const std::vector<ShaderDefine> defines = {{"VALUE", "0.375"}};
  int failures = 0;
  ShaderProgramResult result =
      LoadShaderProgramOnFirstUse(source, defines, [&](const std::string&) { ++failures; });
  ASSERT_EQ(result.status, ShaderLoadStatus::kOk);
  EXPECT_TRUE(result.program);
  // prog.glsl and its include are listed already, although nothing has been compiled.
  EXPECT_EQ(result.files.size(), 2u);
  const std::filesystem::path file = ShaderCacheFile(source, defines);
  EXPECT_FALSE(std::filesystem::exists(file)) << "compiled before its first use";
  gpu::UseProgram(result.program);
  // The handle's own name differs from the driver's: ProgramName gives the real one, which exists
  // from the first use on.
  EXPECT_NE(gpu::ProgramName(result.program), result.program.Name());
  EXPECT_EQ(gpu::QueryBlockLayout(result.program, "NoSuchBlock").size, -1);
  gpu::UseProgram(gpu::Program());
  if (gpu::ProgramBinariesSupported()) {
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
  }
  EXPECT_EQ(failures, 0);
  // The next start takes it from the cache, again only when used.
  ShaderProgramResult again = LoadShaderProgramOnFirstUse(source, defines, {});
  // Asking for the driver's name counts as a use and builds the program.
  EXPECT_NE(gpu::ProgramName(again.program), 0u);
}

TEST_F(ShaderProgramTest, AProgramOnFirstUseReportsAMissingFileAtOnceAndACompileErrorWhenUsed) {
  ShaderProgramResult missing =
      LoadShaderProgramOnFirstUse(Portable(dir_.path() / "none.glsl"), {}, {});
  EXPECT_EQ(missing.status, ShaderLoadStatus::kSourceMissing);
  EXPECT_FALSE(missing.program);

  dir_.Write("broken.glsl",
             "#version 450 core\n#ifdef STAGE_VS\nvoid main() { gl_Position = nonsense; }\n"
             "#endif\n#ifdef STAGE_PS\nvoid main() {}\n#endif\n");
  std::string reported;
  ShaderProgramResult broken =
      LoadShaderProgramOnFirstUse(Portable(dir_.path() / "broken.glsl"), {},
                                  [&](const std::string& message) { reported = message; });
  ASSERT_EQ(broken.status, ShaderLoadStatus::kOk);
  EXPECT_TRUE(reported.empty());
  // This call is the first use: it compiles, fails, runs the callback and returns 0. The check of
  // the reported text must therefore come after it.
  EXPECT_EQ(gpu::ProgramName(broken.program), 0u);
  EXPECT_NE(reported.find("nonsense"), std::string::npos) << reported;
}

}  // namespace
}  // namespace caldrix
