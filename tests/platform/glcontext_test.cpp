/*
 * Takes headless OpenGL contexts from creation to destruction: becoming current, carrying the gpu
 * layer through a clear and a read-back, and outliving one another. Creating a context does not
 * make it current, so a test that uses gpu calls MakeCurrent first, then gpu::Initialize, and ends
 * with gpu::Shutdown while the context still exists. The last test makes no gpu calls and counts
 * the objects loaded into the process instead.
 */
#include "platform/glcontext.h"

#include <gtest/gtest.h>
#include <link.h>

#include <array>
#include <cstddef>
#include <string>

#include "platform/gpu.h"

namespace caldrix::platform {
namespace {

TEST(GlContext, HeadlessContextIsCurrentCoreProfile45) {
  std::string error;
  std::unique_ptr<GlContext> context = GlContext::CreateHeadless(&error);
  ASSERT_TRUE(context) << error;
  EXPECT_FALSE(context->IsCurrent());
  ASSERT_TRUE(context->MakeCurrent());
  EXPECT_TRUE(context->IsCurrent());

  ASSERT_TRUE(gpu::Initialize(&error)) << error;
  const gpu::DeviceInfo info = gpu::QueryDeviceInfo();
  // Major and minor fold into one number, so 4.5 gives 45 and 4.6 gives 46, and a later major
  // version passes too.
  EXPECT_GE(info.major * 10 + info.minor, 45) << info.version;
  EXPECT_TRUE(info.coreProfile);
  EXPECT_FALSE(info.renderer.empty());
  gpu::Shutdown();

  context->DoneCurrent();
  EXPECT_FALSE(context->IsCurrent());
}

TEST(GlContext, ClearsAnOffscreenTargetAndReadsItBack) {
  std::string error;
  std::unique_ptr<GlContext> context = GlContext::CreateHeadless(&error);
  ASSERT_TRUE(context) << error;
  ASSERT_TRUE(context->MakeCurrent());
  ASSERT_TRUE(gpu::Initialize(&error)) << error;
  {
    // The block ends the lives of the texture and its view before gpu::Shutdown, while the context
    // is still current.
    gpu::Texture texture = gpu::CreateTexture(
        {gpu::Format::kR8G8B8A8Unorm, 16, 8, gpu::kBindRenderTarget | gpu::kBindShaderResource});
    ASSERT_TRUE(texture);
    gpu::View target =
        gpu::View::Create(texture, gpu::ViewKind::kRenderTarget, gpu::Format::kR8G8B8A8Unorm);
    ASSERT_TRUE(target);
    const float colour[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    gpu::ClearRenderTarget(target, colour);
    std::array<std::byte, 4> pixel{};
    // Pixel (15, 7) is the last of the 16 x 8 target, so a clear that covered only part of it
    // would show here.
    ASSERT_TRUE(gpu::ReadPixels(target, 15, 7, 1, 1, pixel));
    EXPECT_EQ(std::to_integer<int>(pixel[0]), 255);
    // 0.5 * 255 is 127.5, which may round either way, hence the tolerance of one.
    EXPECT_NEAR(std::to_integer<int>(pixel[1]), 128, 1);
    EXPECT_EQ(std::to_integer<int>(pixel[2]), 0);
    EXPECT_EQ(std::to_integer<int>(pixel[3]), 255);
    EXPECT_EQ(gpu::CheckContext(), gpu::Status::kOk);
  }
  gpu::Shutdown();
}

// Two contexts share the process's one surfaceless display: dropping one must leave the other
// working.
TEST(GlContext, SecondContextSurvivesTheFirst) {
  std::string error;
  std::unique_ptr<GlContext> first = GlContext::CreateHeadless(&error);
  std::unique_ptr<GlContext> second = GlContext::CreateHeadless(&error);
  ASSERT_TRUE(first && second) << error;
  first.reset();
  ASSERT_TRUE(second->MakeCurrent());
  EXPECT_TRUE(gpu::Initialize(&error)) << error;
  gpu::Shutdown();
}

// Unloading the driver would lose memory that only the driver's own data reached, once for
// every context made after it.
TEST(GlContext, TheDriverStaysLoadedAfterTheLastContext) {
  auto loadedObjects = [] {
    size_t count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info*, size_t, void* data) {
          // A lambda without captures converts to the C callback type, so the counter travels
          // through `data`; returning 0 keeps the iteration going.
          ++*static_cast<size_t*>(data);
          return 0;
        },
        &count);
    return count;
  };
  std::string error;
  std::unique_ptr<GlContext> context = GlContext::CreateHeadless(&error);
  ASSERT_TRUE(context) << error;
  // Counted while the context lives, so that whatever its creation loaded is in the figure.
  const size_t withContext = loadedObjects();
  context.reset();
  EXPECT_EQ(loadedObjects(), withContext);
}

}  // namespace
}  // namespace caldrix::platform
