/*
 * Checks a pool that hands out slices of temporary GPU buffers. Append places data at a 16-byte
 * boundary in a buffer with room, or adds a buffer, and EndFrame fences buffers that are nearly
 * used up and rewinds those whose fence has passed. The tests follow this cycle through each
 * buffer's size, used count and fence, so the order of Append, EndFrame and Finish matters.
 */
#include "render/device/buffermgr.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "foundation/log.h"
#include "render/rendertest.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;
using BufferMgrTest = test::DeviceTest;

TEST_F(BufferMgrTest, AppendsOnSixteenByteBoundaries) {
  struct Case {
    uint32_t first;
    uint32_t usedAfter;
  };
  // The used count moves to the next multiple of 16 above the length, even when the length is
  // already a multiple: 16 gives 32, and an empty append still takes 16.
  for (const Case& c : {Case{10, 16}, Case{16, 32}, Case{0, 16}, Case{17, 32}}) {
    TempBufferMgr pool(1024, TempBufferBinding::kVertex);
    const TempBufferSlice slice = pool.Append(nullptr, c.first);
    ASSERT_NE(slice.buffer, nullptr);
    EXPECT_EQ(slice.offset, 0u);
    EXPECT_EQ(pool.Buffers()[0]->used, c.usedAfter) << "length " << c.first;
  }
}

TEST_F(BufferMgrTest, CopiesDataAtTheReturnedOffset) {
  TempBufferMgr pool(1024, TempBufferBinding::kIndex);
  const std::array<uint32_t, 3> first = {1, 2, 3};
  const std::array<uint32_t, 2> second = {7, 9};
  pool.Append(first.data(), sizeof(first));
  const TempBufferSlice slice = pool.Append(second.data(), sizeof(second));
  // The first append is 12 bytes long, so the second starts at 16.
  EXPECT_EQ(slice.offset, 16u);
  std::array<std::byte, sizeof(second)> back{};
  ASSERT_TRUE(gpu::ReadBuffer(*slice.buffer, slice.offset, back));
  EXPECT_EQ(std::memcmp(back.data(), second.data(), sizeof(second)), 0);
}

TEST_F(BufferMgrTest, OversizedAppendGetsABufferOfExactlyItsLengthAndLogsTheTotal) {
  LogCapture capture;
  TempBufferMgr pool(256, TempBufferBinding::kVertex);
  pool.Append(nullptr, 16);
  // 1000 bytes cannot fit in the 256-byte minimum, so a second buffer is made. Rounding would put
  // its used count at 1008, past the end, hence the cap checked below.
  pool.Append(nullptr, 1000);
  ASSERT_EQ(pool.Buffers().size(), 2u);
  EXPECT_EQ(pool.Buffers()[1]->size, 1000u);
  EXPECT_EQ(pool.Buffers()[1]->used, 1000u);  // full: capped at its size
  EXPECT_EQ(pool.TotalSize(), 1256u);
  EXPECT_TRUE(capture.Contains("Temporary buffer size: 256"));
  EXPECT_TRUE(capture.Contains("Temporary buffer size: 1256"));

  // An index pool logs under its own wording and counts its own total, starting at 64 rather than
  // adding to the 1256 above.
  TempBufferMgr indices(64, TempBufferBinding::kIndex);
  indices.Append(nullptr, 4);
  EXPECT_TRUE(capture.Contains("Temporary index size: 64"));
}

// A buffer three quarters full is fenced at the end of the frame; appends go elsewhere until
// the GPU has passed the fence, then the buffer is rewound and used again.
TEST_F(BufferMgrTest, FencesRecycleBuffers) {
  TempBufferMgr pool(0x800000, TempBufferBinding::kVertex);
  // 6 MB is three quarters of the 8 MB buffer, enough for EndFrame to fence it.
  const TempBufferSlice first = pool.Append(nullptr, 6 * 1024 * 1024);
  const gpu::Buffer* firstBuffer = first.buffer;
  pool.EndFrame();
  ASSERT_TRUE(pool.Buffers()[0]->fence);

  // These 64 bytes would still fit in the first buffer, so getting another one shows that the
  // fence keeps appends out.
  const TempBufferSlice second = pool.Append(nullptr, 64);
  EXPECT_NE(second.buffer, firstBuffer);
  EXPECT_EQ(second.offset, 0u);
  EXPECT_EQ(pool.Buffers().size(), 2u);

  // Waits for the GPU, so the fence has surely passed when EndFrame looks at it; otherwise the
  // result would depend on timing.
  gpu::Finish();
  pool.EndFrame();
  EXPECT_FALSE(pool.Buffers()[0]->fence);
  EXPECT_EQ(pool.Buffers()[0]->used, 0u);
  EXPECT_FALSE(pool.Buffers()[1]->fence);  // little used: keeps its contents and offset
  EXPECT_EQ(pool.Buffers()[1]->used, 80u);

  // The second buffer has room after its 80 bytes, yet the rewound first one is chosen.
  const TempBufferSlice third = pool.Append(nullptr, 32);
  EXPECT_EQ(third.buffer, firstBuffer);
  EXPECT_EQ(third.offset, 0u);
  EXPECT_EQ(pool.Buffers().size(), 2u);  // no new buffer once the pool is large enough
}

TEST_F(BufferMgrTest, LessThanThreeQuartersFullIsNotFenced) {
  TempBufferMgr pool(1024, TempBufferBinding::kVertex);
  pool.Append(nullptr, 700);  // used 704 of 1024
  pool.EndFrame();
  EXPECT_FALSE(pool.Buffers()[0]->fence);
  // The count carries over from the frame before: 704 + 60 = 764, which rounds up to 768.
  pool.Append(nullptr, 60);  // used 768: three quarters exactly
  pool.EndFrame();
  EXPECT_TRUE(pool.Buffers()[0]->fence);
}

}  // namespace
}  // namespace caldrix
