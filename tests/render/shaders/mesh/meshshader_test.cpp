#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/mesh/facadeshader.h"
#include "render/textures/cubetex.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "mesh/mesh.h"
#include "platform/gpupipeline.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/rendertest.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"
#include "render/testobject.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

using test::MakeBox;

// Shading per mesh, as the materials library would give it.
class TestShading : public MeshShadingSource {
 public:
  void Describe(const Mesh& mesh, MeshShading* shading) const override {
    auto found = table.find(&mesh);
    if (found != table.end()) *shading = found->second;
  }
  std::map<const Mesh*, MeshShading> table;
};

MeshShading MeshShadingOf(float r, float g, float b) {
  MeshShading shading;
  shading.colour = {r, g, b, 1.0f};
  shading.cull = false;
  return shading;
}

Matrix Translation(float x, float y, float z) {
  Matrix m;
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

// Each case makes the shader table afresh: the cases count the items in the mesh shader's
// pool, which keeps whatever an earlier case's frames gave back.
class MeshShaderTest : public test::DeviceTest {
 protected:
  void SetUp() override {
    CreateShaders();
    // The pass block (and its matrices) is built once the environment exists.
    GetRenderInputs().environmentReady = true;
    targets_ = std::make_unique<RenderTargetSet>(64, 64, nullptr, true);
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderInteractive;
    params.targetSet = targets_.get();
    pass_ = std::make_unique<RenderPass>(params);
    RenderPass::Apply(pass_.get());
    SetMeshShadingSource(&shading_);
    StartFrame({0, 0, 0, 1});
  }
  void TearDown() override {
    EndShaderFrame();
    SetMeshShadingSource(nullptr);
    RenderPass::Apply(&device().DefaultPass());
    GetRenderInputs().environmentReady = false;
    pass_.reset();
    targets_.reset();
    ReleaseShaders();
  }

  // Clears the targets, whatever the previous frame's last draw left set, and starts a frame.
  void StartFrame(const std::array<float, 4>& background) {
    targets_->BindGBuffer();
    gpu::ClearRenderTarget(targets_->colour.renderTargetView, background.data());
    gpu::ClearDepthStencil(targets_->depthView, 1.0f, 0);
    BeginShaderFrame();
  }
  void NextFrame(const std::array<float, 4>& background) {
    EndShaderFrame();
    StartFrame(background);
  }

  std::array<uint8_t, 4> Pixel(int x, int y) {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(gpu::ReadPixels(targets_->colour.renderTargetView, x, y, 1, 1,
                                std::as_writable_bytes(std::span(rgba))));
    return rgba;
  }

  // Draws every mesh-family entry in index order, as the frame does.
  void DrawMeshShaders() {
    for (int index : {1, 3, 8, 9, 10, 11, 12, 14, 15, 17, 23}) GetShader(index)->Draw();
  }

  TestShading shading_;
  std::unique_ptr<RenderTargetSet> targets_;
  std::unique_ptr<RenderPass> pass_;
};

using MeshRgba = std::array<uint8_t, 4>;

// Two identical boxes with the same material become one instanced draw of two instances; the
// merged item goes straight back to its pool; both boxes appear.
TEST_F(MeshShaderTest, TwoIdenticalBoxesDrawAsOneInstancedDraw) {
  std::unique_ptr<Mesh> box = MakeBox({-0.1f, -0.1f, 0.3f}, {0.1f, 0.1f, 0.5f});
  shading_.table[box.get()] = MeshShadingOf(1, 1, 1);
  Shader* mesh = GetShader(kShaderMesh);
  ASSERT_NE(
      DrawMesh(*box, nullptr, nullptr, nullptr, Translation(-0.5f, 0, 0), kUnsortedInstanceable),
      nullptr);
  ASSERT_NE(
      DrawMesh(*box, nullptr, nullptr, nullptr, Translation(0.5f, 0, 0), kUnsortedInstanceable),
      nullptr);
  EXPECT_TRUE(mesh->Queue().Empty()) << "bucketed until the instance buffers are built";
  EXPECT_EQ(pass_->instanceBucketCount, 2);

  BuildMeshInstanceBuffers(*pass_);
  EXPECT_EQ(pass_->instanceBucketCount, 0);
  ASSERT_EQ(mesh->Queue().Count(), 1u);
  const MeshItem& head = *static_cast<const MeshItem*>(mesh->Queue().Head());
  EXPECT_EQ(head.instanceCount, 2u);
  EXPECT_EQ(mesh->Pool().Count(), 1u);

  gpu::ResetDrawCounters();
  DrawMeshShaders();
  const gpu::DrawCounters counters = gpu::GetDrawCounters();
  EXPECT_EQ(counters.drawCalls, 1u);
  EXPECT_EQ(counters.instances, 2u);
  EXPECT_EQ(Pixel(16, 32), (MeshRgba{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(48, 32), (MeshRgba{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(32, 32), (MeshRgba{0, 0, 0, 255}));

  EndShaderFrame();
  EXPECT_TRUE(mesh->Queue().Empty());
  EXPECT_EQ(mesh->Pool().Count(), 2u);
}

// On the software device a run of instances of a small mesh (a card's quad) is drawn as copies
// in one plain draw, with the pixels of drawing each alone; a box keeps its instanced draw.
TEST_F(MeshShaderTest, SmallMeshInstancesDrawAsCopiesOnTheSoftwareDevice) {
  if (device().deviceType != kDeviceSoftware) GTEST_SKIP() << "copies are for the software device";
  std::vector<MeshVertex> corners;
  for (const Point3& p : {Point3{-0.1f, -0.1f, 0.4f}, Point3{-0.1f, 0.1f, 0.4f},
                          Point3{0.1f, 0.1f, 0.4f}, Point3{0.1f, -0.1f, 0.4f}})
    corners.push_back({p, {0, 0, -1}, 0.0f, 0.0f});
  std::unique_ptr<Mesh> quad = Mesh::Create(nullptr, {0, 1, 2, 0, 2, 3}, corners);
  shading_.table[quad.get()] = MeshShadingOf(1, 1, 1);
  const float places[] = {-0.5f, 0.0f, 0.5f};
  auto picture = [&] {
    std::vector<std::byte> pixels(64 * 64 * 4);
    EXPECT_TRUE(gpu::ReadPixels(targets_->colour.renderTargetView, 0, 0, 64, 64, pixels));
    return pixels;
  };
  // Each quad alone: single instances are never copied.
  for (const float x : places) {
    DrawMesh(*quad, nullptr, nullptr, nullptr, Translation(x, 0, 0), kUnsortedInstanceable);
    BuildMeshInstanceBuffers(*pass_);
    DrawMeshShaders();
  }
  const std::vector<std::byte> alone = picture();
  NextFrame({0, 0, 0, 1});
  for (const float x : places)
    DrawMesh(*quad, nullptr, nullptr, nullptr, Translation(x, 0, 0), kUnsortedInstanceable);
  BuildMeshInstanceBuffers(*pass_);
  Shader* mesh = GetShader(kShaderMesh);
  ASSERT_EQ(mesh->Queue().Count(), 1u);
  const MeshItem& head = *static_cast<const MeshItem*>(mesh->Queue().Head());
  EXPECT_TRUE(head.replicated);
  EXPECT_EQ(head.instanceCount, 3u);
  gpu::ResetDrawCounters();
  DrawMeshShaders();
  EXPECT_EQ(gpu::GetDrawCounters().instances, 0u) << "no instanced draw";
  EXPECT_EQ(Pixel(32, 32), (MeshRgba{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(24, 32), (MeshRgba{0, 0, 0, 255}));
  EXPECT_TRUE(picture() == alone);
}

// Boxes of three meshes with one material share a bucket: each draw joins the first head of
// its own mesh, new meshes start heads in the order they came, in this frame and the next.
TEST_F(MeshShaderTest, DrawsJoinTheFirstHeadOfTheirMesh) {
  std::vector<std::unique_ptr<Mesh>> boxes;
  for (int i = 0; i < 3; ++i) {
    boxes.push_back(MakeBox({-0.1f, -0.1f, 0.3f}, {0.1f + 0.05f * i, 0.1f, 0.5f}));
    shading_.table[boxes.back().get()] = MeshShadingOf(1, 1, 1);
  }
  for (int frame = 0; frame < 2; ++frame) {
    for (int which : {0, 1, 0, 2, 1, 0})
      DrawMesh(*boxes[static_cast<size_t>(which)], nullptr, nullptr, nullptr,
               Translation(0.1f * which, 0, 0), kUnsortedInstanceable);
    std::vector<const MeshItem*> heads;
    std::vector<int> counts;
    for (MeshItem* bucket : pass_->instanceBuckets) {
      for (MeshItem* head = bucket; head; head = static_cast<MeshItem*>(head->next)) {
        heads.push_back(head);
        int count = 0;
        for (MeshItem* item = head; item; item = item->nextInstance) ++count;
        counts.push_back(count);
      }
    }
    ASSERT_EQ(heads.size(), 3u) << "frame " << frame;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(heads[i]->mesh, boxes[i].get()) << "frame " << frame;
    EXPECT_EQ(counts, (std::vector<int>{3, 2, 1})) << "frame " << frame;
    if (frame == 0) {
      BuildMeshInstanceBuffers(*pass_);
      NextFrame({0, 0, 0, 1});
    } else {
      DiscardMeshInstanceBuckets(*pass_);
    }
  }
}

// A pass that ends without drawing gives its bucketed items back.
TEST_F(MeshShaderTest, DiscardedBucketsReturnTheirItems) {
  std::unique_ptr<Mesh> box = MakeBox({-0.1f, -0.1f, 0.3f}, {0.1f, 0.1f, 0.5f});
  for (int i = 0; i < 3; ++i)
    DrawMesh(*box, nullptr, nullptr, nullptr, Translation(0.1f * i, 0, 0), kUnsortedInstanceable);
  DiscardMeshInstanceBuckets(*pass_);
  EXPECT_EQ(pass_->instanceBucketCount, 0);
  for (MeshItem* bucket : pass_->instanceBuckets) EXPECT_EQ(bucket, nullptr);
  EXPECT_TRUE(GetShader(kShaderMesh)->Queue().Empty());
  EXPECT_GE(GetShader(kShaderMesh)->Pool().Count(), 3u);
}

// Different materials, a transparent sort depth or a different mesh keep draws apart.
TEST_F(MeshShaderTest, DrawsThatDifferDoNotMerge) {
  std::unique_ptr<Mesh> box = MakeBox({-0.1f, -0.1f, 0.3f}, {0.1f, 0.1f, 0.5f});
  std::unique_ptr<Mesh> other = MakeBox({-0.1f, -0.1f, 0.3f}, {0.1f, 0.1f, 0.5f});
  std::unique_ptr<Mesh> red = MakeBox({-0.1f, -0.1f, 0.3f}, {0.1f, 0.1f, 0.5f});
  shading_.table[box.get()] = MeshShadingOf(1, 1, 1);
  shading_.table[other.get()] = MeshShadingOf(1, 1, 1);
  shading_.table[red.get()] = MeshShadingOf(1, 0, 0);
  DrawMesh(*box, nullptr, nullptr, nullptr, Translation(-0.5f, 0, 0), kUnsortedInstanceable);
  DrawMesh(*other, nullptr, nullptr, nullptr, Translation(0.5f, 0, 0), kUnsortedInstanceable);
  DrawMesh(*box, nullptr, nullptr, nullptr, Translation(0, 0.5f, 0), 100.0f);  // sorted
  BuildMeshInstanceBuffers(*pass_);
  EXPECT_EQ(GetShader(kShaderMesh)->Queue().Count(), 3u);
  gpu::ResetDrawCounters();
  DrawMeshShaders();
  EXPECT_EQ(gpu::GetDrawCounters().drawCalls, 3u);
  EXPECT_EQ(gpu::GetDrawCounters().instances, 3u);
}

// Which pairs of items may share an instanced draw: the depth programs ignore textures and
// texture transforms; the others do not.
TEST_F(MeshShaderTest, InstanceCompatibility) {
  std::unique_ptr<Mesh> box = MakeBox({0, 0, 0}, {1, 1, 1});
  auto item = [&](int shader, const MeshShading& shading, float depth) {
    shading_.table[box.get()] = shading;
    auto made = std::make_unique<MeshItem>();
    MeshDrawRequest request;
    request.shader = shader;
    request.mesh = box.get();
    request.sortDepth = depth;
    made->Setup(request);
    return made;
  };
  MeshShading plain = MeshShadingOf(1, 1, 1);
  MeshShading moved = plain;
  moved.uvRows[0].z = 0.5f;
  MeshShading culled = plain;
  culled.cull = true;
  struct Case {
    const char* what;
    int shaderA, shaderB;
    MeshShading a, b;
    float depthB;
    bool merges;
  };
  const Case cases[] = {
      {"identical", 8, 8, plain, plain, kUnsortedInstanceable, true},
      {"texture transform differs", 8, 8, plain, moved, kUnsortedInstanceable, false},
      {"texture transform differs, depth program", 75, 75, plain, moved, kUnsortedInstanceable,
       true},
      {"other shader", 8, 9, plain, plain, kUnsortedInstanceable, false},
      {"other sort depth", 8, 8, plain, plain, 5.0f, false},
      {"other cull", 8, 8, plain, culled, kUnsortedInstanceable, false},
      {"other colour", 8, 8, plain, MeshShadingOf(1, 0, 0), kUnsortedInstanceable, false},
  };
  for (const Case& c : cases) {
    auto a = item(c.shaderA, c.a, kUnsortedInstanceable);
    auto b = item(c.shaderB, c.b, c.depthB);
    EXPECT_EQ(a->CanInstanceWith(*b), c.merges) << c.what;
  }
  float nan[8] = {std::nanf(""), 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(UVTransformEquals(nan, nan));
}

// An accent host writes stencil 2; the accent program then draws only over its pixels, not
// over an ordinary mesh beside it, although the accent quad covers both. The frame comes after
// another whose last draw left stencil or colour writes off: its clears still take effect.
TEST_F(MeshShaderTest, AccentDrawsOnlyOverItsHostFrameAfterFrame) {
  std::unique_ptr<Mesh> host = MakeBox({-0.9f, -0.9f, 0.5f}, {-0.1f, 0.9f, 0.6f});
  std::unique_ptr<Mesh> plain = MakeBox({0.1f, -0.9f, 0.5f}, {0.9f, 0.9f, 0.6f});
  std::unique_ptr<Mesh> accent = MakeBox({-1.0f, -1.0f, 0.2f}, {1.0f, 1.0f, 0.3f});
  std::unique_ptr<Mesh> wideHost = MakeBox({-1.0f, -1.0f, 0.5f}, {1.0f, 1.0f, 0.6f});
  std::unique_ptr<Mesh> blocker = MakeBox({-1.0f, -1.0f, 0.7f}, {1.0f, 1.0f, 0.8f});
  MeshShading hostShading = MeshShadingOf(0, 1, 0);
  hostShading.accentHost = true;
  shading_.table[host.get()] = hostShading;
  shading_.table[wideHost.get()] = hostShading;
  shading_.table[plain.get()] = MeshShadingOf(0, 0, 1);
  MeshShading accentShading = MeshShadingOf(1, 0, 0);
  accentShading.renderGroup = kShaderMeshAccent;
  shading_.table[accent.get()] = accentShading;
  MeshShading blockerShading = MeshShadingOf(1, 1, 1);
  blockerShading.renderGroup = 1;  // the terrain blocker writes no colour
  shading_.table[blocker.get()] = blockerShading;

  const Matrix identity;
  auto draw = [&](std::span<const Mesh* const> meshes) {
    for (const Mesh* mesh : meshes)
      ASSERT_NE(DrawMesh(*mesh, nullptr, nullptr, nullptr, identity, kUnsortedInstanceable),
                nullptr);
    BuildMeshInstanceBuffers(*pass_);
    DrawMeshShaders();
  };
  struct Previous {
    const char* what;
    std::vector<const Mesh*> meshes;  // its last draw sets the masks the clears meet
    std::array<float, 4> background;
    MeshRgba shows;  // everywhere
  };
  const Previous previous[] = {
      {"accent over a host filling the view",
       {wideHost.get(), accent.get()},
       {0, 0, 0, 1},
       {255, 0, 0, 255}},
      {"a colour-less blocker", {blocker.get()}, {0, 1, 1, 1}, {0, 255, 255, 255}},
  };
  for (const Previous& frame : previous) {
    SCOPED_TRACE(frame.what);
    NextFrame(frame.background);
    draw(frame.meshes);
    EXPECT_EQ(Pixel(32, 32), frame.shows);

    NextFrame({0, 0, 0, 1});
    MeshItem* accentItem =
        DrawMesh(*accent, nullptr, nullptr, nullptr, identity, kUnsortedInstanceable);
    ASSERT_NE(accentItem, nullptr);
    EXPECT_EQ(accentItem->shaderIndex, kShaderMeshAccent);
    const Mesh* const meshes[] = {host.get(), plain.get()};
    draw(meshes);
    EXPECT_EQ(Pixel(16, 32), (MeshRgba{255, 0, 0, 255})) << "accent over the host";
    EXPECT_EQ(Pixel(48, 32), (MeshRgba{0, 0, 255, 255})) << "no accent over a plain mesh";
    EXPECT_EQ(Pixel(32, 1), (MeshRgba{0, 0, 0, 255})) << "no accent over nothing";
  }
}

// Consecutive items with the same constants skip the upload; different textures still rebind.
TEST_F(MeshShaderTest, SameMaterialSkipsTheUploadButNotTheTextures) {
  auto texture = [] {
    gpu::TextureDesc desc;
    desc.format = gpu::Format::kR8G8B8A8Unorm;
    constexpr uint32_t kSide = 16;
  desc.width = desc.height = kSide;
    desc.bindings = gpu::kBindShaderResource;
    auto holder = std::make_shared<std::pair<gpu::Texture, gpu::View>>();
    holder->first = gpu::CreateTexture(desc);
    holder->second = gpu::View::Create(holder->first, gpu::ViewKind::kShaderResource, desc.format);
    return TextureRef(holder, &holder->second);
  };
  std::unique_ptr<Mesh> a = MakeBox({-0.1f, -0.1f, 0.3f}, {0.1f, 0.1f, 0.5f});
  std::unique_ptr<Mesh> b = MakeBox({-0.1f, -0.1f, 0.3f}, {0.1f, 0.1f, 0.5f});
  std::unique_ptr<Mesh> c = MakeBox({-0.1f, -0.1f, 0.3f}, {0.1f, 0.1f, 0.5f});
  MeshShading first = MeshShadingOf(1, 1, 1);
  first.textures[0] = texture();
  MeshShading second = first;
  second.textures[0] = texture();
  shading_.table[a.get()] = first;
  shading_.table[b.get()] = second;
  shading_.table[c.get()] = second;
  for (const Mesh* mesh : {a.get(), b.get(), c.get()})
    DrawMesh(*mesh, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
  BuildMeshInstanceBuffers(*pass_);
  auto* shader = static_cast<MeshShaderBase*>(GetShader(kShaderMesh));
  const uint64_t uploads = shader->constantUploads;
  const uint64_t rebinds = shader->textureRebinds;
  shader->Draw();
  EXPECT_EQ(shader->constantUploads - uploads, 1u);
  EXPECT_EQ(shader->textureRebinds - rebinds, 2u) << "b differs from a; c binds what b bound";
}

// With the wireframe overlay every item is drawn a second time.
TEST_F(MeshShaderTest, WireframeDrawsEveryItemTwice) {
  std::unique_ptr<Mesh> box = MakeBox({-0.1f, -0.1f, 0.3f}, {0.1f, 0.1f, 0.5f});
  shading_.table[box.get()] = MeshShadingOf(1, 1, 1);
  DrawMesh(*box, nullptr, nullptr, nullptr, Translation(-0.5f, 0, 0), kUnsortedInstanceable);
  DrawMesh(*box, nullptr, nullptr, nullptr, Translation(0.5f, 0, 0), 50.0f);
  BuildMeshInstanceBuffers(*pass_);
  GetMeshDrawSettings().wireframe = true;
  gpu::ResetDrawCounters();
  DrawMeshShaders();
  GetMeshDrawSettings().wireframe = false;
  EXPECT_EQ(gpu::GetDrawCounters().drawCalls, 4u);
}

// The item's flag byte from its object: 0x20 unless both the snow-receiving capability and
// option are set, 0x02 unless both the shadow-receiving capability and option are set, 0x08
// while the device draws subdued; a selected object's item gets the glow bit and is never
// merged.
TEST_F(MeshShaderTest, FlagByteFromTheObject) {
  std::unique_ptr<Mesh> box = MakeBox({0, 0, 0}, {1, 1, 1});
  test::RenderTestObject object(test::MakeBox3(0, 0, 0, 1, 1, 1));
  struct Case {
    const char* what;
    uint32_t flags, advFlags;
    int dim;
    uint8_t expected;
    bool instanceable;
  };
  const Case cases[] = {
      {"receives shadows and snow", 0x200002, 0x202, 0, 0x00, true},
      {"neither", 0, 0, 0, 0x22, true},
      {"snow option off", 0x200002, 0x002, 0, 0x20, true},
      {"subdued", 0x200002, 0x202, 1, 0x08, true},
      {"selected", 0x200003, 0x202, 0, 0x80, false},
  };
  for (const Case& c : cases) {
    object.flags = c.flags;
    object.advFlags = c.advFlags;
    device().dimDepth = c.dim;
    MeshItem item;
    MeshDrawRequest request;
    request.mesh = box.get();
    request.object = &object;
    item.Setup(request);
    device().dimDepth = 0;
    EXPECT_EQ(item.flagByte, c.expected) << c.what;
    EXPECT_EQ(item.instanceable, c.instanceable) << c.what;
    EXPECT_FLOAT_EQ(item.record.info[0], c.expected / 255.0f) << c.what;
    EXPECT_EQ(item.glowId != 0, !c.instanceable) << c.what;
  }
}

TEST_F(MeshShaderTest, SelectionGlowShaderPerRenderGroup) {
  struct Case {
    int group, shader;
  };
  for (const Case& c : {Case{8, 85}, Case{9, 85}, Case{125, 85}, Case{15, 86}, Case{18, 87},
                        Case{26, 87}, Case{23, 88}, Case{128, 88}, Case{29, 89}, Case{24, 90},
                        Case{11, -1}, Case{10, -1}, Case{0, -1}})
    EXPECT_EQ(SelGlowShaderForGroup(c.group), c.shader) << c.group;
  std::unique_ptr<Mesh> box = MakeBox({0, 0, 0}, {1, 1, 1});
  MeshShading decal = MeshShadingOf(1, 1, 1);
  decal.renderGroup = 11;
  shading_.table[box.get()] = decal;
  EXPECT_EQ(QueueSelGlow(*box, nullptr, nullptr, nullptr, Matrix()), nullptr);
  EXPECT_EQ(pass_->instanceBucketCount, 0);
}

// A mirrored world matrix with culling on culls front faces instead.
TEST_F(MeshShaderTest, CullKinds) {
  std::unique_ptr<Mesh> box = MakeBox({0, 0, 0}, {1, 1, 1});
  struct Case {
    bool cull;
    float scaleX;
    int kind;
  };
  for (const Case& c : {Case{false, 1, kCullNone}, Case{true, 1, kCullBack},
                        Case{true, -1, kCullFront}, Case{false, -1, kCullNone}}) {
    MeshShading shading = MeshShadingOf(1, 1, 1);
    shading.cull = c.cull;
    shading_.table[box.get()] = shading;
    MeshItem item;
    MeshDrawRequest request;
    request.mesh = box.get();
    request.world.m[0][0] = c.scaleX;
    item.Setup(request);
    EXPECT_EQ(item.cullKind, c.kind);
    EXPECT_EQ(item.record.info[1], c.cull ? 0.0f : 1.0f);
    EXPECT_EQ(item.flagByte, 0x20) << "no object";
  }
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// Every object is set into a wall whose room is five world units to one room unit, the
// opening's plane (z = 0.4) halfway between the room's front and its centre.
// A window's blind (render group 14) is drawn from its top, its least V, down to the V its
// shader parameter gives: all of it at its greatest V, its upper half at the middle one.
TEST_F(MeshShaderTest, ACoveringIsDrawnDownToItsShaderParameter) {
  std::unique_ptr<Mesh> box = MakeBox({-0.2f, -0.2f, 0.4f}, {0.2f, 0.2f, 0.41f});
  std::vector<MeshVertex> vertices = box->Geometry().vertices;
  for (MeshVertex& vertex : vertices) vertex.v = (0.2f - vertex.position.y) / 0.4f;
  const std::vector<int32_t> indices(box->Geometry().indices.begin(),
                                     box->Geometry().indices.end());
  std::unique_ptr<Mesh> blind = Mesh::Create(nullptr, indices, vertices);
  for (const float drawnTo : {1.0f, 0.5f}) {
    SCOPED_TRACE(drawnTo);
    MeshShading shading = MeshShadingOf(1, 1, 1);
    shading.renderGroup = kShaderCovering;
    shading.shaderParm = drawnTo;
    shading_.table[blind.get()] = shading;
    ASSERT_NE(DrawMesh(*blind, nullptr, nullptr, nullptr, Matrix::Identity, kUnsortedInstanceable),
              nullptr);
    BuildMeshInstanceBuffers(*pass_);
    DrawMeshShaders();
    EXPECT_EQ(Pixel(32, 28), (MeshRgba{255, 255, 255, 255})) << "the upper half";
    const MeshRgba lower = drawnTo > 0.75f ? MeshRgba{255, 255, 255, 255} : MeshRgba{0, 0, 0, 255};
    EXPECT_EQ(Pixel(32, 36), lower) << "the lower half";
    NextFrame({0, 0, 0, 1});
  }
}

class TestFacades : public FacadeSource {
 public:
  bool Describe(Object&, FacadeLook* look) const override {
    look->mapping = Matrix::Identity;
    look->mapping.TranslateXYZ(0.0f, 0.0f, -0.4f);
    look->mapping.ScaleXYZ(5.0f, 5.0f, 5.0f);
    look->mapping.TranslateXYZ(0.0f, 0.0f, -0.5f);
    look->picture = picture;
    return true;
  }
  TextureRef picture;
};

// A cube whose six faces have six colours (+X, -X, +Y, -Y, +Z, -Z); big enough that a face's
// middle is not filtered with its neighbours.
constexpr MeshRgba kRoomFaces[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                    {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}};

TextureRef MakeRoomCube() {
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kR8G8B8A8Unorm;
  constexpr uint32_t kSide = 16;
  desc.width = desc.height = kSide;
  desc.bindings = gpu::kBindShaderResource;
  desc.arraySize = 6;
  desc.cube = true;
  gpu::Texture cube = gpu::CreateTexture(desc);
  for (uint32_t face = 0; face < 6; ++face) {
    const std::vector<MeshRgba> texels(kSide * kSide, kRoomFaces[face]);
    gpu::WriteLevel(cube, 0, face, std::as_bytes(std::span(texels)));
  }
  return std::make_shared<gpu::View>(
      gpu::View::Create(cube, gpu::ViewKind::kShaderResource, desc.format));
}

// An opening facing the eye shows the room's back wall straight ahead and its side walls near
// its edges, wherever it stands in the picture.
TEST_F(MeshShaderTest, FacadeOpeningShowsTheRoomBehindIt) {
  TestFacades facades;
  facades.picture = MakeRoomCube();
  SetFacadeSource(&facades);
  test::RenderTestObject window(test::MakeBox3(-0.2f, -0.2f, 0.4f, 0.2f, 0.2f, 0.4f));
  std::unique_ptr<Mesh> opening = MakeBox({-0.2f, -0.2f, 0.4f}, {0.2f, 0.2f, 0.41f});
  MeshShading shading = MeshShadingOf(1, 1, 1);
  shading.renderGroup = kShaderFacade;
  shading_.table[opening.get()] = shading;
  ASSERT_NE(DrawMesh(*opening, &window, nullptr, nullptr, Matrix::Identity, kUnsortedInstanceable),
            nullptr);
  // Each opening has its own room: it is never merged into an instanced draw.
  EXPECT_EQ(pass_->instanceBucketCount, 0);
  GetShader(kShaderFacade)->Draw();
  SetFacadeSource(nullptr);
  EXPECT_EQ(Pixel(32, 32), kRoomFaces[4]) << "the back wall";
  EXPECT_EQ(Pixel(37, 32), kRoomFaces[0]) << "the right wall";
  EXPECT_EQ(Pixel(27, 32), kRoomFaces[1]) << "the left wall";
  EXPECT_EQ(Pixel(8, 32), (MeshRgba{0, 0, 0, 255})) << "beside the opening";
}

// The library's room picture (block compressed, with its mip levels) shows through an opening.
TEST_F(MeshShaderTest, FacadeOpeningShowsTheLibraryRoom) {
  std::string path = CALDRIX_SOURCE_DIR;
  path += "/data/building/window/facade/Bathroom1.dds";
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CubeTexture room("room", 0);
  ASSERT_TRUE(room.LoadFromMemory(bytes));
  ASSERT_TRUE(room.CreateView());
  TestFacades facades;
  facades.picture = room.view;
  SetFacadeSource(&facades);
  test::RenderTestObject window(test::MakeBox3(-0.2f, -0.2f, 0.4f, 0.2f, 0.2f, 0.4f));
  std::unique_ptr<Mesh> opening = MakeBox({-0.2f, -0.2f, 0.4f}, {0.2f, 0.2f, 0.41f});
  MeshShading shading = MeshShadingOf(1, 1, 1);
  shading.renderGroup = kShaderFacade;
  shading_.table[opening.get()] = shading;
  DrawMesh(*opening, &window, nullptr, nullptr, Matrix::Identity, kUnsortedInstanceable);
  GetShader(kShaderFacade)->Draw();
  SetFacadeSource(nullptr);
  const MeshRgba centre = Pixel(32, 32);
  std::printf("room centre %d %d %d\n", centre[0], centre[1], centre[2]);
  EXPECT_GT(centre[0] + centre[1] + centre[2], 60);
}

}  // namespace
}  // namespace caldrix
