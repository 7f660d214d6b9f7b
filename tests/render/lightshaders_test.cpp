/*
 * Checks what the light shaders write into their queued items, without drawing anything. Each test
 * takes a shader from the table by its index, adds an item and reads its values back from the
 * queue. The table is built once for the suite, so the queues outlive a single test and are
 * emptied by ending the frame after each one.
 */
#include "render/lightshaders.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/shadertable.h"
#include "rendertest.h"

namespace caldrix {
namespace {

class LightShadersTest : public test::DeviceTest {
 protected:
  static void SetUpTestSuite() {
    DeviceTest::SetUpTestSuite();
    CreateShaders();
  }
  static void TearDownTestSuite() {
    // The shaders go before the device, the reverse of the order they were made in.
    ReleaseShaders();
    DeviceTest::TearDownTestSuite();
  }
  void TearDown() override { EndShaderFrame(); }
};

// The spot block: range in metres inverted and squared, direction negated, the shadow map's
// size inverted (1 without one), matrices transposed.
TEST_F(LightShadersTest, SpotItemsCarryTheEmitter) {
  EmitterShadowMap map{1024};
  LightEmitterRecord emitter;
  emitter.range = 100.0f;
  emitter.direction = {0.0f, -1.0f, 0.5f};
  emitter.position = {1, 2, 3};
  emitter.firstMatrix.TranslateXYZ(7, 8, 9);
  emitter.colour[1] = 0.75f;
  // Odd indices take the shadow map and even ones none, so 35 and 37 expect 1/1024 while 34 and 36
  // expect 1.
  for (int index = 34; index <= 37; ++index) {
    auto& shader = *dynamic_cast<SpotLightShaderBase*>(GetShader(index));
    emitter.shadowMap = index % 2 ? &map : nullptr;
    shader.AddItem(emitter, index % 2 != 0);
    const auto& item = static_cast<const SpotLightItem&>(*shader.Queue().Tail());
    EXPECT_NEAR(item.constants.inverseRangeSquared, 0.155f, 0.0005f);
    // A range of 100 units counts as 2.54 metres, so the value is 1 / 6.4516, about 0.155.
    EXPECT_FLOAT_EQ(item.constants.inverseRangeSquared, 1.0f / (2.54f * 2.54f));
    EXPECT_FLOAT_EQ(item.constants.inverseShadowSize, index % 2 ? 1.0f / 1024.0f : 1.0f);
    EXPECT_EQ(item.constants.negatedDirection[1], 1.0f);
    EXPECT_EQ(item.constants.negatedDirection[2], -0.5f);
    EXPECT_EQ(item.constants.position[2], 3.0f);
    EXPECT_EQ(item.constants.firstMatrix[3], 7.0f);  // translation x in the first column
    EXPECT_EQ(item.constants.colour[1], 0.75f);
    EXPECT_EQ(item.emitter, &emitter);
  }
}

// A strand of more than 512 segments is queued as consecutive runs; none overflows its item.
TEST_F(LightShadersTest, LongStripsSplitIntoRuns) {
  auto& strips = *dynamic_cast<StripLightShaderBase*>(GetShader(38));
  struct Case {
    size_t segments;
    std::vector<int> counts;
  };
  // No segments still queue one item, with a count of 0; 512 just fill one item, and 1300 leave
  // 1300 - 2 x 512 = 276 for the third.
  for (const Case& c : {Case{0, {0}}, Case{3, {3}}, Case{512, {512}}, Case{513, {512, 1}},
                        Case{1300, {512, 512, 276}}}) {
    std::vector<StripLightSegment> segments(c.segments);
    for (size_t i = 0; i < segments.size(); ++i) segments[i].values[0] = static_cast<float>(i);
    StripLightRecord strip;
    strip.colour[0] = 0.5f;
    strip.segments = segments;
    strips.AddItem(strip);
    std::vector<int> counts;
    float next = 0.0f;
    for (ShaderItem* entry = strips.Queue().Head(); entry; entry = entry->next) {
      const auto& item = static_cast<const StripLightItem&>(*entry);
      counts.push_back(item.constants.segmentCount);
      EXPECT_EQ(item.constants.colour[0], 0.5f);
      // `next` runs on from item to item, so a segment lost, repeated or out of order where two
      // runs meet fails here.
      for (int i = 0; i < item.constants.segmentCount; ++i, next += 1.0f)
        ASSERT_EQ(item.constants.segments[i].values[0], next) << c.segments;
    }
    EXPECT_EQ(counts, c.counts) << c.segments;
    // Empties the queue; otherwise the next case would count this one's items too.
    strips.EndFrame();
  }
}

// Region items are filled by the caller and queue on their parent with their slot; their
// resources go when the frame ends.
TEST_F(LightShadersTest, TileRegionItemsQueueOnTheirParent) {
  auto& regions = *dynamic_cast<TileRegionShader*>(GetShader(122));
  auto resource = std::make_shared<int>(5);
  regions.AddItem([&](TileRegionItem& item) { item.resources[0] = resource; }, 3);
  ASSERT_NE(regions.parent, nullptr);
  const auto& item = static_cast<const TileRegionItem&>(*regions.parent->Queue().Tail());
  EXPECT_EQ(item.childSlot, 122 - 119);
  EXPECT_EQ(item.slot, 3);
  // One owner is the local pointer, the other the queued item; the lambda captures by reference
  // and adds none.
  EXPECT_EQ(resource.use_count(), 2);
  regions.parent->EndFrame();
  EXPECT_EQ(resource.use_count(), 1);
}

}  // namespace
}  // namespace caldrix
