#include "persist/datastream.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/log.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "streamtestutil.h"

namespace caldrix {
namespace {

using test::ReadAllLines;
using test::Wide;

TEST(DataStream, CopyFromMovesInStepsAndReportsShortWrites) {
  std::string source(5000, 's');
  MemStream from;
  from.Attach(static_cast<const void*>(source.data()), source.size(), TextMode::kAnsi);
  DynMemStream to;
  EXPECT_EQ(to.CopyFrom(from, 5000), 5000u);
  EXPECT_EQ(to.Size(), 5000u);

  from.Seek(2000);
  DynMemStream rest;
  EXPECT_EQ(rest.CopyFrom(from, 5000), 3000u);

  from.Seek(0);
  MemStream small;
  ASSERT_TRUE(small.Create(100, TextMode::kAnsi));
  EXPECT_EQ(small.CopyFrom(from, 5000), 0u);
  EXPECT_EQ(small.CopyFrom(from, 0), 0u);
}

TEST(DataStream, ReadWideStringChecksItsCount) {
  DynMemStream stream;
  const uint8_t count[4] = {3, 0, 0, 0};
  stream.Write(count, 4);
  stream.Write("h\0i\0!\0", 6);
  stream.Seek(0);
  std::string text;
  EXPECT_TRUE(stream.ReadWideString(text, -1));
  EXPECT_EQ(text, "hi!");

  DynMemStream huge;
  const uint8_t claim[4] = {0xFF, 0xFF, 0xFF, 0x7F};
  huge.Write(claim, 4);
  huge.Write("a\0", 2);
  huge.Seek(0);
  LogCapture log;
  EXPECT_FALSE(huge.ReadWideString(text, -1));
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(huge.Tell(), 4u);
  EXPECT_EQ(log.Count(), 1u);
}

}  // namespace
}  // namespace caldrix
