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
#include "render/device.h"
#include "render/framerender.h"
#include "render/geom.h"
#include "render/meshdraw.h"
#include "render/meshshader.h"
#include "render/renderinputs.h"
#include "render/renderpass.h"
#include "render/rendertarget.h"
#include "render/shadertable.h"
#include "render/skyshaders.h"
#include "render/sunlight.h"
#include "render/texture.h"
#include "render/textureviews.h"

namespace caldrix::test {

// An axis-aligned box from `lo` to `hi`, 24 vertices, 12 triangles.
inline std::unique_ptr<Mesh> MakeBoxMesh(Point3 lo, Point3 hi) {
  std::vector<MeshVertex> vertices;
  std::vector<int32_t> indices;
  auto face = [&](Point3 a, Point3 b, Point3 c, Point3 d, Point3 n) {
    const int32_t base = static_cast<int32_t>(vertices.size());
    for (const Point3& p : {a, b, c, d}) vertices.push_back({p, n, 0.0f, 0.0f});
    for (int32_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  };
  const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  face({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {0, 0, -1});
  face({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {0, 0, 1});
  face({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {-1, 0, 0});
  face({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
  face({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {0, 1, 0});
  face({x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {0, -1, 0});
  return Mesh::Create(nullptr, indices, vertices);
}

// Every mesh in one grey.
class GreyShading : public MeshShadingSource {
 public:
  void Describe(const Mesh&, MeshShading* shading) const override {
    shading->colour = {0.6f, 0.6f, 0.6f, 1.0f};
    shading->cull = false;
  }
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
    constexpr int kRings = 16;
    constexpr int kSegments = 32;
    constexpr float kRadius = 20000.0f;
    for (int ring = 0; ring <= kRings; ++ring) {
      const float pitch = 3.14159265f * (static_cast<float>(ring) / kRings - 0.5f);
      for (int segment = 0; segment <= kSegments; ++segment) {
        const float yaw = 6.2831853f * static_cast<float>(segment) / kSegments;
        GpuMeshVertex v;
        v.nx = std::cos(pitch) * std::cos(yaw);
        v.ny = std::sin(pitch);
        v.nz = std::cos(pitch) * std::sin(yaw);
        v.x = v.nx * kRadius;
        v.y = v.ny * kRadius;
        v.z = v.nz * kRadius;
        v.u = static_cast<float>(segment) / kSegments;
        v.v = static_cast<float>(ring) / kRings;
        vertices.push_back(v);
      }
    }
    for (int ring = 0; ring < kRings; ++ring)
      for (int segment = 0; segment < kSegments; ++segment) {
        const uint32_t a = static_cast<uint32_t>(ring * (kSegments + 1) + segment);
        const uint32_t b = a + kSegments + 1;
        for (uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) indices.push_back(i);
      }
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

inline Matrix Orthographic(float width, float height, float nearZ, float farZ) {
  Matrix m;
  m.m[0][0] = 2.0f / width;
  m.m[1][1] = 2.0f / height;
  m.m[2][2] = 1.0f / (farZ - nearZ);
  m.m[3][2] = -nearZ / (farZ - nearZ);
  return m;
}

// A 256 x 256 headless frame of a grey box on a grey ground under the sun, with the sun's
// depth map rendered from the sun and handed to the shadow-mask shader as all four cascades.
class LightSceneTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 256;
  static constexpr int kMapSize = 1024;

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
    mapSet_ = std::make_unique<RenderTargetSet>(kMapSize, kMapSize, nullptr, false);
    ground_ = MakeBoxMesh({-3000, -20, -3000}, {3000, 0, 3000});
    box_ = MakeBoxMesh({-50, 0, -50}, {50, 100, 50});
    items_.meshes = {ground_.get(), box_.get()};
    GetLightingInputs() = LightingInputs();
    GetSkyInputs() = SkyInputs();
  }
  void TearDown() override {
    RenderPass::Apply(&device_->DefaultPass());
    if (SunShadowShader* shadow = GetSunShadowShader()) {
      shadow->shadowReady = false;
      shadow->shadowMaps = {};
    }
    SetMeshShadingSource(nullptr);
    GetSkyInputs() = SkyInputs();
    GetLightingInputs() = LightingInputs();
  }

  static RenderDevice& device() { return *device_; }

  // The camera pass: from `eye` towards `target`, 60 degrees, the sun of `options`.
  void SetCamera(Point3 eye, Point3 target, const RenderPassOptions& options) {
    options_ = options;
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderInteractive;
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

  Point3 TowardsSun() const {
    const float* d = pass_.constants.sunDirection;
    return {d[0], d[1], d[2]};
  }

  // Renders the sun's depth map of the meshes and hands it over as the cascades.
  void RenderSunMap() {
    const Point3 sun = TowardsSun();
    const Point3 eye{sun.x * 4000.0f, sun.y * 4000.0f, sun.z * 4000.0f};
    const Point3 up = std::fabs(sun.y) > 0.99f ? Point3{0, 0, 1} : Point3{0, 1, 0};
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderSunShadow;
    params.targetSet = mapSet_.get();
    params.camera.view.SetLookAt(eye, {0, 0, 0}, up);
    params.camera.world = params.camera.view;
    params.camera.world.Invert();
    params.projection = Orthographic(1600.0f, 1600.0f, 100.0f, 8000.0f);
    RenderPassOptions options = options_;
    params.options = &options;
    RenderPass light(params);
    RenderPass::Apply(&light);
    device().RenderPasses(&items_, kClear.data(), nullptr, false);
    RenderPass::Apply(&pass_);

    SunShadowShader* shadow = GetSunShadowShader();
    ASSERT_NE(shadow, nullptr);
    Matrix cascade = params.camera.view;
    cascade.Multiply(params.projection);
    for (Matrix& m : shadow->cascades.matrices) m = cascade;
    for (const platform::gpu::View*& map : shadow->shadowMaps) map = &mapSet_->depthShaderView;
    shadow->shadowMapSize = kMapSize;
    shadow->shadowReady = true;
  }

  // One frame of the camera pass into the 8-bit output.
  void RenderFrame(bool withMeshes = true) {
    RenderPass::Apply(&pass_);
    MeshListItems none;
    ASSERT_TRUE(device().RenderFrame(withMeshes ? &items_ : &none, 0xFF000000u, nullptr));
  }

  std::array<int, 4> Pixel(int x, int y) {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(platform::gpu::ReadPixels(outputRead_, static_cast<uint32_t>(x),
                                          static_cast<uint32_t>(y), 1, 1,
                                          std::as_writable_bytes(std::span(rgba))));
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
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
  std::unique_ptr<RenderTargetSet> mapSet_;
  std::unique_ptr<Mesh> ground_;
  std::unique_ptr<Mesh> box_;
  MeshListItems items_;
  RenderPassOptions options_;
  RenderPass pass_;

 private:
  static inline RenderDevice* device_ = nullptr;
  static inline SuperFileMgr* files_ = nullptr;
  static inline ResourceRegistries* registries_ = nullptr;
};

}  // namespace caldrix::test
