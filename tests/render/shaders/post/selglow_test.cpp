/*
 * Tests the glow drawn around selected and highlighted objects, from the packed colours and object
 * ids to the finished outline in the scene picture. The first fixture paints masks straight into
 * the glow targets and runs single stages on them, while the second queues meshes and plant
 * symbols and lets the glow shader draw and composite them. Ids depend on a frame counter shared
 * by the whole process, so tests advance it to start from 1. A queued item must be drawn within
 * its shader frame, and the tests expect the glow's draw to empty the queue.
 */
#include "render/shaders/post/selglow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "mesh/mesh.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"
#include "render/testobject.h"
#include "render/textures/pictureops.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

TEST(SelGlowEdgeParmsTest, PackedColoursBecomeLinear) {
  // The packed colours hold alpha in the top byte, then blue, green and red. The first argument
  // splits into FF, 10, A5 and FF, so red is 255, green 165 and blue 16. It becomes the highlight
  // colour and the second the selected colour.
  const SelGlowEdgeParms parms = MakeSelGlowEdgeParms(0xFF10A5FFu, 0x80F5DA9Au);
  EXPECT_FLOAT_EQ(parms.litColour[0], 1.0f);
  EXPECT_NEAR(parms.litColour[1], std::pow(165.0f / 255.0f, 2.2f), 1e-6f);
  EXPECT_NEAR(parms.litColour[2], std::pow(16.0f / 255.0f, 2.2f), 1e-6f);
  EXPECT_FLOAT_EQ(parms.litColour[3], 1.0f);
  EXPECT_NEAR(parms.colour[0], std::pow(154.0f / 255.0f, 2.2f), 1e-6f);
  EXPECT_NEAR(parms.colour[2], std::pow(245.0f / 255.0f, 2.2f), 1e-6f);
  EXPECT_NEAR(parms.colour[3], 128.0f / 255.0f, 1e-6f);  // alpha is not curved
}

// Works on hand-painted masks in a 32 by 32 target set, without any mesh or symbol.
class SelGlowTest : public test::ShaderDeviceTest {
 protected:
  void SetUp() override {
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    RenderPassParams params;
    params.targetSet = set_.get();
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
  }
  void TearDown() override {
    // The pass uses the target set, so it must stop being current before the set is released.
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
  }
  // A square of red (the selected marker) from `from` to `to` (exclusive) in `target`.
  static void PaintSquare(const RenderTarget& target, int from, int to) {
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The whole target is cleared first, so nothing from an earlier square or stage is left around
    // the new one.
    gpu::ClearRenderTarget(target.renderTargetView, clear);
    const uint32_t side = static_cast<uint32_t>(to - from);
    std::vector<uint16_t> texels(side * side * 4, 0);
    // Each texel has four half floats, so a step of 4 sets red alone and leaves the other channels
    // 0.
    for (size_t i = 0; i < texels.size(); i += 4) texels[i] = FloatToHalf(1.0f);
    ASSERT_TRUE(gpu::WritePixels(target.texture, static_cast<uint32_t>(from),
                                 static_cast<uint32_t>(from), side, side,
                                 std::as_bytes(std::span(texels))));
  }
  // The red channel of a glow target (16-bit float) in steps of 1/255.
  static int Red8(const RenderTarget& target, int x, int y) {
    // Four 16-bit values match the texel of a glow target; a target with another format would need
    // another buffer.
    uint16_t rgba[4] = {};
    EXPECT_TRUE(gpu::ReadPixels(target.renderTargetView, static_cast<uint32_t>(x),
                                static_cast<uint32_t>(y), 1, 1,
                                std::as_writable_bytes(std::span(rgba))));
    return static_cast<int>(std::lround(HalfToFloat(rgba[0]) * 255.0f));
  }
  std::array<float, 3> SceneColour(int x, int y) {
    // The size of a texel read back is asked for rather than assumed: 16 bytes mean four 32-bit
    // floats, and otherwise the channels are read as half floats. Alpha is left out.
    std::vector<std::byte> texel(gpu::ReadBytesPerTexel(gpu::Format::kR16G16B16A16Float));
    EXPECT_TRUE(gpu::ReadPixels(set_->sceneColour.renderTargetView, static_cast<uint32_t>(x),
                                static_cast<uint32_t>(y), 1, 1, texel));
    std::array<float, 3> rgb{};
    for (size_t c = 0; c < 3; ++c) {
      if (texel.size() == 16) {
        std::memcpy(&rgb[c], texel.data() + 4 * c, 4);
      } else {
        uint16_t half;
        std::memcpy(&half, texel.data() + 2 * c, 2);
        rgb[c] = HalfToFloat(half);
      }
    }
    return rgb;
  }

  static constexpr int kSize = 32;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPass pass_;
};

// A selected silhouette gets an outline of the selected colour around it and nothing inside or
// far away.
TEST_F(SelGlowTest, OutlineAroundTheSilhouetteOnly) {
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
  // The square covers pixels 10 to 19 in both directions, since its end is exclusive.
  PaintSquare(set_->Glow(0), 10, 20);
  ASSERT_NE(GetSelGlowShader(), nullptr);
  GetSelGlowShader()->Composite(*set_);
  EXPECT_EQ(CurrentPass(), &pass_);
  const SelGlowEdgeParms parms = MakeSelGlowEdgeParms(0xFF10A5FFu, 0xFFF5DA9Au);
  // These points lie two pixels outside the square, except (15, 22), which is three below it. Each
  // must have the full selected colour, not a faded one.
  for (auto [x, y] : {std::pair{21, 15}, std::pair{8, 15}, std::pair{15, 22}, std::pair{15, 8}}) {
    const auto rgb = SceneColour(x, y);
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(rgb[c], parms.colour[c], 0.01f) << x << "," << y;
  }
  // The first three points are the middle and two opposite corners of the square, which shows that
  // the outline does not creep inward. The other two lie well beyond its reach. Black is compared
  // exactly.
  for (auto [x, y] : {std::pair{15, 15}, std::pair{10, 10}, std::pair{19, 19}, std::pair{2, 2},
                      std::pair{29, 15}}) {
    const auto rgb = SceneColour(x, y);
    for (size_t c = 0; c < 3; ++c) EXPECT_EQ(rgb[c], 0.0f) << x << "," << y;
  }
}

// Expanding twice grows a mask by two pixels each way; contracting shrinks it by one.
TEST_F(SelGlowTest, ExpandAndContractMasks) {
  ASSERT_NE(GetExpandShader(), nullptr);
  // A single pixel at (15, 15) is the smallest mask. Two expansions make it a square from 13 to
  // 17.
  PaintSquare(set_->Glow(0), 15, 16);
  // The result is written back over its own source, with the second glow target holding the step
  // between.
  GetExpandShader()->Run(set_->Glow(0).renderTargetView, set_->Glow(0).renderTargetView,
                         set_->Glow(0).shaderResourceView, set_->Glow(1).renderTargetView,
                         set_->Glow(1).shaderResourceView, kSize, kSize);
  // The corners of the square are tested, so growth must include the diagonals; growing only
  // sideways and up and down would leave them 0.
  EXPECT_EQ(Red8(set_->Glow(0), 13, 13), 255);
  EXPECT_EQ(Red8(set_->Glow(0), 17, 17), 255);
  EXPECT_EQ(Red8(set_->Glow(0), 12, 15), 0);
  EXPECT_EQ(Red8(set_->Glow(0), 18, 15), 0);

  // Pixels 10 to 14 are set, so one contraction leaves 11 to 13. The painting also clears the
  // expanded mask of the first half.
  PaintSquare(set_->Glow(0), 10, 15);
  GetContractShader()->Run(set_->Glow(0).renderTargetView, set_->Glow(0).shaderResourceView,
                           set_->Glow(1).renderTargetView, set_->Glow(1).shaderResourceView, kSize,
                           kSize);
  EXPECT_EQ(Red8(set_->Glow(0), 11, 11), 255);
  EXPECT_EQ(Red8(set_->Glow(0), 13, 13), 255);
  EXPECT_EQ(Red8(set_->Glow(0), 10, 12), 0);
  EXPECT_EQ(Red8(set_->Glow(0), 14, 12), 0);
  EXPECT_EQ(CurrentPass(), &pass_);
}

// The stencil reference of a glowing object is its id: 1 to 255, handed out in turn, the same
// for the same object within a frame, wrapping from 255 back to 1 (never 0, which the frame
// clears the stencil to). The sign tells selected from highlighted.
TEST_F(SelGlowTest, GlowIdsWrapAfter255Objects) {
  // Describes an interactive pass of its own, because the fixture's pass is set up without a mask.
  RenderPassParams params;
  params.mask = kRenderInteractive;
  params.targetSet = set_.get();
  RenderPass interactive(params);
  RenderPass::Apply(&interactive);
  // Moving to a new frame restarts the ids, so the numbers do not depend on which tests ran
  // earlier.
  GetSelectionGlowInputs().frame += 1;
  std::vector<std::unique_ptr<test::RenderTestObject>> objects;
  // All 257 objects are kept alive together, so no two share an address. That is two more than
  // there are ids, enough to see the wrap and the id after it.
  for (int i = 0; i < 257; ++i) {
    objects.push_back(std::make_unique<test::RenderTestObject>(test::MakeBox3(0, 0, 0, 1, 1, 1)));
    objects.back()->flags = i == 256 ? Object::kHighlighted : Object::kSelected;
  }
  for (int i = 0; i < 257; ++i) {
    uint8_t flags = 0;
    const int id = SelectionGlowId(objects[i].get(), &flags);
    // Index 254 gets 255, index 255 gets 1 again and index 256 gets 2. The last object is only
    // highlighted, so its id comes back as -2 with flag 0x40 instead of 0x80.
    const int expected = i % 255 + 1;
    if (i == 256) {
      EXPECT_EQ(id, -expected);
      EXPECT_EQ(flags, 0x40);
    } else {
      EXPECT_EQ(id, expected) << i;
      EXPECT_EQ(flags, 0x80) << i;
    }
  }
  uint8_t flags = 0;
  EXPECT_EQ(SelectionGlowId(objects[7].get(), &flags), 8) << "the same object keeps its id";
  GetSelectionGlowInputs().frame += 1;
  // Object 7 had id 8, but it is the first to ask in the new frame and so gets 1.
  EXPECT_EQ(SelectionGlowId(objects[7].get(), &flags), 1) << "ids restart each frame";
  // The local pass is about to be destroyed, so the fixture's pass has to become current before
  // the function ends.
  RenderPass::Apply(&pass_);
}

// Mesh shading for the glow test: every mesh a plain opaque mesh.
class PlainShading : public MeshShadingSource {
 public:
  void Describe(const Mesh&, MeshShading* shading) const override {
    shading->colour = {1, 1, 1, 1};
    // Without culling both sides of each face are drawn, so the silhouette does not depend on the
    // winding of the triangles.
    shading->cull = false;
  }
};

// A selected box drawn through the mesh glow entry gets an outline of the selected colour and
// none inside; a highlighted one gets the highlight colour.
class SelGlowMeshTest : public test::ShaderDeviceTest {
 protected:
  void SetUp() override {
    GetRenderInputs().environmentReady = true;
    // The source is registered by address and belongs to the fixture, which is why TearDown sets
    // it back to null.
    SetMeshShadingSource(&shading_);
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, true);
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderInteractive;
    params.targetSet = set_.get();
    pass_ = std::make_unique<RenderPass>(params);
    RenderPass::Apply(pass_.get());
    StartFrame();
  }
  // Blackens the scene, opens a shader frame and restarts the glow ids. Each call must be paired
  // with an EndShaderFrame before the next one.
  void StartFrame() {
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
    BeginShaderFrame();
    GetSelectionGlowInputs().frame += 1;
  }
  void TearDown() override {
    // Closes the frame opened by SetUp or by the last round of a test's loop. The pass is then
    // replaced before it and its targets are released.
    EndShaderFrame();
    SetMeshShadingSource(nullptr);
    RenderPass::Apply(&device().DefaultPass());
    pass_.reset();
    set_.reset();
    GetRenderInputs().environmentReady = false;
  }
  std::array<float, 3> SceneColour(int x, int y) {
    std::vector<std::byte> texel(gpu::ReadBytesPerTexel(gpu::Format::kR16G16B16A16Float));
    EXPECT_TRUE(gpu::ReadPixels(set_->sceneColour.renderTargetView, static_cast<uint32_t>(x),
                                static_cast<uint32_t>(y), 1, 1, texel));
    std::array<float, 3> rgb{};
    for (size_t c = 0; c < 3; ++c) {
      if (texel.size() == 16) {
        std::memcpy(&rgb[c], texel.data() + 4 * c, 4);
      } else {
        uint16_t half;
        std::memcpy(&half, texel.data() + 2 * c, 2);
        rgb[c] = HalfToFloat(half);
      }
    }
    return rgb;
  }
  // The columns of the middle row the glow coloured, as a string of '.', 'o' (outline) and '?'
  // (anything else).
  std::string MiddleRow(const float colour[4]) {
    std::string row;
    for (int x = 0; x < kSize; ++x) {
      const auto rgb = SceneColour(x, kSize / 2);
      bool black = true, outline = true;
      for (size_t c = 0; c < 3; ++c) {
        // Black must match exactly, whereas the outline may differ by up to 0.01 per channel.
        // Anything between, such as a blend of the two or the other glow colour, becomes '?'.
        black = black && rgb[c] == 0.0f;
        outline = outline && std::abs(rgb[c] - colour[c]) < 0.01f;
      }
      row += black ? '.' : outline ? 'o' : '?';
    }
    return row;
  }

  static constexpr int kSize = 64;
  PlainShading shading_;
  std::unique_ptr<RenderTargetSet> set_;
  std::unique_ptr<RenderPass> pass_;
};

TEST_F(SelGlowMeshTest, SelectedAndHighlightedBoxesGetTheirColours) {
  const SelGlowEdgeParms parms = MakeSelGlowEdgeParms(0xFF10A5FFu, 0xFFF5DA9Au);
  struct Case {
    uint32_t flags;
    const float* colour;
  };
  // The third case sets both flags and expects the selected colour, so selection takes precedence
  // over highlighting.
  for (const Case& c :
       {Case{Object::kSelected, parms.colour}, Case{Object::kHighlighted, parms.litColour},
        Case{Object::kSelected | Object::kHighlighted, parms.colour}}) {
    std::unique_ptr<Mesh> box = test::MakeBox({-0.2f, -0.2f, 0.8f}, {0.2f, 0.2f, 1.0f});
    test::RenderTestObject object(test::MakeBox3(-0.2f, -0.2f, 0.8f, 0.2f, 0.2f, 1.0f));
    object.flags = c.flags;
    MeshItem* item = QueueSelGlow(*box, &object, nullptr, nullptr, Matrix());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shaderIndex, 85);
    // An id of 0 would equal the cleared stencil, and the object could not be told from the
    // background.
    EXPECT_NE(item->glowId, 0);
    ASSERT_TRUE(GetSelGlowShader()->IsEnabled());
    GetSelGlowShader()->Draw();
    EXPECT_TRUE(GetShader(85)->Queue().Empty()) << "recycled after the glow";
    // Black far away, an outline on both sides of the box and black inside it.
    const std::string row = MiddleRow(c.colour);
    const size_t first = row.find('o');
    const size_t last = row.rfind('o');
    ASSERT_NE(first, std::string::npos) << row;
    EXPECT_EQ(row.find('?'), std::string::npos) << row;
    // With 64 columns, the outline has to stay within columns 2 to 61, clear of the picture's
    // sides.
    EXPECT_GE(first, 2u) << row;
    EXPECT_LE(last, kSize - 3u) << row;
    // A '.' found after the first 'o' but before the last one lies between the two sides of the
    // outline, so the box was not filled in.
    EXPECT_NE(row.find('.', first), std::string::npos) << "the inside stays clear: " << row;
    EXPECT_LT(row.find('.', first), last) << row;
    // The next case needs a black scene and an empty queue. After the last case the new frame
    // stays open for TearDown to close.
    EndShaderFrame();
    StartFrame();
  }
}

// A plant symbol that glows: the selected value wins over the highlight; its picture's opaque
// part gets the outline. An object that neither is selected nor highlighted queues nothing.
TEST_F(SelGlowMeshTest, PlantSymbolGlows) {
  SymbolSelGlowShader* shader = GetSymbolSelGlowShader();
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetName(), "SymbolSelGlow");
  // The item is made without being queued, so the test owns it and deletes it itself.
  auto* empty = static_cast<SymbolSelGlowItem*>(shader->NewItem());
  EXPECT_TRUE(empty->screenRect.IsEmpty());
  delete empty;
  Matrix quarter;  // the screen quad scaled to the middle quarter of the picture
  quarter.m[0][0] = 0.25f;
  quarter.m[1][1] = 0.25f;
  test::RenderTestObject plain(test::MakeBox3(0, 0, 0, 1, 1, 1));
  // An object with neither flag yields null, so callers cannot count on getting an item back.
  EXPECT_EQ(shader->AddItem(&plain, quarter, {1, 1, 1, 1}, nullptr, PassRect()), nullptr);
  EXPECT_TRUE(shader->Queue().Empty());

  const SelGlowEdgeParms parms = MakeSelGlowEdgeParms(0xFF10A5FFu, 0xFFF5DA9Au);
  struct Case {
    uint32_t flags;
    const float* colour;
    float flagByte;
  };
  for (const Case& c : {Case{Object::kSelected | Object::kHighlighted, parms.colour, 0x80},
                        Case{Object::kHighlighted, parms.litColour, 0x40}}) {
    test::RenderTestObject symbol(test::MakeBox3(0, 0, 0, 1, 1, 1));
    symbol.flags = c.flags;
    SymbolSelGlowItem* item = shader->AddItem(&symbol, quarter, {1, 1, 1, 1}, nullptr, PassRect());
    ASSERT_NE(item, nullptr);
    // The object is the first of its frame, so its id is 1, negative when it is only highlighted.
    // Without the new frame at the end of each round the second case would get -2.
    EXPECT_EQ(item->selectionValue, c.flagByte == 0x80 ? 1 : -1);
    // The flag byte travels as a fraction of 255, as an 8-bit colour channel would hold it: 0x80
    // becomes 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(item->parms.flags, c.flagByte / 255.0f);
    ASSERT_TRUE(GetSelGlowShader()->IsEnabled());
    GetSelGlowShader()->Draw();
    EXPECT_TRUE(shader->Queue().Empty());
    // The quad covers columns 24 to 39: the outline just outside, clear inside and far away.
    const std::string row = MiddleRow(c.colour);
    SCOPED_TRACE(row);
    // Scaling by 0.25 leaves 8 of the 32 columns on each side of the centre. Columns 23 and 40 are
    // the first ones outside the quad, so the outline must start right at its edge.
    EXPECT_EQ(row[23], 'o') << row;
    EXPECT_EQ(row[40], 'o') << row;
    EXPECT_EQ(row[31], '.') << row;
    EXPECT_EQ(row[2], '.') << row;
    EXPECT_EQ(row.find('?'), std::string::npos) << row;
    EndShaderFrame();
    StartFrame();
  }
}

}  // namespace
}  // namespace caldrix
