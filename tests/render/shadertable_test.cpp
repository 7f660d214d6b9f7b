/*
 * Checks the shared shader table against known entries: their indices, build order, parent and
 * child links, sources, defines and masks. The table is built once for the whole suite while the
 * log is captured, and each test looks its entries up by index through GetShader. One test builds
 * the table again, so Shader pointers are not carried from one test to the next.
 */
#include "render/shadertable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "foundation/log.h"
#include "render/meshshader.h"
#include "rendertest.h"

namespace caldrix {
namespace {

class ShaderTableTest : public test::DeviceTest {
 protected:
  static void SetUpTestSuite() {
    DeviceTest::SetUpTestSuite();
    // Capturing has to start before CreateShaders, or the "Loading" lines would be missed. The
    // capture is local, so its lines are copied to outlive this function.
    LogCapture capture;
    CreateShaders();
    loadLines_ = new std::vector<std::string>(capture.Lines());
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    delete loadLines_;
    DeviceTest::TearDownTestSuite();
  }
  // Filled only during suite set-up, so the rebuild in the last test does not change what the
  // build order test compares, whichever runs first.
  static inline std::vector<std::string>* loadLines_ = nullptr;
};

TEST_F(ShaderTableTest, EveryEntryExistsAtItsIndex) {
  ASSERT_EQ(ShaderTable().size(), static_cast<size_t>(kShaderCount));
  for (int index = 0; index < kShaderCount; ++index) {
    Shader* shader = GetShader(index);
    ASSERT_NE(shader, nullptr) << index;
    EXPECT_EQ(shader->GetKind(), index);
  }
  // One step past either end of the table yields null rather than an entry.
  EXPECT_EQ(GetShader(-1), nullptr);
  EXPECT_EQ(GetShader(kShaderCount), nullptr);
  const std::vector<int>& order = ShaderBuildOrder();
  EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), static_cast<size_t>(kShaderCount));
}

// Entries are built in the fixed order: the "Loading" lines follow it, and every child comes
// before its parent.
TEST_F(ShaderTableTest, BuiltInOrderWithChildrenFirst) {
  std::vector<std::string> expected;
  for (int index : ShaderBuildOrder()) {
    Shader* shader = GetShader(index);
    // Entries that compile nothing, or that need a newer device than the software one, are
    // expected to log no line.
    if (shader->CompilesProgram() && !shader->needsModernDevice)
      expected.push_back("Loading " + shader->SourceFile());
  }
  std::vector<std::string> loading;
  for (const std::string& line : *loadLines_)
    if (line.rfind("Loading ", 0) == 0) loading.push_back(line);
  EXPECT_EQ(loading, expected);

  const std::vector<int>& order = ShaderBuildOrder();
  // Gives an iterator into the order. A child missing from it gives end(), which is less than no
  // other position, so the comparison below fails.
  auto position = [&](int index) { return std::find(order.begin(), order.end(), index); };
  struct Range {
    int parent, first, last;
  };
  for (const Range& range :
       {Range{0, 94, 118}, Range{2, 119, 122}, Range{56, 125, 133}, Range{134, 123, 124}}) {
    EXPECT_EQ(GetShader(range.parent)->GetFirstChild(), range.first);
    for (int child = range.first; child <= range.last; ++child)
      EXPECT_LT(position(child), position(range.parent)) << child;
  }
}

TEST_F(ShaderTableTest, ParentsLinkTheirChildren) {
  struct Range {
    int parent, first, last;
  };
  for (const Range& range : {Range{0, 94, 118}, Range{2, 119, 122}, Range{56, 125, 133}}) {
    Shader* parent = GetShader(range.parent);
    // Both ends of a range count: 94 to 118 makes 25 children. Asserting the size first keeps the
    // indexing below in bounds; child 96 of parent 0 sits in slot 2.
    ASSERT_EQ(parent->children.size(), static_cast<size_t>(range.last - range.first + 1));
    for (int child = range.first; child <= range.last; ++child) {
      EXPECT_EQ(parent->children[static_cast<size_t>(child - range.first)], GetShader(child));
      EXPECT_EQ(GetShader(child)->parent, parent);
    }
  }
  // The software device has no programs of the newer class: no children for that parent.
  ASSERT_EQ(device().deviceType, kDeviceSoftware);
  EXPECT_TRUE(GetShader(134)->children.empty());
  EXPECT_FALSE(GetShader(135)->program);
  EXPECT_EQ(GetShader(8)->parent, nullptr);
}

TEST_F(ShaderTableTest, EntriesCarryTheirSourcesDefinesAndMasks) {
  for (int index : {8, 9, 10})
    EXPECT_EQ(GetShader(index)->SourceFile(), "data\\shaders\\mesh.glsl");
  EXPECT_TRUE(GetShader(8)->Defines().empty());
  ASSERT_EQ(GetShader(9)->Defines().size(), 1u);
  EXPECT_EQ(GetShader(9)->Defines()[0].name, "kLit");
  EXPECT_EQ(GetShader(10)->Defines()[0].name, "kAccent");
  EXPECT_EQ(GetShader(8)->GetName(), "mesh");
  const char* taps[] = {"5", "9", "15"};
  for (int i = 0; i < 3; ++i) {
    // Entries 146, 147 and 148 share one class and differ in their NTAPS value: 5, 9 and 15.
    Shader* blur = GetShader(146 + i);
    ASSERT_EQ(blur->Defines().size(), 1u);
    EXPECT_EQ(blur->Defines()[0].name, "NTAPS");
    EXPECT_EQ(blur->Defines()[0].value, taps[i]);
    EXPECT_STREQ(GetShaderTableEntryInfo(146 + i).className, "BlurShader");
  }
  struct MaskCase {
    int index;
    uint32_t mask;
  };
  // Masks are compared bit for bit: 0xFFFF7BBF has only bits 6, 10 and 15 clear.
  for (const MaskCase& c : {MaskCase{4, 0x1}, MaskCase{2, 0x23b}, MaskCase{72, 0x4203},
                            MaskCase{134, 0x4}, MaskCase{139, 0xFFFF7BBF}, MaskCase{8, 0xFFFFFFFF}})
    EXPECT_EQ(GetShader(c.index)->renderModeMask, c.mask) << c.index;
  EXPECT_EQ(GetShader(141)->constantBufferSize, 64u);
  EXPECT_EQ(GetShader(8)->constantBufferSize, 96u);
  EXPECT_EQ(GetShaderTableEntryInfo(141).plannedSource, "data\\shaders\\copy.glsl");
  EXPECT_TRUE(GetShaderTableEntryInfo(141).standIn);
  EXPECT_FALSE(GetShaderTableEntryInfo(8).standIn);
}

// Every entry that compiles has a program; a second build replaces the table, never appends.
TEST_F(ShaderTableTest, ProgramsPresentAndRebuildReplaces) {
  for (int index = 0; index < kShaderCount; ++index) {
    Shader* shader = GetShader(index);
    if (shader->CompilesProgram() && !shader->needsModernDevice)
      EXPECT_TRUE(shader->program) << index;
  }
  CreateShaders();
  EXPECT_EQ(ShaderTable().size(), static_cast<size_t>(kShaderCount));
  // Still 118 - 94 + 1 children: links added on top of the old ones would give 50.
  EXPECT_EQ(GetShader(0)->children.size(), 25u);
}

}  // namespace
}  // namespace caldrix
