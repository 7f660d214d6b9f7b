#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "mesh/mesh.h"
#include "objects/resourceregistries.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/gpu.h"
#include "platform/image.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/framerender.h"
#include "render/probemgr.h"
#include "render/renderinputs.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/sky/skyshaders.h"
#include "render/subpasses.h"
#include "render/testobject.h"
#include "render/textures/texture.h"

namespace caldrix::test {

// Every mesh in one grey, with the material values `pbr` (metallic, smoothness, emission).
class GreyShading : public MeshShadingSource {
 public:
  void Describe(const Mesh&, MeshShading* shading) const override {
    shading->colour = {0.6f, 0.6f, 0.6f, 1.0f};
    shading->cull = false;
    for (int i = 0; i < 3; ++i) shading->pbr[i] = pbr[i];
  }
  float pbr[3] = {0.0f, 0.4f, 0.0f};
};

// Queues the meshes it holds.
class MeshListItems : public RenderItems {
 public:
  void Queue() override {
    for (const Mesh* mesh : meshes)
      DrawMesh(*mesh, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
  }
  std::vector<const Mesh*> meshes;
};

// The design's shadow casters as the sun's cascades ask for them: one object per mesh, each
// widening the depth range by its box in light space.
class MeshCasterScene : public SubPassScene {
 public:
  void Add(const Mesh& mesh) { casters_.push_back(std::make_unique<Caster>(mesh)); }
  void QueryShadowCasters(std::vector<Object*>& casters, const Matrix& lightView, const Box3&,
                          float& zMin, float& zMax, bool) override {
    for (const std::unique_ptr<Caster>& caster : casters_) {
      Box3 box = caster->GetBox3();
      box.Transform(lightView);
      zMin = std::min(zMin, box.minZ);
      zMax = std::max(zMax, box.maxZ);
      casters.push_back(caster.get());
    }
  }
  void QueueSnowDepth() override {}
  bool RebuiltInLastUpdate() override { return false; }

 private:
  class Caster : public RenderTestObject {
   public:
    explicit Caster(const Mesh& mesh) : RenderTestObject(mesh.Bounds()), mesh_(mesh) {}
    void Draw() override {
      RenderTestObject::Draw();
      DrawMesh(mesh_, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
    }

   private:
    const Mesh& mesh_;
  };
  std::vector<std::unique_ptr<Caster>> casters_;
};

// Geometry made from bytes in the test.
class BytesGeom : public RenderGeom {
 public:
  BytesGeom(const void* vertices, size_t vertexBytes, uint32_t stride,
            const std::vector<uint32_t>& indices) {
    vertexStride = stride;
    vertexCount = static_cast<int>(vertexBytes / stride);
    vertexBuffer = MakeImmutable(vertices, vertexBytes, __LINE__);
    indexCount = static_cast<int>(indices.size());
    indexBuffer = MakeImmutable(indices.data(), indices.size() * 4, __LINE__);
  }
};

// A 4 x 4 texture of one colour (low byte red) with its shader view.
struct SolidTexture {
  explicit SolidTexture(uint32_t rgba) {
    EXPECT_EQ(CreateTextureWithViews(platform::gpu::Format::kR8G8B8A8Unorm, 4, 4, &texture, nullptr,
                                     &view, nullptr, false, 0, nullptr, 0, 0),
              platform::gpu::Status::kOk);
    std::vector<uint32_t> texels(16, rgba);
    EXPECT_TRUE(platform::gpu::WritePixels(texture, 0, 0, 4, 4, std::as_bytes(std::span(texels))));
  }
  platform::gpu::Texture texture;
  platform::gpu::View view;
};

// A sky of one tint over a sphere around the origin, with a moon picture for every style but 0.
class TestSky : public SkySource {
 public:
  TestSky() : white_(0xFFFFFFFFu), moon_(0xFFE0E0E0u) {
    std::vector<GpuMeshVertex> vertices;
    std::vector<uint32_t> indices;
    BuildDomeSphere(20000.0f, 16, 32, vertices, indices);
    dome_ = std::make_unique<BytesGeom>(vertices.data(), vertices.size() * sizeof(GpuMeshVertex),
                                        36, indices);
  }
  float GetDomeState(const std::string&, float, SkyDomeState* state) override {
    state->textures = {&white_.view, &white_.view, nullptr, nullptr};
    state->colours = {0x00C08050u, 0x00C08050u};
    return 0.0f;
  }
  const platform::gpu::View* GetMoonTexture(int style) override {
    return style >= 1 && style <= 6 ? &moon_.view : nullptr;
  }
  const RenderGeom* GetDomeGeometry() override { return dome_.get(); }
  float GetDomeScale() override { return 1.0f; }

 private:
  SolidTexture white_;
  SolidTexture moon_;
  std::unique_ptr<BytesGeom> dome_;
};

// The sun's angles of the design's default sun path at `hour`, as the view sets a pass's.
inline RenderPassOptions SunOptions(float hour) {
  Settings settings;
  float angle = 0.0f;
  float heading = 0.0f;
  settings.GetSunPathHour(hour, false, angle, heading);
  RenderPassOptions options;
  options.hourOfDay = hour;
  options.sunAngleX = angle;
  options.sunAngleY = heading;
  return options;
}

// A 256 x 256 headless frame of a grey box on a grey ground under the sun, drawn as a view
// draws it: the frame queues the meshes and the sun's cascades find them as the scene's
// shadow casters.
class LightSceneTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 256;

  // The default textures (white, the BRDF table) come from the program's data library.
  static void SetUpTestSuite() {
    GetRenderInputs() = RenderInputs();
    GetRenderInputs().environmentReady = true;
    device_ = new RenderDevice();
    device_->Create(nullptr, 64, 64);
    files_ = new SuperFileMgr();
    SetSuperFileMgr(files_);
    registries_ = new ResourceRegistries();
    SetResourceRegistries(registries_);
    CreateShaders();
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    ReleaseDefaultTextures();
    SetResourceRegistries(nullptr);
    delete registries_;
    SetSuperFileMgr(nullptr);
    delete files_;
    delete device_;
    device_ = nullptr;
    GetRenderInputs() = RenderInputs();
  }

  void SetUp() override {
    SetMeshShadingSource(&shading_);
    ASSERT_EQ(CreateTextureWithViews(platform::gpu::Format::kR8G8B8A8Unorm, kSize, kSize, &output_,
                                     &outputView_, &outputRead_, nullptr, false, 0, nullptr, 0, 0),
              platform::gpu::Status::kOk);
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, &outputView_, false);
    ground_ = MakeBox({-3000, -20, -3000}, {3000, 0, 3000});
    box_ = MakeBox({-50, 0, -50}, {50, 100, 50});
    items_.meshes = {ground_.get(), box_.get()};
    casters_.Add(*ground_);
    casters_.Add(*box_);
    SetSubPassScene(&casters_);
    SetFrameQueue([this] { items_.Queue(); });
    // A design just opened: the first frame renders every cascade and captures the probes.
    device().cascadeEye.x = 9999999.0f;
    ReleaseEnvironmentProbes();
    GetLightingInputs() = LightingInputs();
    GetSkyInputs() = SkyInputs();
  }
  void TearDown() override {
    RenderPass::Apply(&device_->DefaultPass());
    SetFrameQueue(nullptr);
    SetSubPassScene(nullptr);
    SetMeshShadingSource(nullptr);
    GetSkyInputs() = SkyInputs();
    GetLightingInputs() = LightingInputs();
  }

  static RenderDevice& device() { return *device_; }

  // The suite on the software device taken for one of the Direct3D 11 class: the programs of
  // that class (grass, the global illumination) are made too.
  static void SetUpFullDeviceSuite() {
    SetUpTestSuite();
    device().deviceType = kDeviceDx11Class;
    CreateShaders();
  }
  static void TearDownFullDeviceSuite() {
    device().deviceType = kDeviceSoftware;
    TearDownTestSuite();
  }

  // The camera pass: from `eye` towards `target`, 60 degrees, the sun of `options`; an
  // interactive pass unless `mask` says otherwise.
  void SetCamera(Point3 eye, Point3 target, const RenderPassOptions& options,
                 uint32_t mask = kRenderInteractive) {
    options_ = options;
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = mask;
    params.targetSet = set_.get();
    params.camera.view.SetLookAt(eye, target, {0, 1, 0});
    params.camera.world = params.camera.view;
    params.camera.world.Invert();
    params.projection.SetPerspective(1.0471976f, 1.0f, 10.0f, 48000.0f);
    params.fieldOfView = 1.0471976f;
    params.options = &options_;
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
  }

  // The plan pass: straight down over `centre` from `eyeHeight`, `halfWidth` units each way
  // (z up the picture).
  void SetPlanCamera(Point3 centre, float halfWidth, float eyeHeight = 5000.0f) {
    RenderPassParams params;
    params.kind = kPassPlan;
    params.mask = kRenderInteractive;
    params.targetSet = set_.get();
    params.camera.view.SetLookAt({centre.x, eyeHeight, centre.z}, {centre.x, 0, centre.z},
                                 {0, 0, 1});
    params.camera.world = params.camera.view;
    params.camera.world.Invert();
    Matrix projection;
    projection.m[0][0] = 1.0f / halfWidth;
    projection.m[1][1] = 1.0f / halfWidth;
    projection.m[2][2] = 1.0f / (10000.0f - 10.0f);
    projection.m[3][2] = 10.0f / (10.0f - 10000.0f);
    params.projection = projection;
    params.nearPlane = 10.0f;
    params.farPlane = 10000.0f;
    params.options = &options_;
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
  }

  Point3 TowardsSun() const {
    const float* d = pass_.constants.sunDirection;
    return {d[0], d[1], d[2]};
  }

  // One frame of the camera pass into the 8-bit output: the meshes through the frame queue,
  // or nothing visible (the meshes still cast their shadows).
  void RenderFrame(bool withMeshes = true) {
    RenderPass::Apply(&pass_);
    MeshListItems none;
    ASSERT_TRUE(device().RenderFrame(withMeshes ? nullptr : &none, 0xFF000000u, nullptr));
  }

  std::array<int, 4> Pixel(int x, int y) {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(platform::gpu::ReadPixels(outputRead_, static_cast<uint32_t>(x),
                                          static_cast<uint32_t>(y), 1, 1,
                                          std::as_writable_bytes(std::span(rgba))));
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  // The whole output picture, opaque.
  platform::Image Picture() {
    std::vector<uint8_t> bytes(static_cast<size_t>(kSize) * kSize * 4);
    EXPECT_TRUE(platform::gpu::ReadPixels(outputRead_, 0, 0, kSize, kSize,
                                          std::as_writable_bytes(std::span(bytes))));
    platform::Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const uint8_t* p = &bytes[(static_cast<size_t>(y) * kSize + x) * 4];
        image.SetPixel(x, y, {p[0], p[1], p[2], 255});
      }
    }
    return image;
  }

  // The pixel a world point projects to in the camera pass.
  std::array<int, 2> Project(Point3 world) const {
    Point3 ndc;
    pass_.viewProjection.TransformCoord(ndc, world);
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize),
            static_cast<int>((0.5f - ndc.y * 0.5f) * kSize)};
  }
  int Brightness(Point3 world) {
    const auto [x, y] = Project(world);
    const std::array<int, 4> rgba = Pixel(x, y);
    return rgba[0] + rgba[1] + rgba[2];
  }

  static constexpr std::array<float, 4> kClear = {0.0f, 0.0f, 0.0f, 1.0f};
  GreyShading shading_;
  platform::gpu::Texture output_;
  platform::gpu::View outputView_;
  platform::gpu::View outputRead_;
  std::unique_ptr<RenderTargetSet> set_;
  std::unique_ptr<Mesh> ground_;
  std::unique_ptr<Mesh> box_;
  MeshListItems items_;
  MeshCasterScene casters_;
  RenderPassOptions options_;
  RenderPass pass_;

 private:
  static inline RenderDevice* device_ = nullptr;
  static inline SuperFileMgr* files_ = nullptr;
  static inline ResourceRegistries* registries_ = nullptr;
};

}  // namespace caldrix::test
