#include "platform/gpu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/glcontext.h"

namespace caldrix::platform::gpu {
namespace {

// One headless context for the suite; every driver error is collected instead of ending the
// program.
class GpuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    context_ = GlContext::CreateHeadless(&error).release();
    ASSERT_TRUE(context_) << error;
    ASSERT_TRUE(context_->MakeCurrent());
    ASSERT_TRUE(Initialize(&error)) << error;
  }
  static void TearDownTestSuite() {
    Shutdown();
    delete context_;
    context_ = nullptr;
  }
  void SetUp() override {
    errors_.clear();
    SetErrorHandler([this](Status status, std::string_view) { errors_.push_back(status); });
  }
  void TearDown() override { SetErrorHandler(nullptr); }

  std::vector<Status> errors_;

 private:
  static inline GlContext* context_ = nullptr;
};

TEST_F(GpuTest, UnhandledDriverErrorsReachTheHandler) {
  Buffer immutable = CreateBuffer(16, BufferUsage::kImmutable, std::array<char, 16>{}.data());
  const int value = 1;
  UpdateBuffer(immutable, 0, &value, sizeof(value));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], Status::kInvalidOperation);

  errors_.clear();
  WriteBuffer(immutable, 0, &value, sizeof(value));  // not a dynamic buffer
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(CheckContext(), Status::kOk);
}

TEST_F(GpuTest, CallsThatReturnTheirResultDoNotReport) {
  Status status = Status::kOk;
  Texture texture = CreateTexture({Format::kR8G8B8A8Unorm, 0, 4, kBindShaderResource}, &status);
  EXPECT_EQ(status, Status::kInvalidValue);
  EXPECT_FALSE(texture);
  Buffer empty = CreateBuffer(0, BufferUsage::kDefault, nullptr, &status);
  EXPECT_EQ(status, Status::kInvalidValue);

  // A view in a format its storage cannot take.
  texture = CreateTexture({Format::kR8G8B8A8Unorm, 4, 4, kBindShaderResource});
  View view = View::Create(texture, ViewKind::kShaderResource, Format::kR16G16B16A16Float, &status);
  EXPECT_NE(status, Status::kOk);
  EXPECT_FALSE(view);
  view = View::Create(texture, ViewKind::kDepthStencil, Format::kD32Float, &status);
  EXPECT_EQ(status, Status::kInvalidValue);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GpuTest, ColourViewsOfOneStorageReadTheSameTexels) {
  Texture texture = CreateTexture({Format::kR8G8B8A8Unorm, 2, 1, kBindShaderResource});
  const std::array<uint8_t, 8> texels = {10, 20, 30, 40, 50, 60, 70, 80};
  ASSERT_TRUE(WritePixels(texture, 0, 0, 2, 1, std::as_bytes(std::span(texels))));
  View unorm = View::Create(texture, ViewKind::kShaderResource, Format::kR8G8B8A8Unorm);
  View srgb = View::Create(texture, ViewKind::kShaderResource, Format::kR8G8B8A8UnormSrgb);
  View asFloat = View::Create(texture, ViewKind::kShaderResource, Format::kR32Float);
  ASSERT_TRUE(unorm && srgb && asFloat);
  std::array<std::byte, 8> a{}, b{}, c{};
  ASSERT_TRUE(ReadPixels(unorm, 0, 0, 2, 1, a));
  ASSERT_TRUE(ReadPixels(srgb, 0, 0, 2, 1, b));
  ASSERT_TRUE(ReadPixels(asFloat, 0, 0, 2, 1, c));
  EXPECT_EQ(std::memcmp(a.data(), texels.data(), 8), 0);
  EXPECT_EQ(std::memcmp(b.data(), texels.data(), 8), 0);
  EXPECT_EQ(std::memcmp(c.data(), texels.data(), 8), 0);
  EXPECT_FALSE(ReadPixels(unorm, 1, 0, 2, 1, a));  // outside
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GpuTest, SrgbTargetsEncodeWhatIsWritten) {
  Texture texture = CreateTexture({Format::kR8G8B8A8UnormSrgb, 1, 1, kBindRenderTarget});
  View target = View::Create(texture, ViewKind::kRenderTarget, Format::kR8G8B8A8UnormSrgb);
  const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  ClearRenderTarget(target, half);
  std::array<std::byte, 4> pixel{};
  ASSERT_TRUE(ReadPixels(target, 0, 0, 1, 1, pixel));
  EXPECT_NEAR(std::to_integer<int>(pixel[0]), 188, 1);  // linear 0.5 encoded
}

TEST_F(GpuTest, IncompatibleTargetsAreIncomplete) {
  Texture colour = CreateTexture({Format::kR8G8B8A8Unorm, 4, 4, kBindRenderTarget});
  Texture depth = CreateTexture({Format::kR24G8Typeless, 4, 4, kBindShaderResource});
  View colourView = View::Create(colour, ViewKind::kRenderTarget, Format::kR8G8B8A8Unorm);
  View depthAsColour = View::Create(depth, ViewKind::kShaderResource, Format::kR24UnormX8Typeless);
  ASSERT_TRUE(colourView && depthAsColour);
  const View* good[] = {&colourView};
  const View* bad[] = {&colourView, &depthAsColour};
  EXPECT_EQ(CheckRenderTargets(good, nullptr), Status::kOk);
  EXPECT_EQ(CheckRenderTargets(bad, nullptr), Status::kIncomplete);
  EXPECT_EQ(SetRenderTargets(bad, nullptr), Status::kIncomplete);
  EXPECT_EQ(errors_.size(), 1u);  // binding what cannot be drawn into is a device error
  EXPECT_EQ(SetRenderTargets({}, nullptr), Status::kOk);
}

TEST_F(GpuTest, FencesPassOnceTheGpuIsDone) {
  Fence fence = Fence::Insert();
  ASSERT_TRUE(fence);
  Finish();
  EXPECT_TRUE(fence.Passed());
  Fence moved = std::move(fence);
  EXPECT_FALSE(fence);
  EXPECT_TRUE(moved.Passed());
}

TEST_F(GpuTest, ProgramErrorsComeBackAsText) {
  std::string log;
  Program program = CreateProgram("#version 450 core\nvoid main() { undefined(); }\n",
                                  "#version 450 core\nvoid main() {}\n", &log);
  EXPECT_FALSE(program);
  EXPECT_NE(log.find("vertex"), std::string::npos);
  EXPECT_TRUE(errors_.empty());

  program = CreateProgram("#version 450 core\nvoid main() { gl_Position = vec4(0.0); }\n",
                          "#version 450 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n", &log);
  ASSERT_TRUE(program);
  EXPECT_EQ(QueryBlockLayout(program, "Missing").size, -1);
}

TEST_F(GpuTest, DynamicBuffersTakeCpuWrites) {
  Buffer buffer = CreateBuffer(64, BufferUsage::kDynamic, nullptr);
  ASSERT_TRUE(buffer);
  const std::array<uint32_t, 2> values = {0xDEADBEEF, 42};
  WriteBuffer(buffer, 16, values.data(), sizeof(values));
  std::array<std::byte, 8> back{};
  ASSERT_TRUE(ReadBuffer(buffer, 16, back));
  EXPECT_EQ(std::memcmp(back.data(), values.data(), 8), 0);
  WriteBuffer(buffer, 60, values.data(), sizeof(values));  // past the end
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_FALSE(ReadBuffer(buffer, 60, back));
}

}  // namespace
}  // namespace caldrix::platform::gpu
