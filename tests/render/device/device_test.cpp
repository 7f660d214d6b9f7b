#include "render/device/device.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "mesh/meshgpu.h"
#include "platform/gpupipeline.h"
#include "render/device/buffermgr.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/rendertest.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

TEST(RenderDevice, CreationLogsTheDeviceAndBuildsItsSharedObjects) {
  LogCapture capture;
  RenderDevice device;
  EXPECT_EQ(Device(), &device);
  device.Create(nullptr, 1, 1);
  ASSERT_TRUE(device.IsCreated());

  // llvmpipe is the software device.
  EXPECT_EQ(device.deviceType, kDeviceSoftware);
  EXPECT_TRUE(capture.Contains("Device type: Software (4.5)"));
  EXPECT_NE(device.adapterText.find("llvmpipe"), std::string::npos);
  EXPECT_TRUE(capture.Contains("Video card: " + device.adapterText));
  EXPECT_TRUE(capture.Contains("Display: 0x0, Render target: 2x2"));
  EXPECT_TRUE(device.lowMemory);

  EXPECT_EQ(device.width, 2);
  EXPECT_EQ(device.height, 2);
  EXPECT_EQ(device.BackBufferView().Width(), 2u);
  EXPECT_EQ(gpu::BufferSize(device.passConstantBuffer), 624u);
  EXPECT_EQ(gpu::BufferSize(device.identityInstanceBuffer), 116u);
  EXPECT_EQ(device.VertexTemporaries().MinimumSize(), 0x800000u);
  EXPECT_EQ(device.IndexTemporaries().MinimumSize(), 0x80000u);
  EXPECT_EQ(device.Box().indexCount, 36);
  EXPECT_EQ(device.ScreenQuad().vertexCount, 4);
  EXPECT_EQ(device.Pyramid().indexCount, 18);
  for (bool bank : {false, true})
    for (int kind = 0; kind < kSamplerKinds; ++kind)
      EXPECT_TRUE(device.GetSampler(bank, static_cast<SamplerKind>(kind)));
  int size = 64;
  for (const ShadowTarget& target : device.smallShadowTargets) {
    EXPECT_EQ(target.size, size);
    EXPECT_EQ(target.depthView.GetFormat(), gpu::Format::kD16Unorm);
    EXPECT_EQ(target.shaderResourceView.GetFormat(), gpu::Format::kR16Unorm);
    EXPECT_EQ(target.depthView.Width(), static_cast<uint32_t>(size));
    size *= 2;
  }
  EXPECT_EQ(device.DefaultTargetSet().width, 8);
  EXPECT_EQ(device.DefaultTargetSet().outputView, &device.BackBufferView());
  EXPECT_EQ(CurrentPass(), &device.DefaultPass());
  EXPECT_EQ(device.cascadeEye.x, 9999999.0f);

  EXPECT_TRUE(device.CheckStatus());

  capture.Clear();
  device.Resize(3, 3);
  EXPECT_TRUE(capture.Contains("Resizing render target: 4x4"));
  EXPECT_EQ(device.width, 4);
  EXPECT_EQ(device.BackBufferView().Height(), 4u);

  EXPECT_NE(GetMeshGpuFactory(), nullptr);
  device.Release();
  EXPECT_FALSE(device.IsCreated());
  EXPECT_EQ(GetMeshGpuFactory(), nullptr);
  EXPECT_EQ(CurrentPass(), nullptr);
}

TEST(RenderDevice, RasterStateTable) {
  RenderDevice device;
  device.Create(nullptr, 4, 4);
  using gpu::CullMode;
  struct Row {
    CullMode cull;
    bool scissor;
    float slope;
  };
  const Row rows[kRasterStates] = {
      {CullMode::kBack, false, 0}, {CullMode::kNone, false, 0}, {CullMode::kFront, false, 0},
      {CullMode::kBack, true, 0},  {CullMode::kNone, true, 0},  {CullMode::kFront, true, 0},
      {CullMode::kNone, false, 0}, {CullMode::kBack, false, 2}, {CullMode::kFront, false, 2},
      {CullMode::kNone, false, 2}, {CullMode::kBack, false, 2}, {CullMode::kFront, false, 2},
      {CullMode::kNone, false, 2}, {CullMode::kBack, false, 3}, {CullMode::kFront, false, 3},
      {CullMode::kNone, false, 3}, {CullMode::kBack, false, 0}};
  for (int i = 0; i < kRasterStates; ++i) {
    const gpu::RasterState& state = device.GetRasterState(i);
    EXPECT_EQ(state.cull, rows[i].cull) << i;
    EXPECT_EQ(state.scissor, rows[i].scissor) << i;
    EXPECT_EQ(state.slopeScaledBias, rows[i].slope) << i;
    EXPECT_EQ(state.fill == gpu::FillMode::kWireframe, i == 6) << i;
    EXPECT_EQ(state.antialiasedLines, i != 16) << i;
    EXPECT_TRUE(state.depthClip);
  }
}

// The shadow comparison sampler over a spot-light depth map: depth below the reference fails,
// and outside the map the white border lets everything through.
TEST(RenderDevice, ShadowComparisonSamplerReadsSmallShadowTargets) {
  RenderDevice device;
  device.Create(nullptr, 4, 4);
  const ShadowTarget& shadow = device.smallShadowTargets[0];
  gpu::ClearDepthStencil(shadow.depthView, 0.5f, 0);

  gpu::View target;
  gpu::View readBack;
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR32G32B32A32Float, 1, 1, nullptr, &target,
                                   &readBack, nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kOk);
  const char* vertexSource =
      "#version 450 core\n"
      "void main() {\n"
      "  vec2 p = vec2((gl_VertexID & 1) * 4.0 - 1.0, (gl_VertexID >> 1) * 4.0 - 1.0);\n"
      "  gl_Position = vec4(p, 0.5, 1.0);\n"
      "}\n";
  const char* fragmentSource =
      "#version 450 core\n"
      "layout(binding = 0) uniform sampler2DShadow shadowMap;\n"
      "out vec4 colour;\n"
      "void main() {\n"
      "  colour = vec4(texture(shadowMap, vec3(0.5, 0.5, 0.4)),\n"
      "                texture(shadowMap, vec3(0.5, 0.5, 0.6)),\n"
      "                texture(shadowMap, vec3(1.5, 0.5, 0.9)), 1.0);\n"
      "}\n";
  std::string log;
  gpu::Program program = gpu::CreateProgram(vertexSource, fragmentSource, &log);
  ASSERT_TRUE(program) << log;
  const gpu::View* targets[] = {&target};
  ASSERT_EQ(gpu::SetRenderTargets(targets, nullptr), gpu::Status::kOk);
  gpu::SetViewport(0, 0, 1, 1, 0, 1);
  gpu::SetDepthState({false, false, gpu::Compare::kAlways});
  gpu::SetRasterState(device.GetRasterState(1));
  gpu::UseProgram(program);
  gpu::BindTexture(0, &shadow.shaderResourceView);
  gpu::BindSampler(0, &device.GetSampler(false, SamplerKind::kShadowComparison));
  gpu::BindVertexLayout(gpu::VertexLayout());
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);

  std::array<float, 4> pixel{};
  ASSERT_TRUE(gpu::ReadPixels(readBack, 0, 0, 1, 1, std::as_writable_bytes(std::span(pixel))));
  EXPECT_EQ(pixel[0], 1.0f);  // 0.4 <= 0.5: lit
  EXPECT_EQ(pixel[1], 0.0f);  // 0.6 > 0.5: in shadow
  EXPECT_EQ(pixel[2], 1.0f);  // the border is white
  gpu::BindTexture(0, nullptr);
  gpu::BindSampler(0, nullptr);
  gpu::SetRenderTargets({}, nullptr);
}

using RenderDeviceDeathTest = ::testing::Test;

// Without a 4.5 core context the program ends with a clear message instead of running on.
TEST(RenderDeviceDeathTest, NoCoreContextEndsWithAClearMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
        RenderDevice device;
        device.Create(nullptr, 8, 8);
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "No OpenGL 4.5 core device");
}

// A GL error nothing handles on the spot reaches the device-error path, never goes unnoticed.
TEST(RenderDeviceDeathTest, DriverErrorsReachTheDeviceErrorPath) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RenderDevice device;
        device.Create(nullptr, 8, 8);
        const uint32_t value = 1;
        // Immutable storage cannot be changed: the driver reports an invalid call.
        gpu::UpdateBuffer(device.identityInstanceBuffer, 0, &value, sizeof(value));
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "GPU call failed: invalid call");
}

// ---- A 64 x 64 render that pins the conventions: image row 0 is the top (as the viewport
// rectangle and texture rows have it), clip depth runs 0..1, and clockwise triangles on screen
// are the front faces. It is the second of two frames in a row, as a view draws them.

struct Vertex {
  float x, y, z;
  uint32_t colour;  // low byte red
};

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kYellow = 0xFF00FFFF;
constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kCyan = 0xFFFFFF00;

// A rectangle in clip space as two triangles, clockwise as seen on screen (y up in clip
// space), or counter-clockwise when `reversed`.
void AddRect(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, float z,
             uint32_t colour, bool reversed = false) {
  const Vertex tl{x0, y1, z, colour}, tr{x1, y1, z, colour}, bl{x0, y0, z, colour},
      br{x1, y0, z, colour};
  if (!reversed) {
    out.insert(out.end(), {tl, tr, br, tl, br, bl});
  } else {
    out.insert(out.end(), {tl, br, tr, tl, bl, br});
  }
}

// What the render must show, pixel by pixel (x right, y down from the top row).
uint32_t Expected(int x, int y) {
  if (x < 16 && y < 16) return kCyan;  // second draw through a 16 x 16 viewport at the top left
  if (y < 32) return x < 32 ? kRed : kGreen;
  if (x < 32) return kBlack;          // counter-clockwise: culled as a back face
  return x < 48 ? kBlack : kMagenta;  // depth below 0 clipped; depth 0 kept
}

class ConventionsTest : public test::DeviceTest {};

TEST_F(ConventionsTest, GoldenRenderShowsOriginDepthRangeAndWinding) {
  GetRenderInputs().environmentReady = true;
  gpu::View target;
  gpu::View colourView;
  gpu::View depthView;
  gpu::View depthRead;
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, 64, 64, nullptr, &target,
                                   &colourView, nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kOk);
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR24G8Typeless, 64, 64, nullptr, nullptr,
                                   &depthRead, &depthView, false, 0, nullptr, 0, 0),
            gpu::Status::kOk);

  const char* vertexSource =
      "#version 450 core\n"
      "layout(location = 0) in vec3 position;\n"
      "layout(location = 1) in vec4 colour;\n"
      "out vec4 vertexColour;\n"
      "void main() { gl_Position = vec4(position, 1.0); vertexColour = colour; }\n";
  const char* fragmentSource =
      "#version 450 core\n"
      "in vec4 vertexColour;\n"
      "out vec4 colour;\n"
      "void main() { colour = vertexColour; }\n";
  std::string log;
  gpu::Program program = gpu::CreateProgram(vertexSource, fragmentSource, &log);
  ASSERT_TRUE(program) << log;
  const gpu::VertexAttrib attributes[] = {{0, 0, 3, gpu::AttribType::kFloat, 0},
                                          {1, 0, 4, gpu::AttribType::kUnsignedByteNormalized, 12}};
  gpu::VertexLayout layout = gpu::CreateVertexLayout(attributes);

  std::vector<Vertex> vertices;
  AddRect(vertices, -1, 0, 0, 1, 0.5f, kRed);            // top left
  AddRect(vertices, 0, 0, 1, 1, 0.25f, kGreen);          // top right, nearer...
  AddRect(vertices, 0, 0, 1, 1, 0.75f, kBlue);           // ...than this one, drawn after
  AddRect(vertices, -1, -1, 0, 0, 0.5f, kYellow, true);  // bottom left, wound backwards
  AddRect(vertices, 0, -1, 0.5f, 0, -0.25f, kWhite);     // outside the depth range
  AddRect(vertices, 0.5f, -1, 1, 0, 0.0f, kMagenta);     // on its near end
  const size_t mainCount = vertices.size();
  AddRect(vertices, -1, -1, 1, 1, 0.1f, kCyan);  // through a small viewport
  const size_t previousFirst = vertices.size();
  AddRect(vertices, -1, -1, 1, 1, 0.0f, kWhite);  // the frame before, over everything

  // The vertices travel through the device's temporary vertex pool.
  const TempBufferSlice slice = device().VertexTemporaries().Append(
      vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(Vertex)));
  ASSERT_NE(slice.buffer, nullptr);
  gpu::BindVertexBuffer(layout, 0, *slice.buffer, slice.offset, sizeof(Vertex));

  const gpu::View* targets[] = {&target};
  const float black[4] = {0, 0, 0, 1};
  const PassRect full{0, 0, 64, 64};
  RenderPassParams params;
  params.rect = &full;
  RenderPass pass(params);
  RenderPass::Apply(&pass);
  gpu::UseProgram(program);
  gpu::BindVertexLayout(layout);

  // The frame before draws white over everything and ends with a pass that writes no colour,
  // depth or stencil: the next frame's clears must not keep its picture.
  ASSERT_EQ(gpu::SetRenderTargets(targets, &depthView), gpu::Status::kOk);
  gpu::ClearRenderTarget(target, black);
  gpu::ClearDepthStencil(depthView, 1.0f, 0);
  gpu::SetRasterState(device().GetRasterState(0));
  gpu::SetDepthState({true, true, gpu::Compare::kLessEqual});
  gpu::SetBlendState(gpu::OpaqueBlend());
  gpu::SetStencilState({}, 0);
  gpu::Draw(gpu::Topology::kTriangleList, 6, static_cast<uint32_t>(previousFirst));
  gpu::BlendState noColour;
  for (gpu::TargetBlend& blend : noColour.targets) blend.writeMask = 0;
  gpu::SetBlendState(noColour);
  gpu::StencilState stencilTest;
  stencilTest.enabled = true;
  stencilTest.writeMask = 0;
  gpu::SetStencilState(stencilTest, 0);
  gpu::SetDepthState({true, false, gpu::Compare::kLessEqual});
  gpu::Draw(gpu::Topology::kTriangleList, 6, static_cast<uint32_t>(previousFirst));

  // The frame under test: clears first, then its own states, as every shader binds them.
  ASSERT_EQ(gpu::SetRenderTargets(targets, &depthView), gpu::Status::kOk);
  gpu::ClearRenderTarget(target, black);
  gpu::ClearDepthStencil(depthView, 1.0f, 0);
  gpu::SetRasterState(device().GetRasterState(0));  // back faces culled
  gpu::SetDepthState({true, true, gpu::Compare::kLessEqual});
  gpu::SetBlendState(gpu::OpaqueBlend());
  gpu::SetStencilState({}, 0);
  gpu::Draw(gpu::Topology::kTriangleList, static_cast<uint32_t>(mainCount), 0);

  const PassRect corner{0, 0, 16, 16};
  params.rect = &corner;
  RenderPass cornerPass(params);
  RenderPass::Apply(&cornerPass);
  gpu::Draw(gpu::Topology::kTriangleList, 6, static_cast<uint32_t>(mainCount));

  std::vector<std::byte> pixels(64 * 64 * 4);
  ASSERT_TRUE(gpu::ReadPixels(colourView, 0, 0, 64, 64, pixels));
  int wrong = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint32_t actual = 0;
      std::memcpy(&actual, &pixels[static_cast<size_t>((y * 64 + x) * 4)], 4);
      if (actual != Expected(x, y) && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << actual << " instead of "
                      << Expected(x, y);
    }
  }
  EXPECT_EQ(wrong, 0);

  // Depth as written: 0.25 kept as is (a -1..1 range would have stored 0.625).
  std::array<float, 1> depth{};
  ASSERT_TRUE(gpu::ReadPixels(depthRead, 40, 8, 1, 1, std::as_writable_bytes(std::span(depth))));
  EXPECT_NEAR(depth[0], 0.25f, 1e-6f);
  ASSERT_TRUE(gpu::ReadPixels(depthRead, 56, 40, 1, 1, std::as_writable_bytes(std::span(depth))));
  EXPECT_NEAR(depth[0], 0.0f, 1e-6f);

  // The same picture as the stored golden image (binary PPM, top row first). Set
  // CALDRIX_UPDATE_GOLDEN=1 to write it again after a deliberate change.
  const std::filesystem::path golden =
      std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "conventions_64x64.ppm";
  std::string rgb;
  for (size_t i = 0; i < pixels.size(); i += 4)
    for (size_t c = 0; c < 3; ++c) rgb.push_back(static_cast<char>(pixels[i + c]));
  const std::string image = "P6\n64 64\n255\n" + rgb;
  if (std::getenv("CALDRIX_UPDATE_GOLDEN")) {
    std::ofstream(golden, std::ios::binary) << image;
  }
  std::ifstream file(golden, std::ios::binary);
  ASSERT_TRUE(file) << golden;
  std::stringstream stored;
  stored << file.rdbuf();
  EXPECT_TRUE(stored.str() == image) << "render differs from " << golden;

  gpu::SetRenderTargets({}, nullptr);
  RenderPass::Apply(&device().DefaultPass());
  device().VertexTemporaries().EndFrame();
}

}  // namespace
}  // namespace caldrix
