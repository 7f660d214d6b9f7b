/*
 * Checks that a count read from a file is refused, with one log entry naming the items, when the
 * rest of the stream could not hold that many.
 */
#include "objects/loadlimits.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "objectsfixture.h"

namespace caldrix {
namespace {

TEST(LoadLimitsTest, CountsMustFitWhatIsLeftOfTheStream) {
  // Two lines of 9 characters with their line ends: 36 bytes of UTF-16.
  auto stream = test::StreamOf({"Name0=A", "Name1=B"});
  PersistStream reader(stream.get(), PersistStream::kRead);
  struct Case {
    int64_t count;
    uint32_t bytesPerItem;
    bool plausible;
  };
  // At 8 bytes each, 4 items need 32 of the 36 bytes and fit, while 5 need 40. Items of size 0
  // need nothing, so 32 of them pass.
  const Case cases[] = {{0, 8, true},   {4, 8, true},          {5, 8, false},
                        {-1, 8, false}, {1LL << 40, 1, false}, {32, 0, true}};
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(IsPlausibleCount(reader, c.count, c.bytesPerItem, "members"), c.plausible) << c.count;
    EXPECT_EQ(log.Count(), c.plausible ? 0u : 1u) << c.count;
    if (!c.plausible) {
      EXPECT_TRUE(log.Contains("members"));
    }
  }
}

}  // namespace
}  // namespace caldrix
