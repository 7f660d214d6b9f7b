/*
 * Checks the table of shaders that CreateShaders builds: the entries' kinds, names, items, sources
 * and masks, their build order, the links between parents and children, and the pipeline states
 * they bind. The table is process-wide; each test suite builds it after the device exists and
 * releases it before the device goes. Tests look entries up by index and compare them with literal
 * values, so moving an entry means changing them here too. The state tests at the end do not run
 * the entries' own programs: they draw a probe program through an entry's pipeline and read back a
 * pixel.
 */
#include "render/shaders/shadertable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <filesystem>

#include "foundation/log.h"
#include "platform/gpupipeline.h"
#include "render/device/renderpass.h"
#include "render/rendertest.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shaderprogram.h"

namespace caldrix {
namespace {

class ShaderTableTest : public test::DeviceTest {
 protected:
  static void SetUpTestSuite() {
    DeviceTest::SetUpTestSuite();
    // The capture spans only the build. Its lines are copied to the heap because the capture ends
    // with this function, while the build-order test reads them later.
    LogCapture capture;
    CreateShaders();
    loadLines_ = new std::vector<std::string>(capture.Lines());
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    delete loadLines_;
    DeviceTest::TearDownTestSuite();
  }
  static inline std::vector<std::string>* loadLines_ = nullptr;
};

TEST_F(ShaderTableTest, EveryEntryExistsAtItsIndex) {
  ASSERT_EQ(ShaderTable().size(), static_cast<size_t>(kShaderCount));
  for (int index = 0; index < kShaderCount; ++index) {
    Shader* shader = GetShader(index);
    ASSERT_NE(shader, nullptr) << index;
  }
  EXPECT_EQ(GetShader(-1), nullptr);
  EXPECT_EQ(GetShader(kShaderCount), nullptr);
  const std::vector<int>& order = ShaderBuildOrder();
  EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), static_cast<size_t>(kShaderCount));
}

// Kinds equal indices except for the families that share one kind; names are those of the
// classes (a program path where the class reports its file); items are of the listed class.
TEST_F(ShaderTableTest, EntriesReportTheirCatalogueKindNameAndItem) {
  // Index to kind: entry 76 reports 75 and entry 87 reports 77, while an index not listed, such as
  // 8, has to report itself.
  const std::map<int, int> sharedKinds = {{76, 75}, {78, 75}, {81, 75}, {85, 75}, {86, 75},
                                          {87, 77}, {88, 75}, {89, 80}, {90, 79}, {178, 4}};
  for (int index = 0; index < kShaderCount; ++index) {
    const auto shared = sharedKinds.find(index);
    const int expected = shared == sharedKinds.end() ? index : shared->second;
    EXPECT_EQ(GetShader(index)->GetKind(), expected) << index;
    EXPECT_EQ(GetShaderTableEntryInfo(index).kindId, expected) << index;
  }
  struct NameCase {
    int index;
    const char* name;
  };
  for (const NameCase& c :
       {NameCase{0, "Plan"}, NameCase{2, "Tile (parent)"}, NameCase{56, "alpha"},
        NameCase{134, "TileGI (parent)"}, NameCase{4, "data\\shaders\\grid.glsl"},
        NameCase{8, "mesh"}, NameCase{16, "grassinst"}, NameCase{31, "data\\shaders\\ssao.glsl"},
        NameCase{64, ""}, NameCase{87, "SkinDepth"}, NameCase{89, "ClothDepth"},
        NameCase{90, "HDPlantDepth"}, NameCase{114, "PlanClearDepth"},
        NameCase{178, "data\\shaders\\gridplane.glsl"}})
    EXPECT_EQ(GetShader(c.index)->GetName(), c.name) << c.index;
  // The three blur entries share a program and a name but not a kind.
  for (int index : {146, 147, 148}) {
    EXPECT_EQ(GetShader(index)->GetName(), "data\\shaders\\blur.glsl");
    EXPECT_EQ(GetShader(index)->GetKind(), index);
  }
  // Parents are built from bracketed texts that compile nothing.
  EXPECT_EQ(GetShader(0)->SourceFile(), "[PlanParent]");
  EXPECT_FALSE(GetShader(134)->CompilesProgram());

  struct ItemCase {
    int index;
    const char* item;
    bool made;  // the item class exists already
  };
  for (const ItemCase& c : {ItemCase{8, "MeshItem", true}, ItemCase{15, "PlantItem", true},
                            ItemCase{75, "MeshItem", true}, ItemCase{135, "MeshItem", true},
                            ItemCase{25, "FurItem", true}, ItemCase{27, "FurItem", true},
                            ItemCase{18, "SkinItem", true}, ItemCase{87, "SkinItem", true},
                            ItemCase{0, "", false}, ItemCase{61, "", false}}) {
    EXPECT_STREQ(GetShaderTableEntryInfo(c.index).itemClass, c.item) << c.index;
    // Items made directly with NewItem have not come from a pool, so the test owns and deletes
    // them.
    std::unique_ptr<ShaderItem> item(GetShader(c.index)->NewItem());
    EXPECT_EQ(item != nullptr, c.made) << c.index;
    if (item) {
      EXPECT_TRUE(item->IsMeshItem()) << c.index;
    }
  }
  std::unique_ptr<ShaderItem> plant(GetShader(15)->NewItem());
  // IsMeshItem holds for every class made above, so a cast is needed to tell a PlantItem from a
  // plain MeshItem.
  EXPECT_NE(dynamic_cast<PlantItem*>(plant.get()), nullptr);
}

// Children queue on their parent with their kind less the parent's first child as the slot.
TEST_F(ShaderTableTest, ChildItemsCarryTheirSlot) {
  struct Case {
    int child;
    int slot;
  };
  // Parents 0, 56 and 2 have first children 94, 125 and 119, which gives 96 - 94 = 2, 130 - 125 =
  // 5 and 119 - 119 = 0.
  for (const Case& c : {Case{96, 2}, Case{130, 5}, Case{119, 0}}) {
    Shader* child = GetShader(c.child);
    MeshItem item;
    child->Append(&item);
    EXPECT_EQ(item.childSlot, c.slot) << c.child;
    // The item lives on the stack and must leave the parent's list before the iteration ends, or
    // the list would keep a pointer to a dead object. A plan parent holds it in its list 2, not in
    // the plain queue.
    if (PlanShader* plan = dynamic_cast<PlanShader*>(child->parent)) {
      plan->MutableList(2).Remove(&item);
    } else {
      child->parent->MutableQueue().Remove(&item);
    }
  }
}

// An entry without its drawing says so once, however often it is drawn.
TEST_F(ShaderTableTest, EntriesWithoutDrawingSaySoOnce) {
  LogCapture capture;
  for (int i = 0; i < 3; ++i) {
    GetShader(165)->Draw();
    GetShader(160)->Draw();
  }
  EXPECT_EQ(capture.Count(), 2u);
  EXPECT_TRUE(capture.Contains("Shader 165 (DenoiseShader) draws nothing in this build"));
  EXPECT_TRUE(capture.Contains("Shader 160 (GIBlurShader) draws nothing in this build"));
}

// Entries are built in the fixed order: the "Loading" lines follow it, and every child comes
// before its parent.
TEST_F(ShaderTableTest, BuiltInOrderWithChildrenFirst) {
  std::vector<std::string> expected;
  for (int index : ShaderBuildOrder()) {
    Shader* shader = GetShader(index);
    // Entries without a program of their own, and those that need a modern device, write no
    // Loading line on this software device.
    if (shader->CompilesProgram() && !shader->needsModernDevice)
      expected.push_back("Loading " + shader->SourceFile());
  }
  std::vector<std::string> loading;
  for (const std::string& line : *loadLines_)
    if (line.rfind("Loading ", 0) == 0) loading.push_back(line);
  EXPECT_EQ(loading, expected);

  const std::vector<int>& order = ShaderBuildOrder();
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
    // The range includes both ends: parent 0 has 118 - 94 + 1 = 25 children.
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
  // The three entries share one file, and the define list tells their programs apart: none for 8,
  // kLit for 9 and kAccent for 10.
  for (int index : {8, 9, 10})
    EXPECT_EQ(GetShader(index)->SourceFile(), "data\\shaders\\mesh.glsl");
  EXPECT_TRUE(GetShader(8)->Defines().empty());
  ASSERT_EQ(GetShader(9)->Defines().size(), 1u);
  EXPECT_EQ(GetShader(9)->Defines()[0].name, "kLit");
  EXPECT_EQ(GetShader(10)->Defines()[0].name, "kAccent");
  EXPECT_EQ(GetShader(8)->GetName(), "mesh");
  const char* taps[] = {"5", "9", "15"};
  for (int i = 0; i < 3; ++i) {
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
  for (const MaskCase& c : {MaskCase{4, 0x1}, MaskCase{2, 0x23b}, MaskCase{72, 0x4203},
                            MaskCase{134, 0x4}, MaskCase{139, 0xFFFF7BBF}, MaskCase{8, 0xFFFFFFFF}})
    EXPECT_EQ(GetShader(c.index)->renderModeMask, c.mask) << c.index;
  EXPECT_EQ(GetShader(141)->constantBufferSize, 64u);
  EXPECT_EQ(GetShader(8)->constantBufferSize, 96u);
  EXPECT_EQ(GetShaderTableEntryInfo(141).plannedSource, "data\\shaders\\copy.glsl");
  EXPECT_FALSE(GetShaderTableEntryInfo(141).standIn);
  EXPECT_FALSE(GetShaderTableEntryInfo(54).standIn);
  EXPECT_FALSE(GetShaderTableEntryInfo(52).standIn);
  EXPECT_FALSE(GetShaderTableEntryInfo(48).standIn);
  EXPECT_FALSE(GetShaderTableEntryInfo(58).standIn);
  EXPECT_FALSE(GetShaderTableEntryInfo(8).standIn);
}

// The checker of the program files: every program written so far compiles on this driver
// with each define set an entry passes it; each header such an entry names is there; and no
// file of the shader folder is left that no entry or program uses.
TEST_F(ShaderTableTest, WrittenProgramsCompileWithEveryDefineSet) {
  const std::string standIn = "data\\shaders\\placeholder.glsl";
  // The luminance reduction is a program of the luminance shader's own, not an entry.
  std::set<std::string> used = {standIn, "data\\shaders\\lumreduce.glsl"};
  for (int index = 0; index < kShaderCount; ++index) {
    Shader* shader = GetShader(index);
    // Headers are noted before the next line skips entries, so a header named by an entry that
    // still has the placeholder source counts as used.
    for (const std::string& include : shader->Includes()) used.insert(include);
    if (!shader->CompilesProgram() || shader->SourceFile() == standIn) continue;
    used.insert(shader->SourceFile());
    const ShaderProgramResult result = LoadShaderProgram(shader->SourceFile(), shader->Defines());
    EXPECT_EQ(result.status, ShaderLoadStatus::kOk) << index << ": " << result.message;
    for (const std::string& file : result.files) {
      // Cuts a full path down to the form SourceFile uses: X\data\shaders\mesh.glsl becomes
      // data\shaders\mesh.glsl, the + 1 dropping the leading backslash. The last match is taken in
      // case the folders above carry the same names.
      const size_t folder = file.rfind("\\data\\shaders\\");
      if (folder != std::string::npos) used.insert(file.substr(folder + 1));
    }
    // Only the part after the last backslash is looked up. With no backslash, rfind gives npos,
    // and npos + 1 wraps to 0, which keeps the whole name.
    for (const std::string& include : shader->Includes())
      EXPECT_TRUE(std::filesystem::exists(std::string(CALDRIX_SOURCE_DIR) + "/data/shaders/" +
                                          include.substr(include.rfind('\\') + 1)))
          << index << " names " << include;
  }
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(CALDRIX_SOURCE_DIR) + "/data/shaders")) {
    const std::string path = "data\\shaders\\" + entry.path().filename().string();
    EXPECT_TRUE(used.count(path)) << path << " is used by no entry";
  }
}

// Every entry that compiles has a program; a second build replaces the table, never appends.
TEST_F(ShaderTableTest, ProgramsPresentAndRebuildReplaces) {
  for (int index = 0; index < kShaderCount; ++index) {
    Shader* shader = GetShader(index);
    if (shader->CompilesProgram() && !shader->needsModernDevice) {
      EXPECT_TRUE(shader->program) << index;
    }
  }
  // The table is already built at this point, so this is the second build. Appending would double
  // the table, and parent 0 would have 50 children instead of 25.
  CreateShaders();
  EXPECT_EQ(ShaderTable().size(), static_cast<size_t>(kShaderCount));
  EXPECT_EQ(GetShader(0)->children.size(), 25u);
}

namespace gpu = platform::gpu;

using ProbeColour = std::array<float, 4>;
struct ProbeDraw {
  int entry;
  uint32_t reference;
  ProbeColour colour;
  float depth;
  bool reversed;  // counter-clockwise on screen
};
// The draws run in order over one clear, so an earlier draw can set up depth or stencil for a
// later one. The expected values are the red, green, blue and alpha bytes, 0 to 255, left
// afterwards.
struct ProbeCase {
  const char* what;
  ProbeColour background;
  float depth;
  uint8_t stencil;
  std::vector<ProbeDraw> draws;
  std::array<int, 4> expected;
};
const ProbeColour red = {1, 0, 0, 1}, green = {0, 1, 0, 1}, blue = {0, 0, 1, 1};
// yellowClear differs from opaque blue in all four channels, so each channel that is written
// shows: red only gives (255, 0, 255, 255), alpha only gives (0, 0, 255, 0).
const ProbeColour halfRed = {1, 0, 0, 0.5f}, yellowClear = {1, 1, 0, 0};

// A probe program (a triangle over the whole target, its colour, depth and winding from a
// block) drawn through each entry's pipeline over a known background, depth and stencil of a
// 4 x 4 target.
class ShaderStateTest : public ShaderTableTest {
 protected:
  void SetUp() override {
    ShaderTableTest::SetUp();
    const char* block =
        "#version 450 core\n"
        "layout(std140, binding = 7) uniform Probe { vec4 colour; vec4 shape; };\n";
    // The corners (-1, -1), (-1, 3) and (3, -1) enclose the whole square from -1 to 1, so every
    // pixel is covered without a vertex buffer. Mirroring x reverses the winding and still covers
    // the square. With w = 1, shape.x arrives as the depth unchanged.
    const std::string vertex = std::string(block) +
                               "void main() {\n"
                               "  vec2 p = vec2(gl_VertexID == 2 ? 3.0 : -1.0,"
                               " gl_VertexID == 1 ? 3.0 : -1.0);\n"
                               "  if (shape.y > 0.5) p.x = -p.x;\n"
                               "  gl_Position = vec4(p, shape.x, 1.0);\n"
                               "}\n";
    const std::string fragment =
        std::string(block) + "out vec4 outColour;\nvoid main() { outColour = colour; }\n";
    std::string log;
    probe_ = gpu::CreateProgram(vertex, fragment, &log);
    ASSERT_TRUE(probe_) << log;
    probeBlock_ = gpu::CreateBuffer(32, gpu::BufferUsage::kDefault, nullptr);
    colourTexture_ =
        gpu::CreateTexture({gpu::Format::kR8G8B8A8Unorm, 4, 4, gpu::kBindRenderTarget});
    depthTexture_ = gpu::CreateTexture(
        {gpu::Format::kR24G8Typeless, 4, 4, gpu::kBindDepthStencil | gpu::kBindShaderResource});
    colour_ = gpu::View::Create(colourTexture_, gpu::ViewKind::kRenderTarget,
                                gpu::Format::kR8G8B8A8Unorm);
    depth_ = gpu::View::Create(depthTexture_, gpu::ViewKind::kDepthStencil,
                               gpu::Format::kD24UnormS8Uint);
    ASSERT_TRUE(probeBlock_ && colour_ && depth_);
    const gpu::View* colours[] = {&colour_};
    ASSERT_EQ(gpu::SetRenderTargets(colours, &depth_), gpu::Status::kOk);
    gpu::SetViewport(0, 0, 4, 4, 0, 1);
  }

  void TearDown() override {
    // Targets are unbound before the fixture's members, among them the views and textures, are
    // destroyed, and the default pass replaces the states the entries left.
    gpu::SetRenderTargets({}, nullptr);
    RenderPass::Apply(&device().DefaultPass());
    ShaderTableTest::TearDown();
  }

  void Run(const ProbeCase* cases, size_t count) {
    for (size_t k = 0; k < count; ++k) {
      const ProbeCase& c = cases[k];
      SCOPED_TRACE(c.what);
      gpu::ClearRenderTarget(colour_, c.background.data());
      gpu::ClearDepthStencil(depth_, c.depth, c.stencil);
      for (const ProbeDraw& draw : c.draws) {
        const float values[8] = {draw.colour[0], draw.colour[1], draw.colour[2],
                                 draw.colour[3], draw.depth,     draw.reversed ? 1.0f : 0.0f};
        gpu::UpdateBuffer(probeBlock_, 0, values, sizeof(values));
        // The entry's pipeline goes in first and the probe program after it, so the entry's states
        // stay in force while the probe's shaders draw. In the other order a program bound with
        // the pipeline would replace the probe.
        GetShader(draw.entry)->BindPipeline(draw.reference);
        gpu::UseProgram(probe_);
        gpu::BindUniformBuffer(7, probeBlock_, 0, sizeof(values));
        gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
      }
      std::array<uint8_t, 4> pixel{};
      // One pixel speaks for the target because the triangle covers all 16. The tolerance of 1
      // below allows for rounding: 0.5 is 127.5 of 255.
      ASSERT_TRUE(gpu::ReadPixels(colour_, 2, 2, 1, 1, std::as_writable_bytes(std::span(pixel))));
      for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(pixel[i], c.expected[i], 1) << "channel " << i;
    }
  }

  gpu::Program probe_;
  gpu::Buffer probeBlock_;
  gpu::Texture colourTexture_;
  gpu::Texture depthTexture_;
  gpu::View colour_;
  gpu::View depth_;
};

// Entries draw with the blend states and colour masks the table gives them.
TEST_F(ShaderStateTest, EntriesBlendAndMaskAsTheTableSays) {
  // Alpha blending gives red 1 * 0.5 = 0.5 (128), blue 1 * (1 - 0.5) = 0.5 (128) and alpha 0.5 *
  // 0.5 + 1 * 0.5 = 0.75 (191). Adding gives 0.25 + 0.5 = 0.75 (191) in red and green. One minus
  // the source scales white by 0.75, 0.5 and 0, and its alpha by 0.5, hence (191, 128, 0, 128).
  const ProbeCase cases[] = {
      {"opaque", blue, 1, 0, {{141, 0, halfRed, 0.5f, false}}, {255, 0, 0, 128}},
      {"alpha blending", blue, 1, 0, {{156, 0, halfRed, 0.5f, false}}, {128, 0, 128, 191}},
      {"colour blended, destination alpha kept",
       {0, 0, 1, 0.25f},
       1,
       0,
       {{22, 0, halfRed, 0.5f, false}},
       {128, 0, 128, 64}},
      {"colour added, alpha written as 0",
       {0.25f, 0.5f, 0, 1},
       1,
       0,
       {{172, 0, {0.5f, 0.25f, 0, 1}, 0.5f, false}},
       {191, 191, 0, 0}},
      {"destination scaled by the source, alpha kept",
       {0.5f, 1, 1, 0.25f},
       1,
       0,
       {{63, 0, {0.5f, 0.5f, 0, 1}, 0.5f, false}},
       {64, 128, 0, 64}},
      {"source scaled by the destination, alpha written as 0",
       {0.5f, 1, 1, 1},
       1,
       0,
       {{139, 0, {0.5f, 0.5f, 0, 1}, 0.5f, false}},
       {64, 128, 0, 0}},
      {"destination scaled by one minus the source",
       {1, 1, 1, 1},
       1,
       0,
       {{150, 0, {0.25f, 0.5f, 1, 0.5f}, 0.5f, false}},
       {191, 128, 0, 128}},
      {"red only", blue, 1, 0, {{143, 0, yellowClear, 0.5f, false}}, {255, 0, 255, 255}},
      {"alpha only", blue, 1, 0, {{153, 0, yellowClear, 0.5f, false}}, {0, 0, 255, 0}},
      {"green and alpha only", blue, 1, 0, {{154, 0, yellowClear, 0.5f, false}}, {0, 255, 255, 0}},
      {"no colour writes", blue, 1, 0, {{164, 0, red, 0.5f, false}}, {0, 0, 255, 255}},
  };
  // Entries 63 and 139 turn the same colours into the same (64, 128, 0): 0.5 * 0.5 = 0.25 and 1 *
  // 0.5 = 0.5. Alpha tells them apart, since 63 keeps the background's 0.25 (64) and 139 writes 0
  // over 1.
  Run(cases, std::size(cases));
}

// Entries draw with the depth, stencil and rasterizer states the table gives them.
TEST_F(ShaderStateTest, EntriesTestDepthStencilAndWindingAsTheTableSays) {
  // The first case clears depth to 0, where a less test would refuse 0.5, so red shows that entry
  // 141 tests nothing. In the next two cases a near draw at 0.3 comes before a far one at 0.5:
  // entry 93 leaves depth at 1 and green gets through, entry 92 stores 0.3 and green is refused. A
  // draw at exactly 0.5 over 0.5 passes with entry 93 and fails with 121.
  const ProbeCase cases[] = {
      {"no depth test", blue, 0, 0, {{141, 0, red, 0.5f, false}}, {255, 0, 0, 255}},
      {"depth tested without writes",
       blue,
       1,
       0,
       {{93, 0, red, 0.3f, false}, {92, 0, green, 0.5f, false}},
       {0, 255, 0, 255}},
      {"depth tested with writes",
       blue,
       1,
       0,
       {{92, 0, red, 0.3f, false}, {92, 0, green, 0.5f, false}},
       {255, 0, 0, 255}},
      {"less or equal takes equal depth",
       blue,
       0.5f,
       0,
       {{93, 0, red, 0.5f, false}},
       {255, 0, 0, 255}},
      {"less rejects equal depth", blue, 0.5f, 0, {{121, 0, red, 0.5f, false}}, {0, 0, 255, 255}},
      {"stencil equal passes", blue, 1, 2, {{19, 2, red, 0.5f, false}}, {255, 0, 0, 255}},
      {"stencil equal rejects", blue, 1, 2, {{20, 3, red, 0.5f, false}}, {0, 0, 255, 255}},
      {"stencil written on pass",
       blue,
       1,
       0,
       {{18, 5, red, 0.5f, false}, {19, 0, green, 0.5f, false}},
       {255, 0, 0, 255}},
      {"stencil zeroed where it equals the reference",
       blue,
       1,
       4,
       {{164, 4, red, 0.5f, false}, {19, 4, green, 0.5f, false}},
       {0, 0, 255, 255}},
      {"stencil kept where it differs from the reference",
       blue,
       1,
       4,
       {{164, 3, red, 0.5f, false}, {19, 4, green, 0.5f, false}},
       {0, 255, 0, 255}},
      {"screen-space entries draw either winding",
       blue,
       1,
       0,
       {{141, 0, red, 0.5f, true}},
       {255, 0, 0, 255}},
      {"mesh programs cull back faces", blue, 1, 0, {{92, 0, red, 0.5f, true}}, {0, 0, 255, 255}},
  };
  // Three stencil cases use a second draw to reveal what the first stored. Entry 18 writes 5, so
  // entry 19 with reference 0 no longer matches and red stays. Entry 164 zeroes a stored 4 when
  // its reference is 4, and entry 19 then fails; with reference 3 the 4 remains and entry 19 draws
  // green. Entry 164 writes no colour, so what shows comes from the background or entry 19.
  Run(cases, std::size(cases));
}

}  // namespace
}  // namespace caldrix
