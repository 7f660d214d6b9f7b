#include "persist/datastream.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/log.h"
#include "persist/blockstream.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "streamtestutil.h"

namespace caldrix {
namespace {

using test::ReadAllLines;
using test::Wide;

// Room reserved in the middle of a text keeps what the block holds; a reservation smaller than
// the block changes nothing, and lines beyond the reservation still grow it.
TEST(DataStream, BlockStreamReserveKeepsWhatItHolds) {
  BlockStream block;
  block.WriteLine("first");
  const std::string first(block.data(), block.size());
  block.Reserve(1 << 20);
  const char* reserved = block.data();
  EXPECT_EQ(std::string(block.data(), block.size()), first);
  block.Reserve(16);
  EXPECT_EQ(block.data(), reserved);
  const std::string longLine(600000, 'x');
  block.WriteLine(longLine);
  block.WriteLine("last");
  std::string expected = first;
  for (const std::string& line : {longLine, std::string("last")}) {
    BlockStream alone;
    alone.WriteLine(line);
    expected.append(alone.data(), alone.size());
  }
  EXPECT_EQ(std::string(block.data(), block.size()), expected);
}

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
